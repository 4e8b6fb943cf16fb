#include "TirelModel.h"

#include <cstdio>
#include <cstdlib>

#include "TirelText.h"

namespace tirelsim {

int MirrorFlag(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return 0x01;
        case DocKind::ReducaoZ:
            return 0x02;
        case DocKind::LeituraMf:
            return 0x04;
        case DocKind::LeituraX:
            return 0x08;
        case DocKind::Gerencial:
            return 0x10;
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            return 0x20;
        case DocKind::NaoFiscal:
            return 0x40;
        case DocKind::NaoFiscalCancel:
            return 0x80;
    }
    return 0;
}

const char* DocTitle(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return "CUPOM FISCAL";
        case DocKind::ReducaoZ:
            return "REDUÇÃO Z";
        case DocKind::LeituraMf:
            return "LEITURA DA MEMÓRIA FISCAL";
        case DocKind::LeituraX:
            return "LEITURA X";
        case DocKind::Gerencial:
            return "RELATÓRIO GERENCIAL";
        case DocKind::Ccd:
            return "COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::EstornoCcd:
            return "ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::NaoFiscal:
            return "COMPROVANTE NÃO FISCAL";
        case DocKind::NaoFiscalCancel:
            return "COMPROVANTE NÃO FISCAL CANCELAMENTO";
    }
    return "";
}

const char* DocDenomination(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return "CF";
        case DocKind::ReducaoZ:
            return "RZ";
        case DocKind::LeituraMf:
            return "MF";
        case DocKind::LeituraX:
            return "LX";
        case DocKind::Gerencial:
            return "RG";
        case DocKind::Ccd:
            return "CC";
        case DocKind::EstornoCcd:
            return "EC";
        case DocKind::NaoFiscal:
            return "CN";
        case DocKind::NaoFiscalCancel:
            return "NC";
    }
    return "";
}

long long Item::Net() const {
    if (cancelledQuantity >= quantity) return 0;
    return Gross() - CancelledValue() - discount + surcharge;
}

long long Document::Subtotal() const {
    if (items.empty()) return amount;
    long long sum = 0;
    for (const Item& item : items) sum += item.Net();
    return sum;
}

long long Document::Total() const { return Subtotal() - discount + surcharge; }

long long Document::Paid() const {
    long long sum = 0;
    for (const Payment& payment : payments) sum += payment.amount;
    return sum;
}

Hardware HardwareOf(const PrinterState& state, const PrinterSwitches& switches) {
    Hardware hardware;
    hardware.port = switches.port.value_or(state.port);
    hardware.speed = switches.speed.value_or(state.speed);
    hardware.connected = switches.connected;
    hardware.zqrvx = switches.zqrvx;
    hardware.nationalCode = switches.nationalCode.value_or(state.nationalCode);
    hardware.status = switches.status;
    return hardware;
}

std::string ModelName(const Hardware& hardware) {
    return hardware.zqrvx ? "ZQRVX-4000 FI" : "TR-4000 FI";
}

std::string PrinterIdentity(const PrinterState& state, const Hardware& hardware) {
    return (state.brand + " " + ModelName(hardware) + " FAB:" + state.serial +
            " SB:" + state.swVersion + " ECF:" + state.ecfNumber)
        .substr(0, 115);
}

const std::string* FindSetting(const Settings& settings, const std::string& name) {
    for (const auto& setting : settings)
        if (EqualNoCase(setting.first, name)) return &setting.second;
    return nullptr;
}

void StoreSetting(Settings& settings, const std::string& name, const std::string& value) {
    for (auto& setting : settings)
        if (EqualNoCase(setting.first, name)) {
            setting.second = value;
            return;
        }
    settings.emplace_back(name, value);
}

