#include "TirelStateText.h"

#include <vector>

#include "HistoryCodec.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

using fiscal::EscapeValue;
using fiscal::UnescapeValue;

bool IsDate(const std::string& text) { return ValidDate(text); }
bool IsTime(const std::string& text) { return ValidTime(text); }

const fiscal::StateKeys<PrinterState> kKeys = {
    {{"serial", &PrinterState::serial, nullptr},
     {"brand", &PrinterState::brand, nullptr},
     {"sw_version", &PrinterState::swVersion, nullptr},
     {"sw_date", &PrinterState::swDate, IsDate},
     {"sw_time", &PrinterState::swTime, IsTime},
     {"national_code", &PrinterState::nationalCode, nullptr},
     {"cnpj", &PrinterState::cnpj, nullptr},
     {"ie", &PrinterState::ie, nullptr},
     {"im", &PrinterState::im, nullptr},
     {"user_name", &PrinterState::userName, nullptr},
     {"user_address", &PrinterState::userAddress, nullptr},
     {"ecf_number", &PrinterState::ecfNumber, nullptr},
     {"store_number", &PrinterState::storeNumber, nullptr},
     {"operator", &PrinterState::operatorName, nullptr},
     {"last_command", &PrinterState::lastCommand, nullptr}},
    {{"port", &PrinterState::port, 0, 255},
     {"speed", &PrinterState::speed, 0, 1000000},
     {"user_number", &PrinterState::userNumber, 0, 99},
     {"last_param", &PrinterState::lastParam, 0, 255},
     {"last_field", &PrinterState::lastField, 0, 99},
     {"last_comm", &PrinterState::lastComm, 0, 0xFFFF},
     {"last_result", &PrinterState::lastResult, -9999, 9999},
     {"logo_mode", &PrinterState::logoMode, 0, 3}},
    {{"ead", &PrinterState::ead}, {"log", &PrinterState::log}},
};

// Tables of a fixed size, kept as name.N.
struct ListKey {
    const char* key;
    std::vector<std::string> PrinterState::*member;
};

const ListKey kListKeys[] = {
    {"logo", &PrinterState::logoBlocks},
    {"sintegra", &PrinterState::sintegra},
    {"sped", &PrinterState::sped},
    {"pafecf", &PrinterState::pafEcf},
};

}  // namespace

std::string EscapeStateValue(const std::string& value) { return EscapeValue(value); }

std::string SerializeState(const PrinterState& state) {
    std::string out;
    auto put = [&](const std::string& key, const std::string& value) {
        out += key + "=" + EscapeValue(value) + "\n";
    };
    out += kKeys.Lines(state);
    for (const ListKey& k : kListKeys) {
        const std::vector<std::string>& list = state.*k.member;
        for (size_t i = 0; i < list.size(); ++i)
            put(std::string(k.key) + "." + std::to_string(i + 1), list[i]);
    }
    for (const auto& setting : state.settings) put("setting." + setting.first, setting.second);
    for (const auto& option : state.options) put("option." + option.first, option.second);
    return fiscal::SealStateText(out + fiscal::HistoryText(state));
}

bool ApplyStateLine(PrinterState& state, const std::string& key, const std::string& raw) {
    if (key == "history") {
        if (raw != "sample") return false;
        UseSampleHistory(state);
        return true;
    }
    if (const std::optional<bool> applied = fiscal::ApplyHistoryLine(state, key, raw))
        return *applied;
    if (const std::optional<bool> applied = kKeys.Apply(state, key, raw)) return *applied;
    const std::optional<std::string> value = UnescapeValue(raw);
    if (!value) return false;
    for (const ListKey& k : kListKeys) {
        const std::optional<size_t> index = fiscal::ListIndex(key, k.key);
        if (!index) continue;
        std::vector<std::string>& list = state.*k.member;
        if (*index >= list.size()) return false;
        list[*index] = *value;
        return true;
    }
    if (key.compare(0, 8, "setting.") == 0 && key.size() > 8) {
        StoreSetting(state.settings, key.substr(8), *value);
        return true;
    }
    if (key.compare(0, 7, "option.") == 0 && key.size() > 7) {
        StoreSetting(state.options, key.substr(7), *value);
        return true;
    }
    return false;
}

std::optional<StateFault> ParseState(const std::string& text, PrinterState& state, bool withCheck) {
    if (const std::optional<StateFault> fault = fiscal::ApplyStateText(
            text, withCheck, [&](const std::string& key, const std::string& raw) {
                return ApplyStateLine(state, key, raw);
            }))
        return fault;
    if (const std::optional<std::string> broken = MemoryFault(state)) return StateFault{0, *broken};
    return std::nullopt;
}

}  // namespace tirelsim
