// The queries: the user's and the printer's data, its tables, totals, counters and
// states, and the files and memories it hands back.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include <algorithm>
#include <optional>

#include "TirelEad.h"
#include "TirelReports.h"

namespace tirelsim {

namespace {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kStatusText = 21;  // 20 characters and the terminator
constexpr size_t kMessage = 101;
constexpr size_t kIdentity = 116;
constexpr size_t kVersion = 12;
constexpr size_t kNationalCode = 7;
constexpr size_t kNationalName = 33;
constexpr size_t kFiscalDay = 100;
constexpr size_t kClock = 20;
constexpr size_t kSettingFlag = 2;     // setting read with kind 2 ("Ead", "Log")

// A query of one text that cannot fail.
int Value(char* out, const std::function<std::string(const PrinterState&, const Hardware&)>& fn,
          size_t capacity = kValue) {
    return Query({{out, capacity, 1}},
                 [&](const PrinterState& state, const Hardware& hardware, Texts& texts) {
                     texts = {fn(state, hardware)};
                     return kTirelOk;
                 });
}

int Flag(unsigned char* out, const char* option, bool byDefault) {
    if (!out) return Fault(kParamNullPointer, 1);
    bool value = false;
    const int result = Printer([&](PrinterState& state, const Hardware&) {
        value = OptionOn(state, option, byDefault);
        return kTirelOk;
    });
    if (result == kTirelOk && !Omits(1)) *out = value ? 1 : 0;
    return result;
}

// The open document of that kind, else the last one of it.
const Document* CurrentOf(const PrinterState& state, DocKind kind) {
    for (auto it = state.documents.rbegin(); it != state.documents.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

std::string StemOf(const std::string& path) {
    const std::string name = path.substr(FolderOf(path).size());
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string NumberedNames(const std::vector<std::string>& names) {
    Texts entries;
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back(Digits(static_cast<long long>(i + 1), 2) + names[i]);
    return Join(entries);
}

// A total of the open fiscal day, as 14 digits in cents.
int DayTotal(char* value, long long DayTotals::*total) {
    return Value(value, [&](const PrinterState& s, const Hardware&) {
        return Digits(TotalsOfDay(s, s.crz + 1).*total, 14);
    });
}

// Printed lines of the open or last document of a kind (any kind when none is given).
int PrintedLines(char* lines, std::initializer_list<DocKind> kinds) {
    return Value(lines, [&](const PrinterState& s, const Hardware& hw) {
        for (auto it = s.documents.rbegin(); it != s.documents.rend(); ++it)
            if (kinds.size() == 0 ||
                std::find(kinds.begin(), kinds.end(), it->kind) != kinds.end()) {
                const std::string text = DocumentMirror(s, hw, *it);
                return Digits(static_cast<long long>(std::count(text.begin(), text.end(), '\n')),
                              4);
            }
        return Digits(0, 4);
    });
}

// A figure of the open or last coupon.
int CouponFigure(char* out, const std::function<std::string(const Document&)>& figure) {
    return Query({{out, kValue, 1}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        const Document* coupon = CurrentOf(s, DocKind::CupomFiscal);
        if (!coupon) return static_cast<int>(kTirelErrRange);
        texts = {figure(*coupon)};
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

int TIREL_Obter_Dados_Usuario(char* data) {
    return Value(data, [](const PrinterState& s, const Hardware&) {
        return Join({s.cnpj, s.ie, s.im, Digits(s.userNumber, 2), s.userName});
    });
}

int TIREL_Obter_Tabela_Aliquotas(char* table) {
    return Value(table, [](const PrinterState& s, const Hardware&) {
        Texts entries;
        for (size_t i = 0; i < s.taxRates.size(); ++i)
            entries.push_back(Digits(static_cast<long long>(i + 1), 2) + s.taxRates[i]);
        return Join(entries);
    });
}

int TIREL_Obter_Tabela_Aliquotas_Cupom(char* rates, char* amounts, char* taxes) {
    return Query({{rates, kValue, 1}, {amounts, kValue, 2}, {taxes, kValue, 3}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     Texts codes, values, due;
                     if (const Document* coupon = CurrentOf(s, DocKind::CupomFiscal))
                         for (const Item& item : coupon->items) {
                             codes.push_back(item.tax);
                             values.push_back(Digits(item.Net(), 14));
                             due.push_back(Digits(item.Net() * TaxRate(item.tax) / 10000, 14));
                         }
                     texts = {Join(codes), Join(values), Join(due)};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Tabela_Pagamentos(char* table) {
    return Value(table, [](const PrinterState& s, const Hardware&) {
        Texts entries;
        for (size_t i = 0; i < s.payments.size(); ++i)
            entries.push_back(Digits(static_cast<long long>(i + 1), 2) + s.payments[i].name + ":" +
                              (s.payments[i].flag ? "1" : "0"));
        return Join(entries);
    });
}

int TIREL_Obter_Tabela_NaoFiscais(char* table) {
    return Value(table,
                 [](const PrinterState& s, const Hardware&) { return NumberedNames(s.nonFiscal); });
}

int TIREL_Obter_Tabela_Relatorios_Gerenciais(char* table) {
    return Value(table,
                 [](const PrinterState& s, const Hardware&) { return NumberedNames(s.reports); });
}

int TIREL_Obter_Total_Cancelado(char* value) { return DayTotal(value, &DayTotals::cancelled); }

int TIREL_Obter_Total_Aliquotas(char* value) {
    return Value(value, [](const PrinterState& s, const Hardware&) {
        Texts totals;
        for (const ZTotal& total : TotalsOfDay(s, s.crz + 1).byTotalizer)
            if (TaxRate(total.code) > 0) totals.push_back(total.code + Digits(total.amount, 14));
        return Join(totals);
    });
}

int TIREL_Obter_Total_Bruto(char* value) { return DayTotal(value, &DayTotals::gross); }
int TIREL_Obter_Total_Descontos(char* value) { return DayTotal(value, &DayTotals::discounts); }
int TIREL_Obter_Total_Acrescimos(char* value) { return DayTotal(value, &DayTotals::surcharges); }
int TIREL_Obter_Total_Troco(char* value) { return DayTotal(value, &DayTotals::change); }
int TIREL_Obter_Venda_Liquida_ICMS(char* value) { return DayTotal(value, &DayTotals::icmsNet); }
int TIREL_Obter_Venda_Liquida_ISSQN(char* value) { return DayTotal(value, &DayTotals::issNet); }
int TIREL_Obter_Total_ICMS(char* value) { return DayTotal(value, &DayTotals::icms); }
int TIREL_Obter_Total_ISSQN(char* value) { return DayTotal(value, &DayTotals::iss); }

int TIREL_Obter_Dados_Impressora(char* data) {
    return Value(
        data, [](const PrinterState& s, const Hardware& hw) { return PrinterIdentity(s, hw); },
        kIdentity);
}

int TIREL_Obter_Cliche_Usuario(char* cliche) {
    return Value(cliche, [](const PrinterState& s, const Hardware&) {
        return Join({s.userName, s.userAddress});
    });
}

int TIREL_Obter_Data_Hora_Jornada(char* dateTime) {
    return Value(dateTime, [](const PrinterState& s, const Hardware&) {
        return s.periodOpen ? s.periodDate + s.periodTime : std::string(14, '0');
    });
}

int TIREL_Obter_Numero_ECF_Loja(char* number) {
    return Value(number, [](const PrinterState& s, const Hardware&) {
        return Join({s.ecfNumber, s.storeNumber});
    });
}

int TIREL_Obter_Hora_Relogio(char* clock) {
    return Value(
        clock, [](const PrinterState& s, const Hardware&) { return s.clock; }, kClock);
}

int TIREL_Obter_Simbolo_Moeda(char* symbol) {
    return Value(symbol, [](const PrinterState&, const Hardware&) { return std::string("R$"); });
}

int TIREL_Obter_Casas_Decimais(char* decimals) {
    return Value(decimals, [](const PrinterState&, const Hardware&) { return std::string("2|3"); });
}

int TIREL_Obter_Desconto_Iss(char* flag) {
    return Value(flag, [](const PrinterState& s, const Hardware&) {
        return std::string(OptionOn(s, "iss_discount", false) ? "1" : "0");
    });
}

int TIREL_Obter_Contadores(char* counters) {
    return Value(counters, [](const PrinterState& s, const Hardware&) {
        return Join({Digits(s.coo, 6), Digits(s.crz, 6), Digits(s.cro, 6), Digits(s.ccf, 6),
                     Digits(s.gnf, 6), Digits(s.grg, 6), Digits(s.cdc, 6)});
    });
}

int TIREL_Obter_Estado_Impressora(char* status) {
    return Value(
        status, [](const PrinterState& s, const Hardware& hw) { return StatusText(s, hw); },
        kStatusText);
}

int TIREL_Config_Dados_SPED(const char* cfop, const char* pisRate, const char* cofinsRate,
                            const char* obsCode, const char* uf) {
    if (const int r = NonNull({{cfop, 1}, {pisRate, 2}, {cofinsRate, 3}, {obsCode, 4}, {uf, 5}}))
        return r;
    long long rate = 0;
    if (!AllDigits(cfop) || std::string(cfop).size() != 4) return Fault(kParamBadValue, 1);
    if (!ParseDecimal(pisRate, 2, rate)) return Fault(kParamBadValue, 2);
    if (!ParseDecimal(cofinsRate, 2, rate)) return Fault(kParamBadValue, 3);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.sped = {cfop, pisRate, cofinsRate, obsCode, uf};
        return kTirelOk;
    });
}

int TIREL_Obter_GT(char* gt) {
    return Value(gt,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.grandTotal, 18); });
}

int TIREL_Obter_Linhas_Impressas(char* lines) { return PrintedLines(lines, {}); }
int TIREL_Obter_Linhas_Impressas_RG(char* lines) {
    return PrintedLines(lines, {DocKind::Gerencial});
}
int TIREL_Obter_Linhas_Impressas_CCD(char* lines) {
    return PrintedLines(lines, {DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_Obter_Dados_Jornada(char* data) {
    return Value(
        data, [](const PrinterState& s, const Hardware&) { return FiscalDayText(s); }, kFiscalDay);
}

int TIREL_Obter_Caracteres_Linha(char* count) {
    return Value(count, [](const PrinterState&, const Hardware&) { return std::string("48"); });
}

int TIREL_Obter_Operador(char* name) {
    return Value(name, [](const PrinterState& s, const Hardware&) { return s.operatorName; });
}

int TIREL_Obter_Numero_Ultimo_Item(char* number) {
    return CouponFigure(number, [](const Document& d) {
        return Digits(static_cast<long long>(d.items.size()), 3);
    });
}

int TIREL_Obter_Informacao_Item(const char* itemNumber, char* info) {
    if (!itemNumber) return Fault(kParamNullPointer, 1);
    const long long number = Counter(itemNumber);
    if (number < 1) return Fault(kParamBadValue, 1);
    return Query({{info, kValue, 2}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        const Document* coupon = CurrentOf(s, DocKind::CupomFiscal);
        if (!coupon || number > static_cast<long long>(coupon->items.size()))
            return Fault(kParamBadValue, 1);
        const Item& item = coupon->items[static_cast<size_t>(number - 1)];
        texts = {Join({item.code, item.description, item.tax, Digits(item.quantity, 7),
                       Digits(item.unitPrice, 8), Digits(item.Net(), 14)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Estado_Cupom(char* state) {
    return Value(state, [](const PrinterState& s, const Hardware&) {
        return std::to_string(FiscalWord(s) & 0xF);
    });
}

int TIREL_Obter_Informacao_Ultimo_Documento(char* info) {
    return Query({{info, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (s.documents.empty()) return static_cast<int>(kTirelErrRange);
        const Document& d = s.documents.back();
        texts = {Join({Digits(d.coo, 6), DocDenomination(d.kind), d.date, d.time,
                       Digits(d.Total(), 14), d.cancelled ? "1" : "0"})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Estado_Corte_Papel(unsigned char* enabled) {
    return Flag(enabled, "paper_cut", true);
}

int TIREL_Obter_Linhas_Impressas_Vendas(char* lines) {
    return CouponFigure(lines, [](const Document& d) {
        return Digits(static_cast<long long>(2 * d.items.size()), 4);
    });
}

int TIREL_Obter_Linhas_Impressas_Pagamentos(char* lines) {
    return CouponFigure(lines, [](const Document& d) {
        return Digits(static_cast<long long>(d.payments.size()), 4);
    });
}

int TIREL_Obter_Total_Itens_Vendidos(char* count) {
    return Value(count, [](const PrinterState& s, const Hardware&) {
        return Digits(TotalsOfDay(s, s.crz + 1).items, 6);
    });
}

int TIREL_Obter_Estado_Memoria_Fiscal(char* state) {
    // The fiscal memory holds 1830 Z reductions.
    return Value(state,
                 [](const PrinterState& s, const Hardware&) { return Digits(1830 - s.crz, 4); });
}

int TIREL_Obter_Estado_MFD(char* state) {
    return Value(state, [](const PrinterState& s, const Hardware& hw) {
        const std::string image = MemoryDump(s, ModelName(hw), MemoryKind::DetailTape, Range());
        return Digits(static_cast<long long>(image.size() / 1024), 8);
    });
}

int TIREL_Obter_Total_Leituras_X_Impressas(char* count) {
    return Value(count,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.lxCount, 6); });
}

int TIREL_Obter_Estado_Horario_Verao(unsigned char* enabled) { return Flag(enabled, "dst", false); }

int TIREL_Obter_Venda_Bruta(char* daily, char* total) {
    return Query({{daily, kValue, 1}, {total, kValue, 2}}, [](const PrinterState& s,
                                                              const Hardware&, Texts& texts) {
        texts = {Digits(TotalsOfDay(s, s.crz + 1).gross, 14), Digits(s.grandTotal, 18)};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Mensagem_Erro(const char* code, char* message) {
    if (!code) return Fault(kParamNullPointer, 1);
    return Query(
        {{message, kMessage, 2}},
        [&](const PrinterState&, const Hardware&, Texts& texts) {
            const std::optional<std::string> text = ErrorMessage(code);
            if (!text) return static_cast<int>(kTirelErrRange);
            texts = {*text};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Dados_MF_MFD(const char* start, const char* end, int rangeType, int documentFlags,
                             int memoryFlags, int fileFlags, const char* prefix) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, nullptr,
                   nullptr, false, nullptr, false);
}

int TIREL_Obter_Versao_DLL(char* version) {
    return Query(
        {{version, kVersion, 1}},
        [](const PrinterState&, const Hardware&, Texts& texts) {
            texts = {"2.04.0001"};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Total_JornadaEX(const char* start, const char* end, char* totals) {
    if (const int r = NonNull({{start, 1}, {end, 2}})) return r;
    ParamFault fault;
    const Range range{0, start, end};
    if (!CheckRange(range, fault, 1, 3)) return Fault(fault.code, fault.field);
    return Query({{totals, kValue, 3}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        long long gross = 0;
        const Selection selection = Select(s, range);
        for (const ZReduction* z : selection.reductions) gross += z->grossSales;
        texts = {Join(
            {Digits(static_cast<long long>(selection.reductions.size()), 4), Digits(gross, 14)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Dados_Ultima_RZ(char* data) {
    return Query({{data, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (s.reductions.empty()) return static_cast<int>(kTirelErrRange);
        const ZReduction& z = s.reductions.back();
        texts = {Join({Digits(z.crz, 6), Digits(z.coo, 6), Digits(z.cro, 6), z.movementDate, z.date,
                       z.time, Digits(z.grossSales, 14), Digits(z.grandTotal, 18)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Dados_Arquivos_MF_MFD(const char* start, const char* end, int rangeType,
                                      int documentFlags, int memoryFlags, int fileFlags,
                                      const char* prefix, const char* mfFile, const char* mfdFile) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, mfFile,
                   mfdFile, true, nullptr, false);
}

int TIREL_Obter_AtoCOTEPE_SeparadoEX(const char* path, int cat52Naming) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    if (cat52Naming != 0 && cat52Naming != 1) return Fault(kParamBadValue, 2);
    std::string content;
    if (!ReadFileLimited(path, kMaxInputFile, content)) return kTirelErrFile;
    bool ead = true;
    if (const int r = WithState([&](PrinterState& state, const Hardware&) {
            ead = state.ead;
            return kTirelOk;
        }))
        return r;
    std::vector<Piece> pieces;
    // Pieces go next to the source, under names built from checked fields only.
    if (const int r = SplitCotepe(content, StemOf(path), cat52Naming == 1,
                                  ead ? EadSigner(TirelEadRecord) : EadSigner(), pieces))
        return r;
    std::vector<Output> outputs;
    for (const Piece& piece : pieces) {
        // A piece never takes the place of its source.
        if (EqualNoCase(piece.name, std::string(path).substr(FolderOf(path).size()))) return kTirelErrFile;
        outputs.push_back({FolderOf(path) + piece.name, piece.content, Omits(1)});
    }
    return FinishLongExport(outputs, nullptr, 0);
}

int TIREL_Obter_Arquivos_Binarios(const char* mfFile, const char* mfdFile, int rangeType,
                                  const char* start, const char* end) {
    if (const int r = NonNull({{mfFile, 1}, {mfdFile, 2}, {start, 4}, {end, 5}})) return r;
    ParamFault fault;
    if (!CheckRange({rangeType, start, end}, fault, 4, 3)) return Fault(fault.code, fault.field);
    if (!*mfFile && !*mfdFile) return Fault(kParamEmpty, 1);
    const Range range{rangeType, start, end};
    if (*mfFile)
        if (const int r = SaveDump(mfFile, 1, MemoryKind::Fiscal, range)) return r;
    return *mfdFile ? SaveDump(mfdFile, 2, MemoryKind::DetailTape, range) : kTirelOk;
}

int TIREL_Obter_Arquivo_Binario_MF(const char* path) {
    return SaveDump(path, 1, MemoryKind::Fiscal);
}
int TIREL_Obter_Arquivo_Binario_MFD(const char* path) {
    return SaveDump(path, 1, MemoryKind::DetailTape);
}

int TIREL_Obter_Versao_SWBasicoEX(char* version, char* date, char* time) {
    return Query({{version, kValue, 1}, {date, kValue, 2}, {time, kValue, 3}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     texts = {s.swVersion, s.swDate, s.swTime};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Codigo_Nacional_ECF(char* code, char* description) {
    return Query({{code, kNationalCode, 1}, {description, kNationalName, 2}},
                 [](const PrinterState& s, const Hardware& hw, Texts& texts) {
                     texts = {hw.nationalCode, s.brand + " " + ModelName(hw)};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Numero_Usuario(char* number) {
    return Value(number,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.userNumber, 2); });
}

int TIREL_Obter_Arredonda_Trunca_Fabricacao(char* rounding, char* manufacturing) {
    return Query({{rounding, kValue, 1}, {manufacturing, kValue, 2}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     // Truncation and goods made by third parties, unless the state's
                     // options say otherwise (state.option.rounding=A, state.option.manufacturing=P).
                     auto option = [&s](const char* name) {
                         const std::string* value = FindSetting(s.options, name);
                         return value ? *value : std::string("T");
                     };
                     texts = {option("rounding"), option("manufacturing")};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Log_Comandos(char* command, char* result) {
    return Query(
        {{command, kValue, 1}, {result, kValue, 2}},
        [](const PrinterState& s, const Hardware&, Texts& texts) {
            texts = {s.lastCommand, Digits(s.lastResult, 4)};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Estado_ReducaoZ_Automatica(unsigned char* enabled) {
    return Flag(enabled, "auto_z", false);
}

int TIREL_Obter_Valor_RegistroEX(const char* name, char* value, int kind) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    if (kind != 1 && kind != 2) return Fault(kParamBadValue, 3);
    // Kind 1 reads a text (a folder), kind 2 a one-digit flag.
    return Query(
        {{value, kind == 1 ? kSettingText : kSettingFlag, 2}},
        [&](const PrinterState& s, const Hardware&, Texts& texts) {
            const std::string* setting = FindSetting(s.settings, name);
            if (!setting) return static_cast<int>(kTirelErrRange);
            texts = {*setting};
            return static_cast<int>(kTirelOk);
        },
        false);
}

}  // namespace impl

}  // namespace tirelsim