namespace {

std::string ClockDate(const PrinterState& state) { return state.clock.substr(0, 8); }
std::string ClockTime(const PrinterState& state) {
    return state.clock.size() >= 14 ? state.clock.substr(8, 6) : "000000";
}

bool IsSale(DocKind kind) {
    return kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal || kind == DocKind::Ccd ||
           kind == DocKind::EstornoCcd;
}

// Numbers the document with the counters it moves and the printer's clock.
void Stamp(PrinterState& state, Document& document) {
    document.coo = ++state.coo;
    if (document.kind == DocKind::CupomFiscal)
        document.ccf = ++state.ccf;
    else if (document.kind != DocKind::ReducaoZ)
        document.gnf = ++state.gnf;
    if (document.kind == DocKind::Gerencial) document.grg = ++state.grg;
    if (document.kind == DocKind::Ccd || document.kind == DocKind::EstornoCcd)
        document.cdc = ++state.cdc;
    if (document.kind == DocKind::LeituraX) ++state.lxCount;
    document.crz = state.crz + 1;
    document.date = ClockDate(state);
    document.time = ClockTime(state);
    state.clock = AddSeconds(state.clock, 45);
}

int Issue(PrinterState& state, DocKind kind, const std::string& title, long long amount,
          bool keepOpen) {
    if (OpenDocument(state) || state.chequeInProgress) return kTirelErrState;
    if (IsSale(kind)) {
        if (ZPending(state)) return kTirelErrZPending;
        if (DayClosed(state)) return kTirelErrState;
    }
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) && !state.periodOpen) {
        state.periodOpen = true;
        state.periodDate = ClockDate(state);
        state.periodTime = ClockTime(state);
    }
    Document document;
    document.kind = kind;
    document.title = title;
    document.amount = amount;
    document.open = keepOpen;
    Stamp(state, document);
    state.documents.push_back(document);
    return kTirelOk;
}

int FirstCooOfDay(const PrinterState& state, int crz) {
    for (const Document& document : state.documents)
        if (document.crz == crz) return document.coo;
    return state.coo + 1;
}

}  // namespace

Document* OpenDocument(PrinterState& state) {
    if (state.documents.empty() || !state.documents.back().open) return nullptr;
    return &state.documents.back();
}

const Document* OpenDocument(const PrinterState& state) {
    if (state.documents.empty() || !state.documents.back().open) return nullptr;
    return &state.documents.back();
}

int Begin(PrinterState& state, DocKind kind, const std::string& title) {
    return Issue(state, kind, title, 0, true);
}

int Emit(PrinterState& state, DocKind kind, const std::string& title, long long amount) {
    return Issue(state, kind, title, amount, false);
}

int CloseOpen(PrinterState& state, DocKind kind) {
    Document* document = OpenDocument(state);
    if (!document) return kTirelErrState;
    const bool matches =
        document->kind == kind || (kind == DocKind::Ccd && document->kind == DocKind::EstornoCcd);
    if (!matches) return kTirelErrState;
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) &&
        (document->items.empty() || document->Paid() < document->Total()))
        return kTirelErrState;
    document->open = false;
    return kTirelOk;
}

int CancelDocument(PrinterState& state, DocKind kind) {
    if (Document* open = OpenDocument(state)) {
        if (open->kind != kind) return kTirelErrState;
        open->cancelled = true;
        open->open = false;
        return kTirelOk;
    }
    // Only the last document of the open day can still be cancelled.
    if (state.documents.empty()) return kTirelErrState;
    Document& last = state.documents.back();
    if (last.kind != kind || last.cancelled || last.crz != state.crz + 1) return kTirelErrState;
    last.cancelled = true;
    if (kind == DocKind::NaoFiscal)
        return Emit(state, DocKind::NaoFiscalCancel, last.title, last.Total());
    return kTirelOk;
}

