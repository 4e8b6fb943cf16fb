// The deletions from the printer's tables, and the setting of its clock.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

namespace tirelsim {

namespace {

// Deletes the entry given by name or code; the tables change only while no sale is open.
int RemoveEntry(const char* name,
                const std::function<std::vector<std::string>(const PrinterState&)>& names,
                const std::function<void(PrinterState&, size_t)>& erase) {
    if (!name) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.periodOpen) return static_cast<int>(kTirelErrState);
        const size_t index = EntryIndex(names(state), name);
        if (index == 0) return static_cast<int>(kTirelErrRange);
        erase(state, index - 1);
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

int TIREL_Excluir_Aliquota(const char* rate) {
    return RemoveEntry(
        rate, [](const PrinterState& s) { return s.taxRates; },
        [](PrinterState& s, size_t i) {
            s.taxRates.erase(s.taxRates.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Excluir_Relatorio_Gerencial(const char* name) {
    return RemoveEntry(
        name, [](const PrinterState& s) { return s.reports; },
        [](PrinterState& s, size_t i) {
            s.reports.erase(s.reports.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Excluir_Forma_Pagamento(const char* name) {
    return RemoveEntry(name, PaymentNames, [](PrinterState& s, size_t i) {
        s.payments.erase(s.payments.begin() + static_cast<std::ptrdiff_t>(i));
    });
}

int TIREL_Excluir_NaoFiscal(const char* name) {
    return RemoveEntry(
        name, [](const PrinterState& s) { return s.nonFiscal; },
        [](PrinterState& s, size_t i) {
            s.nonFiscal.erase(s.nonFiscal.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Ajustar_Relogio(const char* date, const char* time, int daylightSaving) {
    if (const int r = NonNull({{date, 1}, {time, 2}})) return r;
    if (!ValidDate(date)) return Fault(kParamBadDate, 1);
    if (!ValidTime(time)) return Fault(kParamBadTime, 2);
    const std::string clock = std::string(date) + time;
    return Printer([&](PrinterState& state, const Hardware&) {
        // The clock never goes back behind the last document.
        if (!state.documents.empty()) {
            const Document& last = state.documents.back();
            if (DateKey(date) + time < DateKey(last.date) + last.time)
                return static_cast<int>(kTirelErrState);
        }
        state.clock = clock;
        StoreSetting(state.options, "dst", daylightSaving ? "1" : "0");
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace impl

}  // namespace tirelsim