int ReduceZ(PrinterState& state) {
    if (OpenDocument(state) || state.chequeInProgress) return kTirelErrState;
    if (!state.periodOpen && DayClosed(state)) return kTirelErrState;
    const int crz = state.crz + 1;
    const DayTotals totals = TotalsOfDay(state, crz);
    ZReduction z;
    z.crz = crz;
    z.cro = state.cro;
    z.cooFirst = FirstCooOfDay(state, crz);
    z.movementDate = state.periodOpen ? state.periodDate : ClockDate(state);
    Document document;
    document.kind = DocKind::ReducaoZ;
    Stamp(state, document);
    state.crz = crz;
    z.coo = document.coo;
    z.date = document.date;
    z.time = document.time;
    z.grossSales = totals.gross;
    state.grandTotal += totals.gross;
    z.grandTotal = state.grandTotal;
    z.totals = totals.byTotalizer;
    state.periodOpen = false;
    state.periodDate.clear();
    state.periodTime.clear();
    state.documents.push_back(document);
    state.reductions.push_back(z);
    return kTirelOk;
}

bool ZPending(const PrinterState& state) {
    return state.periodOpen && DateKey(state.periodDate) < DateKey(ClockDate(state));
}

bool DayClosed(const PrinterState& state) {
    return !state.periodOpen && !state.reductions.empty() &&
           state.reductions.back().movementDate == ClockDate(state);
}

std::optional<std::string> ResolveTax(const PrinterState& state, const std::string& text) {
    const std::string code = Upper(text);
    for (const char* special : {"F", "I", "N"}) {
        const std::string letter = special;
        if (code == letter || code == letter + letter || code == letter + "1") return letter + "1";
    }
    auto entry = [&](size_t index) {
        return Digits(static_cast<long long>(index + 1), 2) + state.taxRates[index];
    };
    if (code.size() == 2 && AllDigits(code)) {
        const size_t index = static_cast<size_t>(std::stoi(code));
        if (index >= 1 && index <= state.taxRates.size()) return entry(index - 1);
        return std::nullopt;
    }
    std::string wanted = code;
    long long rate = 0;
    if (!(code.size() == 5 && (code[0] == 'T' || code[0] == 'S') && AllDigits(code.substr(1)))) {
        if (!ParseDecimal(code, 2, rate)) return std::nullopt;
        wanted = "T" + Digits(rate, 4);
    }
    for (size_t i = 0; i < state.taxRates.size(); ++i)
        if (state.taxRates[i] == wanted) return entry(i);
    return std::nullopt;
}

int TaxRate(const std::string& totalizer) {
    if (totalizer.size() != 7 || (totalizer[2] != 'T' && totalizer[2] != 'S') ||
        !AllDigits(totalizer.substr(3)))
        return 0;
    return std::stoi(totalizer.substr(3));
}

bool IsIss(const std::string& totalizer) { return totalizer.size() == 7 && totalizer[2] == 'S'; }

DayTotals TotalsOfDay(const PrinterState& state, int crz, int untilCoo) {
    DayTotals totals;
    for (size_t i = 0; i < state.taxRates.size(); ++i)
        totals.byTotalizer.push_back(
            {Digits(static_cast<long long>(i + 1), 2) + state.taxRates[i], 0});
    for (const char* code : {"F1", "I1", "N1", "Can-T", "DT", "AT", "OPNF"})
        totals.byTotalizer.push_back({code, 0});
    auto add = [&](const std::string& code, long long amount) {
        for (ZTotal& total : totals.byTotalizer)
            if (total.code == code) total.amount += amount;
    };
    for (const Document& document : state.documents) {
        if (document.crz != crz || document.open || document.coo >= untilCoo) continue;
        if (document.kind == DocKind::NaoFiscal && !document.cancelled) {
            totals.nonFiscal += document.Total();
            continue;
        }
        if (document.kind != DocKind::CupomFiscal) continue;
        for (const Item& item : document.items) {
            totals.gross += item.Gross();
            if (document.cancelled) {
                totals.cancelled += item.Gross();
                continue;
            }
            totals.cancelled += item.Gross() - item.Net() - item.discount + item.surcharge;
            totals.discounts += item.discount;
            totals.surcharges += item.surcharge;
            add(item.tax, item.Net());
            ++totals.items;
            const long long tax = item.Net() * TaxRate(item.tax) / 10000;
            if (IsIss(item.tax)) {
                totals.iss += tax;
                totals.issNet += item.Net();
            } else if (TaxRate(item.tax) > 0) {
                totals.icms += tax;
                totals.icmsNet += item.Net();
            }
        }
        if (!document.cancelled) {
            totals.discounts += document.discount;
            totals.surcharges += document.surcharge;
            if (document.Paid() > document.Total())
                totals.change += document.Paid() - document.Total();
        }
    }
    add("Can-T", totals.cancelled);
    add("DT", totals.discounts);
    add("AT", totals.surcharges);
    add("OPNF", totals.nonFiscal);
    return totals;
}

int FiscalWord(const PrinterState& state) {
    int word = 0xC000;  // fiscalised mode, normal operation, fiscal memory in order
    if (state.periodOpen) word |= 0x80;
    if (state.chequeInProgress) return word | 9;
    if (const Document* document = OpenDocument(state)) {
        switch (document->kind) {
            case DocKind::CupomFiscal:
                return word | 1;
            case DocKind::Ccd:
                return word | 2;
            case DocKind::EstornoCcd:
                return word | 3;
            case DocKind::Gerencial:
                return word | 4;
            case DocKind::NaoFiscal:
                return word | 8;
            default:
                break;
        }
    }
    return word;
}

std::string StatusText(const PrinterState& state, const Hardware& hardware) {
    if (hardware.status) return Field(*hardware.status, 20);
    char text[32];
    std::snprintf(text, sizeof(text), "%02X%02d%04X%04X%04X", state.lastParam & 0xFF,
                  state.lastField % 100, state.lastComm & 0xFFFF, 0, FiscalWord(state) & 0xFFFF);
    return text + Digits(state.lastResult, 4);
}

std::string FiscalDayText(const PrinterState& state) {
    const int crz = state.crz + 1;
    const bool any = FirstCooOfDay(state, crz) <= state.coo;
    // Fixed widths whatever the stored texts hold: callers read position 65.
    auto fixed = [](const std::string& text, size_t width) {
        return text.size() == width && AllDigits(text) ? text : std::string(width, '0');
    };
    return fixed(state.periodOpen ? state.periodDate : ClockDate(state), 8) +
           fixed(state.periodOpen ? state.periodTime : std::string(), 6) + Digits(crz, 6) +
           Digits(any ? FirstCooOfDay(state, crz) : 0, 6) + Digits(state.coo, 6) +
           Digits(TotalsOfDay(state, crz).gross, 14) + Digits(state.cro, 6) + Digits(state.ccf, 6) +
           Digits(state.gnf, 6) + (state.periodOpen ? "1" : "0") + (ZPending(state) ? "1" : "0");
}

std::optional<std::string> ErrorMessage(const std::string& code) {
    static const char* const messages[] = {
        "Comando executado com sucesso.",
        "Erro de comunicação com a impressora.",
        "Não foi possível abrir a porta de comunicação.",
        "Comando não permitido no estado atual da impressora.",
        "Parâmetro inválido.",
        "Erro na leitura ou gravação de arquivo.",
        "Nenhum registro encontrado no intervalo solicitado.",
        "Redução Z pendente.",
        "Falha simulada.",
        "Erro interno da biblioteca.",
    };
    const long long value = Counter(code);
    if (value < 0 || value >= static_cast<long long>(sizeof(messages) / sizeof(messages[0])))
        return std::nullopt;
    return std::string(messages[value]);
}

// ---------------------------------------------------------------- serialization

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '|':
                out += "\\p";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'p' ? '|' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '|';
        out += Escape(fields[i]);
    }
    return out;
}

std::vector<std::string> Fields(const std::string& value, size_t count) {
    std::vector<std::string> fields;
    for (const std::string& part : Split(value, '|')) fields.push_back(Unescape(part));
    fields.resize(count);
    return fields;
}

long long Number(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' ? value : 0;
}

int SmallNumber(const std::string& text) {
    const long long value = Number(text);
    return value > 2000000000LL || value < -2000000000LL ? 0 : static_cast<int>(value);
}

std::string Flag(bool value) { return value ? "1" : "0"; }

struct TextKey {
    const char* key;
    std::string PrinterState::*member;
    int part;
};
struct IntKey {
    const char* key;
    int PrinterState::*member;
    int part;
};
struct BoolKey {
    const char* key;
    bool PrinterState::*member;
    int part;
};
struct ListKey {
    const char* key;
    std::vector<std::string> PrinterState::*member;
    bool fixedSize;
    int part;
};

const TextKey kTextKeys[] = {
    {"serial", &PrinterState::serial, kWithIdentity},
    {"brand", &PrinterState::brand, kWithIdentity},
    {"sw_version", &PrinterState::swVersion, kWithIdentity},
    {"sw_date", &PrinterState::swDate, kWithIdentity},
    {"sw_time", &PrinterState::swTime, kWithIdentity},
    {"national_code", &PrinterState::nationalCode, kWithIdentity},
    {"cnpj", &PrinterState::cnpj, kWithIdentity},
    {"ie", &PrinterState::ie, kWithIdentity},
    {"im", &PrinterState::im, kWithIdentity},
    {"user_name", &PrinterState::userName, kWithIdentity},
    {"user_address", &PrinterState::userAddress, kWithIdentity},
    {"ecf_number", &PrinterState::ecfNumber, kWithIdentity},
    {"store_number", &PrinterState::storeNumber, kWithIdentity},
    {"operator", &PrinterState::operatorName, kWithIdentity},
    {"clock", &PrinterState::clock, kWithIdentity},
    {"period_date", &PrinterState::periodDate, kWithIdentity},
    {"period_time", &PrinterState::periodTime, kWithIdentity},
    {"last_command", &PrinterState::lastCommand, kWithDll},
};

const IntKey kIntKeys[] = {
    {"port", &PrinterState::port, kWithIdentity},
    {"speed", &PrinterState::speed, kWithIdentity},
    {"user_number", &PrinterState::userNumber, kWithIdentity},
    {"coo", &PrinterState::coo, kWithIdentity},
    {"crz", &PrinterState::crz, kWithIdentity},
    {"cro", &PrinterState::cro, kWithIdentity},
    {"ccf", &PrinterState::ccf, kWithIdentity},
    {"gnf", &PrinterState::gnf, kWithIdentity},
    {"grg", &PrinterState::grg, kWithIdentity},
    {"cdc", &PrinterState::cdc, kWithIdentity},
    {"lx_count", &PrinterState::lxCount, kWithIdentity},
    {"last_param", &PrinterState::lastParam, kWithDll},
    {"last_field", &PrinterState::lastField, kWithDll},
    {"last_comm", &PrinterState::lastComm, kWithDll},
    {"last_result", &PrinterState::lastResult, kWithDll},
    {"logo_mode", &PrinterState::logoMode, kWithDll},
};

const BoolKey kBoolKeys[] = {
    {"period_open", &PrinterState::periodOpen, kWithIdentity},
    {"cheque", &PrinterState::chequeInProgress, kWithIdentity},
    {"ead", &PrinterState::ead, kWithDll},
    {"log", &PrinterState::log, kWithDll},
};

const ListKey kListKeys[] = {
    {"tax", &PrinterState::taxRates, false, kWithIdentity},
    {"nonfiscal", &PrinterState::nonFiscal, false, kWithIdentity},
    {"report", &PrinterState::reports, false, kWithIdentity},
    {"logo", &PrinterState::logoBlocks, true, kWithDll},
    {"sintegra", &PrinterState::sintegra, true, kWithDll},
    {"sped", &PrinterState::sped, true, kWithDll},
    {"pafecf", &PrinterState::pafEcf, true, kWithDll},
};

constexpr size_t kMaxListEntries = 64;

// Index of "name.N" (N from 1) when the key has that form.
std::optional<size_t> ListIndex(const std::string& key, const std::string& name) {
    if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 ||
        key[name.size()] != '.')
        return std::nullopt;
    const long long index = Counter(key.substr(name.size() + 1));
    if (index < 1 || index > static_cast<long long>(kMaxListEntries)) return std::nullopt;
    return static_cast<size_t>(index - 1);
}

// Damaged records keep a well-formed date and time, so every layout stays intact.
std::string DateOr(const std::string& date) { return ValidDate(date) ? date : "01010001"; }
std::string TimeOr(const std::string& time) { return ValidTime(time) ? time : "000000"; }

bool ValidClock(const std::string& clock) {
    return clock.size() == 14 && ValidDate(clock.substr(0, 8)) && ValidTime(clock.substr(8));
}

template <typename T>
void Grow(std::vector<T>& list, size_t index) {
    if (list.size() <= index) list.resize(index + 1);
}

void ApplyDocumentLine(PrinterState& state, const std::string& key, const std::string& value) {
    if (key == "doc") {
        const std::vector<std::string> f = Fields(value, 17);
        Document document;
        document.kind = f[0].size() == 1 ? static_cast<DocKind>(f[0][0]) : DocKind::CupomFiscal;
        if (MirrorFlag(document.kind) == 0) return;
        document.coo = SmallNumber(f[1]);
        document.ccf = SmallNumber(f[2]);
        document.gnf = SmallNumber(f[3]);
        document.grg = SmallNumber(f[4]);
        document.cdc = SmallNumber(f[5]);
        document.crz = SmallNumber(f[6]);
        document.date = DateOr(f[7]);
        document.time = TimeOr(f[8]);
        document.title = f[9];
        document.consumerId = f[10];
        document.consumerName = f[11];
        document.amount = Number(f[12]);
        document.discount = Number(f[13]);
        document.surcharge = Number(f[14]);
        document.cancelled = f[15] == "1";
        document.open = f[16] == "1";
        state.documents.push_back(document);
        return;
    }
    if (key == "z") {
        const std::vector<std::string> f = Fields(value, 9);
        ZReduction z;
        z.crz = SmallNumber(f[0]);
        z.coo = SmallNumber(f[1]);
        z.cro = SmallNumber(f[2]);
        z.cooFirst = SmallNumber(f[3]);
        z.movementDate = DateOr(f[4]);
        z.date = DateOr(f[5]);
        z.time = TimeOr(f[6]);
        z.grossSales = Number(f[7]);
        z.grandTotal = Number(f[8]);
        state.reductions.push_back(z);
        return;
    }
    if (key == "ztotal") {
        if (state.reductions.empty()) return;
        const std::vector<std::string> f = Fields(value, 2);
        state.reductions.back().totals.push_back({f[0], Number(f[1])});
        return;
    }
    if (state.documents.empty()) return;
    Document& document = state.documents.back();
    if (key == "item") {
        const std::vector<std::string> f = Fields(value, 8);
        Item item;
        item.code = f[0];
        item.description = f[1];
        item.tax = f[2];
        item.quantity = Number(f[3]);
        item.unitPrice = Number(f[4]);
        item.discount = Number(f[5]);
        item.surcharge = Number(f[6]);
        item.cancelledQuantity = Number(f[7]);
        document.items.push_back(item);
    } else if (key == "pay") {
        const std::vector<std::string> f = Fields(value, 2);
        document.payments.push_back({f[0], Number(f[1])});
    } else if (key == "line") {
        document.lines.push_back(Unescape(value));
    }
}

}  // namespace

std::string SerializeState(const PrinterState& state, int parts) {
    std::string out;
    auto put = [&](const std::string& key, const std::string& value) {
        out += key + "=" + Escape(value) + "\n";
    };
    for (const TextKey& k : kTextKeys)
        if (k.part & parts) put(k.key, state.*k.member);
    for (const IntKey& k : kIntKeys)
        if (k.part & parts) put(k.key, std::to_string(state.*k.member));
    for (const BoolKey& k : kBoolKeys)
        if (k.part & parts) put(k.key, Flag(state.*k.member));
    if (parts & kWithIdentity) {
        put("gt", std::to_string(state.grandTotal));
        for (size_t i = 0; i < state.payments.size(); ++i)
            out += "payment." + std::to_string(i + 1) + "=" +
                   Join({state.payments[i].name, Flag(state.payments[i].flag)}) + "\n";
    }
    for (const ListKey& k : kListKeys) {
        if (!(k.part & parts)) continue;
        const std::vector<std::string>& list = state.*k.member;
        for (size_t i = 0; i < list.size(); ++i)
            put(std::string(k.key) + "." + std::to_string(i + 1), list[i]);
    }
    if (parts & kWithDll) {
        for (const auto& setting : state.settings) put("setting." + setting.first, setting.second);
        for (const auto& option : state.options) put("option." + option.first, option.second);
    }
    if (parts & kWithReductions) {
        for (const ZReduction& z : state.reductions) {
            out += "z=" +
                   Join({std::to_string(z.crz), std::to_string(z.coo), std::to_string(z.cro),
                         std::to_string(z.cooFirst), z.movementDate, z.date, z.time,
                         std::to_string(z.grossSales), std::to_string(z.grandTotal)}) +
                   "\n";
            for (const ZTotal& total : z.totals)
                out += "ztotal=" + Join({total.code, std::to_string(total.amount)}) + "\n";
        }
    }
    if (parts & kWithDocuments) {
        for (const Document& d : state.documents) {
            out += "doc=" +
                   Join({std::string(1, static_cast<char>(d.kind)), std::to_string(d.coo),
                         std::to_string(d.ccf), std::to_string(d.gnf), std::to_string(d.grg),
                         std::to_string(d.cdc), std::to_string(d.crz), d.date, d.time, d.title,
                         d.consumerId, d.consumerName, std::to_string(d.amount),
                         std::to_string(d.discount), std::to_string(d.surcharge), Flag(d.cancelled),
                         Flag(d.open)}) +
                   "\n";
            for (const Item& i : d.items)
                out += "item=" +
                       Join({i.code, i.description, i.tax, std::to_string(i.quantity),
                             std::to_string(i.unitPrice), std::to_string(i.discount),
                             std::to_string(i.surcharge), std::to_string(i.cancelledQuantity)}) +
                       "\n";
            for (const Payment& p : d.payments)
                out += "pay=" + Join({p.name, std::to_string(p.amount)}) + "\n";
            for (const std::string& line : d.lines) put("line", line);
        }
    }
    return out;
}

void ApplyStateLine(PrinterState& state, const std::string& key, const std::string& raw) {
    const std::string value = Unescape(raw);
    if (key == "clock" && !ValidClock(value)) return;
    for (const TextKey& k : kTextKeys)
        if (key == k.key) return void(state.*k.member = value);
    for (const IntKey& k : kIntKeys)
        if (key == k.key) return void(state.*k.member = SmallNumber(value));
    for (const BoolKey& k : kBoolKeys)
        if (key == k.key) return void(state.*k.member = value == "1");
    if (key == "gt") return void(state.grandTotal = Number(value));
    if (const std::optional<size_t> index = ListIndex(key, "payment")) {
        const std::vector<std::string> f = Fields(raw, 2);
        Grow(state.payments, *index);
        state.payments[*index] = {f[0], f[1] == "1"};
        return;
    }
    for (const ListKey& k : kListKeys) {
        if (const std::optional<size_t> index = ListIndex(key, k.key)) {
            std::vector<std::string>& list = state.*k.member;
            if (k.fixedSize && *index >= list.size()) return;
            Grow(list, *index);
            list[*index] = value;
            return;
        }
    }
    if (key.compare(0, 8, "setting.") == 0 && key.size() > 8)
        return StoreSetting(state.settings, key.substr(8), value);
    if (key.compare(0, 7, "option.") == 0 && key.size() > 7)
        return StoreSetting(state.options, key.substr(7), value);
    ApplyDocumentLine(state, key, raw);
}

std::string EscapeStateValue(const std::string& value) { return Escape(value); }

void ParseState(const std::string& text, PrinterState& state) {
    for (const std::string& line : SplitLines(text)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        ApplyStateLine(state, line.substr(0, equals), line.substr(equals + 1));
    }
}

// ---------------------------------------------------------------- history

namespace {

struct Product {
    const char* code;
    const char* description;
    const char* tax;
    long long price;
};

const Product kCatalogue[] = {
    {"7891000100103", "ARROZ TIPO 1 5KG", "01", 2490},
    {"7891000055120", "FEIJAO CARIOCA 1KG", "03", 899},
    {"7896004000012", "OLEO DE SOJA 900ML", "02", 749},
    {"7891910000197", "ACUCAR REFINADO 1KG", "FF", 459},
    {"0000000000017", "SERVICO DE ENTREGA", "04", 1000},
};

void SellDay(PrinterState& state, int day) {
    const std::string date = Digits(11 + day, 2) + "032024";
    state.clock = date + "080000";
    Emit(state, DocKind::LeituraX, "", 0);
    Emit(state, DocKind::NaoFiscal, "Suprimento", 10000);
    const int coupons = 3 + day % 2;
    for (int c = 0; c < coupons; ++c) {
        Begin(state, DocKind::CupomFiscal, "");
        Document& coupon = *OpenDocument(state);
        for (int k = 0; k < 1 + (day + c) % 3; ++k) {
            const Product& product = kCatalogue[(day * 3 + c + k) % 5];
            Item item;
            item.code = product.code;
            item.description = product.description;
            item.tax = ResolveTax(state, product.tax).value_or("F1");
            item.quantity = 1000 * (1 + (c + k) % 2);
            item.unitPrice = product.price;
            coupon.items.push_back(item);
        }
        const bool byCard = day == 2 && c == 0;
        const long long total = coupon.Total();
        coupon.payments.push_back(
            {byCard ? "Cartão Crédito" : "Dinheiro", byCard ? total : (total / 1000 + 1) * 1000});
        CloseOpen(state, DocKind::CupomFiscal);
        if (byCard) {
            Begin(state, DocKind::Ccd, "Cartão Crédito");
            Document& voucher = *OpenDocument(state);
            voucher.amount = total;
            voucher.lines = {"CUPOM FISCAL COO:" + Digits(coupon.coo, 6), "PARCELA 1/1"};
            CloseOpen(state, DocKind::Ccd);
        }
    }
    if (day == 1) {
        CancelDocument(state, DocKind::CupomFiscal);
        Begin(state, DocKind::Gerencial, "Geral");
        OpenDocument(state)->lines = {"FECHAMENTO PARCIAL", "OPERADOR: CAIXA 01"};
        CloseOpen(state, DocKind::Gerencial);
    }
    if (day == 3) Emit(state, DocKind::NaoFiscal, "Sangria", 5000);
    state.clock = date + "220000";
    ReduceZ(state);
}

}  // namespace

PrinterState DefaultState(const std::string& dataFolder) {
    PrinterState state;
    state.taxRates = {"T1800", "T1200", "T0700", "S0500"};
    state.payments = {
        {"Dinheiro", false}, {"Cheque", false}, {"Cartão Crédito", true}, {"Cartão Débito", true}};
    state.nonFiscal = {"Sangria", "Suprimento", "Recebimento"};
    state.reports = {"Geral", "Fechamento Caixa"};
    state.settings = {{"Path", dataFolder}, {"Ead", "1"}, {"Log", "0"}};
    state.sintegra = {"MERCADO EXEMPLO LTDA",
                      "RUA DAS FLORES",
                      "100",
                      "LOJA 1",
                      "CENTRO",
                      "SAO PAULO",
                      "01001000",
                      "SP",
                      "1133334444",
                      "1133335555",
                      "JOSE DA SILVA"};
    state.sped = {"5102", "1,65", "7,60", "OBS01", "SP"};
    state.pafEcf = {"98765432000198",
                    "123456789012",
                    "7654321",
                    "SOFTWARE HOUSE EXEMPLO LTDA",
                    "PAF EXEMPLO",
                    "01.00.00",
                    "0123456789abcdef0123456789abcdef",
                    "0105"};
    for (int day = 0; day < 4; ++day) SellDay(state, day);
    state.clock = "15032024090000";
    return state;
}

}  // namespace tirelsim
