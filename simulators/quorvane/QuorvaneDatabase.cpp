#include "QuorvaneDatabase.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "QuorMfdCommon.h"
#include "SimSwitches.h"
#include "SimText.h"

namespace quorsim {

namespace {

using fiscal::DocKind;
using fiscal::Document;
using fiscal::History;

const char kNoDate[] = "";

std::wstring Wide(const std::string& text, UINT codePage) {
    if (text.empty() || text.size() > 0x7FFFFFF) return std::wstring();
    const int length = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8Of(const std::wstring& wide) {
    std::string utf8(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                               nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0],
                          static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

// The printer's texts are Windows-1252; the file's, UTF-8.
std::string Utf8(const std::string& text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? text : Utf8Of(Wide(text, 1252));
}

// A whole file named in UTF-16; false when it cannot be read.
bool ReadWhole(const std::wstring& path, std::string& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool read = ::GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    bytes.assign(read ? static_cast<size_t>(size.QuadPart) : 0, '\0');
    DWORD got = 0;
    read = read && (bytes.empty() || (::ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                                      got == bytes.size()));
    ::CloseHandle(file);
    return read;
}

// "yyyy-mm-dd hh:nn:ss" of a DDMMAAAA date and an HHMMSS time; "" when the date is none.
std::string When(const std::string& date, const std::string& time) {
    if (!simcommon::ValidDate(date)) return kNoDate;
    const std::string t = simcommon::ValidTime(time) ? time : "000000";
    return date.substr(4, 4) + "-" + date.substr(2, 2) + "-" + date.substr(0, 2) + " " + t.substr(0, 2) + ":" +
           t.substr(2, 2) + ":" + t.substr(4, 2);
}

// An order of two moments (DDMMAAAA, HHMMSS).
std::string Moment(const std::string& date, const std::string& time) {
    return (simcommon::ValidDate(date) ? simcommon::DateKey(date) : std::string("00000000")) + time;
}

int Seconds(const std::string& hhmmss) {
    if (!simcommon::ValidTime(hhmmss)) return 0;
    return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(2, 2)) * 60 +
           std::stoi(hhmmss.substr(4, 2));
}

// So much time after 1 January 1970, as a moment.
std::string Elapsed(long long seconds) {
    long long days = seconds / 86400;
    const long long rest = seconds % 86400;
    int year = 1970, month = 1;
    while (days >= simcommon::DaysInMonth(month, year)) {
        days -= simcommon::DaysInMonth(month, year);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    const std::string date = simcommon::Digits(days + 1, 2) + simcommon::Digits(month, 2) + std::to_string(year);
    return When(date, simcommon::Digits(rest / 3600, 2) + simcommon::Digits(rest / 60 % 60, 2) +
                          simcommon::Digits(rest % 60, 2));
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

long long TotalOf(const std::vector<fiscal::ZTotal>& totals, bool (*wanted)(const std::string& code)) {
    long long sum = 0;
    for (const fiscal::ZTotal& total : totals)
        if (wanted(total.code)) sum += total.amount;
    return sum;
}

template <const char* Code>
bool Is(const std::string& code) {
    return code == Code;
}
const char kCancIcms[] = "Can-T", kCancIss[] = "Can-S", kDescIcms[] = "DT", kDescIss[] = "DS", kAcresIcms[] = "AT",
           kAcresIss[] = "AS";
bool Always(const std::string&) { return true; }
bool SubstIcms(const std::string& c) { return c.size() >= 2 && c[0] == 'F' && c[1] != 'S'; }
bool IsentoIcms(const std::string& c) { return c.size() >= 2 && c[0] == 'I' && c[1] != 'S'; }
bool NaoIncideIcms(const std::string& c) { return c.size() >= 2 && c[0] == 'N' && c[1] != 'S'; }
bool SubstIss(const std::string& c) { return c.rfind("FS", 0) == 0; }
bool IsentoIss(const std::string& c) { return c.rfind("IS", 0) == 0; }
bool NaoIncideIss(const std::string& c) { return c.rfind("NS", 0) == 0; }

struct Money {
    long long cents;
};
struct Nothing {};

// One prepared INSERT of a table, its values given in column order.
class Insert {
public:
    Insert(sqlite3* db, const DatabaseTable& table) : db_(db) {
        std::string marks;
        for (size_t i = 0; i < table.columns.size(); ++i) marks += i ? ",?" : "?";
        const std::string sql = std::string("INSERT INTO [") + table.name + "] VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~Insert() { sqlite3_finalize(statement_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& operator<<(long long value) {
        if (statement_) sqlite3_bind_int64(statement_, ++at_, value);
        return *this;
    }
    Insert& operator<<(int value) { return *this << static_cast<long long>(value); }
    Insert& operator<<(double value) {
        if (statement_) sqlite3_bind_double(statement_, ++at_, value);
        return *this;
    }
    Insert& operator<<(bool value) { return *this << (value ? 1LL : 0LL); }
    Insert& operator<<(Money value) { return *this << value.cents; }
    Insert& operator<<(Nothing) {
        if (statement_) sqlite3_bind_null(statement_, ++at_);
        return *this;
    }
    Insert& operator<<(const std::string& text) {
        if (statement_) {
            const std::string utf8 = Utf8(text);
            sqlite3_bind_text(statement_, ++at_, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Insert& operator<<(const char* text) { return *this << std::string(text); }
    // Writes the row; false when the file refused it.
    bool Run() {
        at_ = 0;
        if (!statement_) return false;
        const bool done = sqlite3_step(statement_) == SQLITE_DONE;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        return done;
    }
    long long Key() const { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int at_ = 0;
};

// A moment as a column: null when there is none.
struct MomentValue {
    std::string text;
};
Insert& operator<<(Insert& insert, const MomentValue& moment) {
    return moment.text.empty() ? insert << Nothing{} : insert << moment.text;
}
MomentValue At(const std::string& date, const std::string& time) { return {When(date, time)}; }

}  // namespace

const std::vector<DatabaseTable>& DatabaseTables() {
    static const std::vector<DatabaseTable> tables = {
        {"Documentos",
         {"contCOO INTEGER PRIMARY KEY", "HoraInicio DATETIME", "HoraTermino DATETIME", "HorarioVerao BYTE",
          "TipoDocumento BYTE", "NumSerieECF TEXT(30)", "CodECFLoja INTEGER", "CodContribuinte INTEGER",
          "CodCliche INTEGER", "VersaoSoftware TEXT(8)", "TotalizadorGeral TEXT(30)"},
         {"TipoDocumento"}},
        {"IdentidadeECF", {"IDNumSerie TEXT(30) PRIMARY KEY", "Marca TEXT(30)", "Modelo TEXT(30)", "Tipo TEXT(7)"}, {}},
        {"Contribuintes",
         {"IDCodContribuinte INTEGER PRIMARY KEY", "CNPJ TEXT(30)", "InscEstadual TEXT(30)", "InscMunicipal TEXT(30)",
          "CodificacaoGT TEXT(10)", "TipoImpressora TEXT(1)", "UF TEXT(2)"},
         {}},
        {"Cliches", {"IDCodCliche INTEGER PRIMARY KEY", "Texto LONGTEXT"}, {}},
        {"SeqLojaECF", {"IDCodECFLoja INTEGER PRIMARY KEY", "Sequencial SMALLINT", "NumLoja SMALLINT"}, {}},
        {"CuponsFiscais",
         {"contCOO INTEGER PRIMARY KEY", "contCCF INTEGER", "Cancelado YESNO", "CNPJ_CPFConsumidor TEXT(20)",
          "Nome TEXT(40)", "Endereco TEXT(80)", "SubTotal CURRENCY", "ValorAcrescimo CURRENCY",
          "ValorDesconto CURRENCY", "Total CURRENCY", "Troco CURRENCY", "TextoSuplementar LONGTEXT"},
         {}},
        {"ItensPorCupom",
         {"IDItem INTEGER PRIMARY KEY", "contCOOCupom INTEGER", "NumItem SMALLINT", "HoraInicioCupom DATETIME",
          "CodigoItem TEXT(14)", "Descricao TEXT(40)", "Quantidade DOUBLE", "Unidade TEXT(3)",
          "ValorUnitario CURRENCY", "ValorTotal CURRENCY", "ValorAcrescimo CURRENCY", "ValorDesconto CURRENCY",
          "Cancelado YESNO", "AcresDescPosterior TEXT(1)", "ValorPosterior CURRENCY", "SituacaoTributaria TEXT(7)"},
         {"contCOOCupom"}},
        {"LeiturasX_ReducoesZ",
         {"contCOO INTEGER PRIMARY KEY", "contCRZ INTEGER", "contCRO INTEGER", "contGNF INTEGER", "contCDC INTEGER",
          "contNFC INTEGER", "contGRG INTEGER", "contCCF_CBP INTEGER", "contCFC_BPC INTEGER", "contCFD INTEGER",
          "totalGT CURRENCY", "totalVB CURRENCY", "totalCancICMS CURRENCY", "totalDescICMS CURRENCY",
          "totalISSQN CURRENCY", "totalCancISSQN CURRENCY", "totalDescISSQN CURRENCY", "totalVendaLiquida CURRENCY",
          "totalAcresICMS CURRENCY", "totalAcresISSQN CURRENCY", "totalSubstTributariaICMS CURRENCY",
          "totalIsencaoICMS CURRENCY", "totalNaoIncidenciaICMS CURRENCY", "totalSubstTributariaISSQN CURRENCY",
          "totalIsencaoISSQN CURRENCY", "totalNaoIncidenciaISSQN CURRENCY", "totalCancNF CURRENCY",
          "totalAcresNF CURRENCY", "totalDescNF CURRENCY", "indNCN INTEGER", "tempoEmitindoFiscal DATETIME",
          "tempoOperacional DATETIME", "mfdNumSerie TEXT(20)", "mfdRestante INTEGER"},
         {}},
        {"OperacoesNF", {"IdRegOperacaoNF INTEGER PRIMARY KEY", "Tipo TEXT(2)", "Descricao TEXT(20)"}, {}},
        {"OperNFPorDocumento", {"contCOODoc INTEGER", "IdTipo INTEGER", "ContCON INTEGER", "Valor CURRENCY"},
         {"contCOODoc"}},
        {"TiposRelGerenciais", {"IdRegRelGerencial INTEGER PRIMARY KEY", "Tipo TEXT(2)", "Nome TEXT(20)"}, {}},
        {"RGPorReducao", {"contCOOReducao INTEGER", "IdTipo INTEGER", "ContCer INTEGER"}, {"contCOOReducao"}},
        {"MeiosPgto", {"IdRegMeioPgto INTEGER PRIMARY KEY", "Tipo TEXT(2)", "Descricao TEXT(20)", "TEF YESNO"}, {}},
        {"PgtosPorDocumento", {"contCOODoc INTEGER", "IdTipo INTEGER", "valor CURRENCY"}, {"contCOODoc"}},
        {"RelatoriosGerenciais",
         {"contCOO INTEGER PRIMARY KEY", "contGNF INTEGER", "contGRG INTEGER", "contCer INTEGER",
          "textoRelatorio LONGTEXT"},
         {}},
        {"DebitoCredito",
         {"contCOO INTEGER PRIMARY KEY", "contGNF INTEGER", "contCDC INTEGER", "CNPJ_CPFConsumidor TEXT(20)",
          "Nome TEXT(40)", "Endereco TEXT(80)", "FormaPgto INTEGER", "NumeroParcelas SMALLINT",
          "ValorCompra CURRENCY", "ValorPgto CURRENCY", "contCOOVinculado INTEGER", "TextoAdministradora LONGTEXT"},
         {}},
        {"LeiturasMemoriaFiscal",
         {"contCOO INTEGER PRIMARY KEY", "contGNF INTEGER", "contCRZ INTEGER", "contCRO INTEGER", "contCFD INTEGER",
          "RedZRestantes INTEGER", "VersaoSBInicial TEXT(10)", "CodificacaoGT TEXT(10)", "dataProgGt DATETIME"},
         {}},
        {"ComprovantesNF",
         {"contCOO INTEGER PRIMARY KEY", "contGNF INTEGER", "Cancelado YESNO", "CNPJ_CPFConsumidor TEXT(20)",
          "Nome TEXT(40)", "Endereco TEXT(80)", "SubTotal CURRENCY", "ValorAcrescimo CURRENCY",
          "ValorDesconto CURRENCY", "Total CURRENCY", "Troco CURRENCY", "TextoSuplementar LONGTEXT"},
         {}},
        {"CF_BP_CanceladosAPosteriori",
         {"contCOO INTEGER PRIMARY KEY", "contCCF INTEGER", "contCFC INTEGER", "TotalOperacao CURRENCY",
          "DescICMSCanc CURRENCY", "DescISSQNCanc CURRENCY", "CDCsCancelados SMALLINT"},
         {}},
        {"Estornos",
         {"contCOO INTEGER PRIMARY KEY", "contGNF INTEGER", "TipoOrigem INTEGER", "TipoDestino INTEGER",
          "Valor CURRENCY"},
         {}},
        {"ReinicioPorLeitMF", {"contCOOLeitMF INTEGER", "contCRO INTEGER", "DataHora DATETIME", "ErroMemTrabalho YESNO"},
         {"contCOOLeitMF"}},
        {"ContribuintesPorLeitMF",
         {"contCOOLeitMF INTEGER", "contCRO INTEGER", "DataHoraProg DATETIME", "CNPJ TEXT(20)",
          "InscEstadual TEXT(20)", "InscMunicipal TEXT(20)", "TipoImpressora TEXT(1)", "UF TEXT(2)",
          "ValorGT CURRENCY"},
         {"contCOOLeitMF"}},
        {"ImpressaoMFDPorLeitMF",
         {"contCOOLeitMF INTEGER", "DataHora DATETIME", "contCOOi INTEGER", "contCOOf INTEGER"},
         {"contCOOLeitMF"}},
        {"ReducoesPorLeitMF",
         {"IDReducaoZ INTEGER PRIMARY KEY", "contCOOLeitMF INTEGER", "OrdemContribuinte SMALLINT", "contCRZ INTEGER",
          "contCOORedZ INTEGER", "DataHora DATETIME", "VendaBruta CURRENCY", "DescICMS CURRENCY",
          "DescISSQN CURRENCY", "CancICMS CURRENCY", "CancISSQN CURRENCY", "OperacoesNF CURRENCY"},
         {"contCOOLeitMF"}},
        {"ResumoMensalRedZ",
         {"IDResumoMensal INTEGER PRIMARY KEY", "contCOOLeitMF INTEGER", "OrdemContribuinte SMALLINT",
          "Mes SMALLINT", "Ano SMALLINT", "VendaBruta CURRENCY", "DescICMS CURRENCY", "DescISSQN CURRENCY",
          "CancICMS CURRENCY", "CancISSQN CURRENCY", "OperacoesNF CURRENCY"},
         {"contCOOLeitMF"}},
        {"ResumoGeralRedZ",
         {"IDResumoGeral INTEGER PRIMARY KEY", "contCOOLeitMF INTEGER", "OrdemContribuinte SMALLINT",
          "VendaBruta CURRENCY", "DescICMS CURRENCY", "DescISSQN CURRENCY", "CancICMS CURRENCY",
          "CancISSQN CURRENCY", "OperacoesNF CURRENCY"},
         {"contCOOLeitMF"}},
        {"VersoesSBPorLeitMF", {"contCOOLeitMF INTEGER", "VersaoSB TEXT(10)", "DataHora DATETIME"}, {"contCOOLeitMF"}},
        {"NSMFDsPorLeitMF", {"contCOOLeitMF INTEGER", "mfdNumSerie TEXT(20)", "DataHora DATETIME"}, {"contCOOLeitMF"}},
        {"TotalizacaoAliquotas",
         {"CodTotalizador INTEGER", "TipoTotal TEXT(1)", "Aliquota TEXT(7)", "ValorTotal CURRENCY"},
         {"CodTotalizador"}},
    };
    return tables;
}

std::string SchemaSql() {
    std::string script;
    for (const DatabaseTable& t : DatabaseTables()) {
        std::string columns;
        for (const char* column : t.columns) columns += (columns.empty() ? "" : ", ") + std::string(column);
        script += std::string("CREATE TABLE [") + t.name + "] (" + columns + ");\n";
        for (const char* column : t.indexed)
            script += std::string("CREATE INDEX [") + t.name + "_" + column + "] ON [" + t.name + "] ([" + column +
                      "]);\n";
    }
    return script;
}

struct ReportDatabase::Writer {
    sqlite3* db = nullptr;
    bool failed = false;
    std::map<std::string, std::unique_ptr<Insert>> inserts;
    std::map<std::string, int> payments, operations, reports;
    int userNumber = 1;
    std::string serial, software;
    long long grandTotal = 0;  // before the first reduction these documents know

    Insert& Into(const char* table) {
        auto& insert = inserts[table];
        if (!insert)
            for (const DatabaseTable& t : DatabaseTables())
                if (std::string(t.name) == table) insert = std::make_unique<Insert>(db, t);
        return *insert;
    }
    void Run(Insert& insert) { failed = !insert.Run() || failed; }
    int Id(const std::map<std::string, int>& table, const std::string& name) const {
        const auto found = table.find(name);
        return found == table.end() ? 0 : found->second;
    }

    void Add(const History& h, const fiscal::Document& d, const History& memory);
    void Coupon(const fiscal::Document& d);
    void Payments(const fiscal::Document& d);
    void Reading(const History& h, const fiscal::Document& d);
    void MemoryReading(const History& h, const fiscal::Document& d, const History& memory);
    void Voucher(const History& h, const fiscal::Document& d);
    void NonFiscal(const History& h, const fiscal::Document& d);
    void Cancellation(const History& h, const fiscal::Document& d);
    void Summaries(const fiscal::Document& d, const std::vector<const fiscal::ZReduction*>& reductions,
                   const History& memory);
};

namespace {

const Document* Find(const History& h, int coo) {
    for (const Document& d : h.documents)
        if (d.coo == coo) return &d;
    return nullptr;
}

const fiscal::ZReduction* ReductionOf(const History& h, const Document& d) {
    for (const fiscal::ZReduction& z : h.reductions)
        if (z.coo == d.coo) return &z;
    return nullptr;
}

// The counters as they stood when a document began.
struct Standing {
    int crz = 0, cro = 1, gnf = 0, ccf = 0, cfc = 0, nfc = 0, grg = 0, cdc = 0, cfd = 0;
};

Standing StandingAt(const History& h, const Document& at) {
    Standing s;
    const std::string when = Moment(at.date, at.time);
    for (const Document& d : h.documents) {
        if (d.coo >= at.coo) continue;
        s.gnf = std::max(s.gnf, d.gnf);
        s.ccf = std::max(s.ccf, d.ccf);
        s.cfc = std::max(s.cfc, d.cfc);
        s.nfc = std::max(s.nfc, d.nfc);
        s.grg = std::max(s.grg, d.grg);
        s.cdc = std::max(s.cdc, d.cdc);
    }
    for (const fiscal::ZReduction& z : h.reductions)
        if (z.coo < at.coo) s.crz = std::max(s.crz, z.crz);
    for (const fiscal::Restart& r : h.restarts)
        if (Moment(r.date, r.time) <= when) s.cro = std::max(s.cro, r.cro);
    for (const fiscal::TapePrint& p : h.tapePrints)
        if (Moment(p.date, p.time) <= when) s.cfd = std::max(s.cfd, p.cfd);
    return s;
}

}  // namespace

void ReportDatabase::Writer::Payments(const fiscal::Document& d) {
    for (const fiscal::Payment& p : d.payments) {
        Run(Into("PgtosPorDocumento") << d.coo << Id(payments, p.name) << Money{p.amount - p.reversed});
    }
}

void ReportDatabase::Writer::Coupon(const fiscal::Document& d) {
    const bool subtotal = d.discount != 0 || d.surcharge != 0;
    Insert& coupon = Into("CuponsFiscais") << d.coo << d.ccf << d.cancelled << d.consumerId << d.consumerName
                                           << d.consumerAddress;
    if (subtotal)
        coupon << Money{d.Subtotal()};
    else
        coupon << Nothing{};
    Run(coupon << Money{d.surcharge} << Money{d.discount} << Money{d.Total()} << Money{d.Change()} << Lines(d.lines));
    int number = 0;
    for (const fiscal::Item& item : d.items) {
        const bool later = item.subtotalSurcharge > 0 || item.subtotalDiscount > 0;
        Insert& row = Into("ItensPorCupom") << Nothing{} << d.coo << ++number << At(d.date, d.time) << item.code
                                            << item.description;
        row << static_cast<double>(item.quantity) / 1000 << item.unit << Money{item.unitPrice} << Money{item.Gross()} << Money{item.surcharge}
            << Money{item.discount} << (item.cancelledQuantity > 0);
        row << (item.subtotalSurcharge > 0 ? "A" : later ? "D" : "");
        Run(row << Money{item.subtotalSurcharge > 0 ? item.subtotalSurcharge : item.subtotalDiscount} << item.tax);
    }
    Payments(d);
}

void ReportDatabase::Writer::Reading(const History& h, const fiscal::Document& d) {
    const fiscal::ZReduction* z = d.kind == DocKind::ReducaoZ ? ReductionOf(h, d) : nullptr;
    const fiscal::DayTotals t = fiscal::TotalsOfDay(h, d.crz, z ? 0x7FFFFFFF : d.coo);
    Standing s = StandingAt(h, d);
    if (z) {
        s = {z->crz, z->cro, z->gnf, z->ccf, z->cfc, z->nfc, z->grg, z->cdc, z->cfd};
    }
    long long gt = grandTotal;
    for (const fiscal::ZReduction& r : h.reductions)
        if (r.coo < d.coo) gt = r.grandTotal;
    if (!z) gt += t.gross;
    if (z) gt = z->grandTotal;
    // What the day's non-fiscal vouchers cancelled, added and took off before this reading.
    long long cancNf = 0, acresNf = 0, descNf = 0;
    int firstStart = -1;
    long long emitting = 0;
    for (const Document& o : h.documents) {
        if (o.crz != d.crz || o.coo >= d.coo) continue;
        if (firstStart < 0) firstStart = Seconds(o.time);
        if (o.kind == DocKind::NaoFiscal) {
            if (o.cancelled) cancNf += o.Total();
            acresNf += o.surcharge;
            descNf += o.discount;
            for (const fiscal::Item& item : o.items) descNf += item.discount;
        }
        if (o.kind == DocKind::CupomFiscal || o.kind == DocKind::CupomCancelamento)
            emitting += std::max(0, Seconds(o.endTime) - Seconds(o.time));
    }
    const long long operating = firstStart < 0 ? 0 : std::max(0, Seconds(d.time) - firstStart);
    const auto total = [&t](bool (*wanted)(const std::string&)) { return Money{TotalOf(t.byTotalizer, wanted)}; };
    Insert& row = Into("LeiturasX_ReducoesZ") << d.coo << s.crz << s.cro << s.gnf << s.cdc << s.nfc << s.grg << s.ccf
                                              << s.cfc << s.cfd;
    row << Money{gt} << Money{t.gross} << total(Is<kCancIcms>) << total(Is<kDescIcms>) << Money{t.iss}
        << total(Is<kCancIss>) << total(Is<kDescIss>) << Money{t.gross - t.cancelled - t.discounts}
        << total(Is<kAcresIcms>) << total(Is<kAcresIss>) << total(SubstIcms) << total(IsentoIcms)
        << total(NaoIncideIcms) << total(SubstIss) << total(IsentoIss) << total(NaoIncideIss);
    Run(row << Money{cancNf} << Money{acresNf} << Money{descNf} << 0 << Elapsed(emitting) << Elapsed(operating)
            << (h.mfdDevices.empty() ? std::string() : h.mfdDevices.back().value)
            << static_cast<int>(fiscal::kMaxReductions) - s.crz);
    for (const fiscal::ZTotal& op : t.nonFiscalByName) {
        int con = 0;
        for (const Document& o : h.documents)
            if (o.crz == d.crz && o.coo < d.coo && o.kind == DocKind::NaoFiscal && !o.cancelled)
                for (const fiscal::Item& item : o.items) con += item.description == op.code;
        Run(Into("OperNFPorDocumento") << d.coo << Id(operations, op.code) << con << Money{op.amount});
    }
    std::map<std::string, int> reportCounts;
    for (const Document& o : h.documents)
        if (o.crz == d.crz && o.coo < d.coo && o.kind == DocKind::Gerencial) ++reportCounts[o.title];
    for (const auto& [name, count] : reportCounts)
        Run(Into("RGPorReducao") << d.coo << Id(reports, name) << count);
    for (const fiscal::ZTotal& p : t.payments)
        if (payments.count(p.code)) Run(Into("PgtosPorDocumento") << d.coo << Id(payments, p.code) << Money{p.amount});
}

void ReportDatabase::Writer::Summaries(const fiscal::Document& d,
                                       const std::vector<const fiscal::ZReduction*>& reductions,
                                       const History& memory) {
    struct Sums {
        long long gross = 0, descIcms = 0, descIss = 0, cancIcms = 0, cancIss = 0, nonFiscal = 0;
        std::map<std::string, long long> rates;
    };
    const auto add = [](Sums& s, const fiscal::ZReduction& z) {
        s.gross += z.grossSales;
        s.descIcms += TotalOf(z.totals, Is<kDescIcms>);
        s.descIss += TotalOf(z.totals, Is<kDescIss>);
        s.cancIcms += TotalOf(z.totals, Is<kCancIcms>);
        s.cancIss += TotalOf(z.totals, Is<kCancIss>);
        s.nonFiscal += TotalOf(z.nonFiscalTotals, Always);
        for (const fiscal::ZTotal& total : z.totals)
            if (fiscal::IsTaxTotalizer(total.code)) s.rates[total.code] += total.amount;
    };
    const auto money = [](Insert& row, const Sums& s) -> Insert& {
        return row << Money{s.gross} << Money{s.descIcms} << Money{s.descIss} << Money{s.cancIcms}
                   << Money{s.cancIss} << Money{s.nonFiscal};
    };
    const auto rates = [this](long long key, const char* kind, const Sums& s) {
        for (const auto& [code, amount] : s.rates)
            Run(Into("TotalizacaoAliquotas") << key << kind << code << Money{amount});
    };
    // The user a reduction belongs to: the last one recorded before it.
    const auto userOf = [&memory](const fiscal::ZReduction& z) {
        int user = 1;
        for (const fiscal::UserRecord& u : memory.users)
            if (Moment(u.date, u.time) <= Moment(z.date, z.time)) user = u.number;
        return user;
    };
    std::map<std::pair<int, std::string>, Sums> monthly;  // (user, AAAAMM)
    std::map<int, Sums> general;
    for (const fiscal::ZReduction* z : reductions) {
        Sums one;
        add(one, *z);
        Insert& row = Into("ReducoesPorLeitMF") << Nothing{} << d.coo << userOf(*z) << z->crz << z->coo
                                                << At(z->date, z->time);
        Run(money(row, one));
        rates(Into("ReducoesPorLeitMF").Key(), "Z", one);
        const std::string month = simcommon::DateKey(z->movementDate).substr(0, 6);
        add(monthly[{userOf(*z), month}], *z);
        add(general[userOf(*z)], *z);
    }
    for (const auto& [key, sums] : monthly) {
        Insert& row = Into("ResumoMensalRedZ") << Nothing{} << d.coo << key.first << std::stoi(key.second.substr(4))
                                               << std::stoi(key.second.substr(0, 4));
        Run(money(row, sums));
        rates(Into("ResumoMensalRedZ").Key(), "M", sums);
    }
    for (const auto& [user, sums] : general) {
        Insert& row = Into("ResumoGeralRedZ") << Nothing{} << d.coo << user;
        Run(money(row, sums));
        rates(Into("ResumoGeralRedZ").Key(), "G", sums);
    }
}

void ReportDatabase::Writer::MemoryReading(const History& h, const fiscal::Document& d, const History& memory) {
    const Standing s = StandingAt(h, d);
    const std::string when = Moment(d.date, d.time);
    const auto before = [&when](const std::string& date, const std::string& time) {
        return Moment(date, time) <= when;
    };
    const fiscal::Dated* coding = nullptr;
    for (const fiscal::Dated& c : memory.gtCodings)
        if (before(c.date, c.time)) coding = &c;
    Run(Into("LeiturasMemoriaFiscal")
        << d.coo << d.gnf << s.crz << s.cro << s.cfd << static_cast<int>(fiscal::kMaxReductions) - s.crz
        << (memory.swVersions.empty() ? std::string() : memory.swVersions.front().value)
        << (coding ? coding->value : std::string()) << (coding ? At(coding->date, coding->time) : MomentValue{}));
    for (const fiscal::Restart& r : memory.restarts)
        if (before(r.date, r.time))
            Run(Into("ReinicioPorLeitMF") << d.coo << r.cro << At(r.date, r.time) << r.workMemoryLost);
    for (const fiscal::UserRecord& u : memory.users)
        if (before(u.date, u.time))
            Run(Into("ContribuintesPorLeitMF") << d.coo << u.cro << At(u.date, u.time) << u.cnpj << u.ie << u.im
                                               << "C" << u.uf << Money{u.grandTotal});
    for (const fiscal::TapePrint& p : memory.tapePrints)
        if (before(p.date, p.time))
            Run(Into("ImpressaoMFDPorLeitMF") << d.coo << At(p.date, p.time) << p.cooFirst << p.cooLast);
    for (const fiscal::Dated& v : memory.swVersions)
        if (before(v.date, v.time)) Run(Into("VersoesSBPorLeitMF") << d.coo << v.value << At(v.date, v.time));
    for (const fiscal::Dated& m : memory.mfdDevices)
        if (before(m.date, m.time)) Run(Into("NSMFDsPorLeitMF") << d.coo << m.value << At(m.date, m.time));
    std::vector<const fiscal::ZReduction*> reductions;
    for (const fiscal::ZReduction& z : memory.reductions)
        if (before(z.date, z.time)) reductions.push_back(&z);
    Summaries(d, reductions, memory);
}

void ReportDatabase::Writer::Voucher(const History& h, const fiscal::Document& d) {
    const Document* coupon = Find(h, d.refCoo);
    int installments = 0;
    if (coupon)
        for (const fiscal::Payment& p : coupon->payments)
            if (p.name == d.title) installments = p.installments;
    Run(Into("DebitoCredito") << d.coo << d.gnf << d.cdc << (coupon ? coupon->consumerId : std::string())
                              << (coupon ? coupon->consumerName : std::string())
                              << (coupon ? coupon->consumerAddress : std::string()) << Id(payments, d.title)
                              << installments << Money{coupon ? coupon->Total() : 0} << Money{d.amount} << d.refCoo
                              << Lines(d.lines));
}

void ReportDatabase::Writer::NonFiscal(const History& h, const fiscal::Document& d) {
    // A voucher's cancellation shows the voucher it cancels.
    const Document* voucher = d.kind == DocKind::NaoFiscalCancel ? Find(h, d.refCoo) : &d;
    const Document& v = voucher ? *voucher : d;
    const bool subtotal = v.discount != 0 || v.surcharge != 0;
    Insert& row = Into("ComprovantesNF") << d.coo << d.gnf << (v.cancelled || d.kind == DocKind::NaoFiscalCancel)
                                         << v.consumerId << v.consumerName << v.consumerAddress;
    if (subtotal)
        row << Money{v.Subtotal()};
    else
        row << Nothing{};
    Run(row << Money{v.surcharge} << Money{v.discount} << Money{v.Total()} << Money{v.Change()} << Lines(v.lines));
    if (v.items.empty())
        Run(Into("OperNFPorDocumento") << d.coo << Id(operations, v.title) << v.con << Money{v.amount});
    for (const fiscal::Item& item : v.items)
        Run(Into("OperNFPorDocumento") << d.coo << Id(operations, item.description) << item.con
                                       << Money{item.Value()});
    Payments(v);
}

void ReportDatabase::Writer::Cancellation(const History& h, const fiscal::Document& d) {
    const Document* coupon = Find(h, d.refCoo);
    long long descIcms = 0, descIss = 0;
    int vouchers = 0;
    if (coupon) {
        for (const fiscal::Item& item : coupon->items)
            (fiscal::IsIss(item.tax) ? descIss : descIcms) += item.discount + item.subtotalDiscount;
        for (const Document& o : h.documents) vouchers += o.kind == DocKind::Ccd && o.refCoo == coupon->coo;
    }
    Run(Into("CF_BP_CanceladosAPosteriori") << d.coo << d.ccf << d.cfc << Money{coupon ? coupon->Total() : d.amount}
                                            << Money{descIcms} << Money{descIss} << vouchers);
}

void ReportDatabase::Writer::Add(const History& h, const fiscal::Document& d, const History& memory) {
    const int code = DocumentCode(d.kind);
    long long gt = grandTotal;
    for (const fiscal::ZReduction& z : h.reductions)
        if (z.coo <= d.coo) gt = z.grandTotal;
    Run(Into("Documentos") << d.coo << At(d.date, d.time) << At(d.date, d.endTime.empty() ? d.time : d.endTime)
                           << (d.summerTime ? 'V' : 'N') + 0 << code << serial << 1 << userNumber << 1 << software
                           << simcommon::Money(gt));
    switch (d.kind) {
        case DocKind::CupomFiscal:
            return Coupon(d);
        case DocKind::ReducaoZ:
        case DocKind::LeituraX:
        case DocKind::IntervencaoEntrada:
        case DocKind::IntervencaoSaida:
            return Reading(h, d);
        case DocKind::LeituraMf:
            return MemoryReading(h, d, memory);
        case DocKind::CupomCancelamento:
            return Cancellation(h, d);
        case DocKind::EstornoPagamento:
            Run(Into("Estornos") << d.coo << d.gnf << Id(payments, d.title) << Id(payments, d.target)
                                 << Money{d.amount});
            return;
        case DocKind::Gerencial:
            Run(Into("RelatoriosGerenciais") << d.coo << d.gnf << d.grg << d.cer << Lines(d.lines));
            return;
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            return Voucher(h, d);
        case DocKind::NaoFiscal:
        case DocKind::NaoFiscalCancel:
            return NonFiscal(h, d);
    }
}

ReportDatabase::ReportDatabase() = default;

bool ReportDatabase::Create(const std::string& path, std::string& error) { return Create(Wide(path, CP_ACP), error); }

bool ReportDatabase::Create(const std::wstring& path, std::string& error) {
    ::DeleteFileW(path.c_str());
    writer_ = std::make_unique<Writer>();
    // SQLite takes its file names in UTF-8, whatever the system's code page.
    if (sqlite3_open_v2(Utf8Of(path).c_str(), &writer_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = writer_->db ? sqlite3_errmsg(writer_->db) : "sem memória";
        return false;
    }
    const std::string script = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;" + SchemaSql();
    char* message = nullptr;
    if (sqlite3_exec(writer_->db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "CREATE TABLE";
        sqlite3_free(message);
        return false;
    }
    return true;
}

ReportDatabase::~ReportDatabase() {
    if (!writer_) return;
    writer_->inserts.clear();
    sqlite3_close(writer_->db);
}

void ReportDatabase::Identity(const quorsim::Identity& identity, const History& history) {
    Writer& w = *writer_;
    w.userNumber = identity.userNumber;
    w.serial = identity.serial;
    w.software = identity.swVersion;
    w.grandTotal = history.users.empty() ? 0 : history.users.back().grandTotal;
    w.Run(w.Into("IdentidadeECF") << identity.serial << identity.brand << identity.model << identity.kind);
    const std::string kind = identity.printerKind >= 5 ? "B" : "C";
    const auto coding = [&history](int user) {
        std::string value;
        for (const fiscal::Dated& c : history.gtCodings)
            if (c.user == user) value = c.value;
        return value;
    };
    if (history.users.empty())
        w.Run(w.Into("Contribuintes") << identity.userNumber << identity.cnpj << identity.ie << identity.im
                                      << coding(identity.userNumber) << kind << "");
    for (const fiscal::UserRecord& u : history.users)
        w.Run(w.Into("Contribuintes") << u.number << u.cnpj << u.ie << u.im << coding(u.number) << kind << u.uf);
    w.Run(w.Into("Cliches") << 1
                            << identity.userName + "\r\n" + identity.userAddress + "\r\nCNPJ:" + identity.cnpj +
                                   "\r\nIE:" + identity.ie + " IM:" + identity.im);
    const auto number = [](const std::string& text) { return simcommon::ParseInt(text).value_or(0); };
    w.Run(w.Into("SeqLojaECF") << 1 << number(identity.ecfNumber) << number(identity.storeNumber));
    for (size_t i = 0; i < history.payments.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        w.payments[history.payments[i].name] = id;
        w.Run(w.Into("MeiosPgto") << id << simcommon::Digits(id, 2) << history.payments[i].name
                                  << history.payments[i].flag);
    }
    for (size_t i = 0; i < history.nonFiscal.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        w.operations[history.nonFiscal[i]] = id;
        w.Run(w.Into("OperacoesNF") << id << simcommon::Digits(id, 2) << history.nonFiscal[i]);
    }
    for (size_t i = 0; i < history.reports.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        w.reports[history.reports[i]] = id;
        w.Run(w.Into("TiposRelGerenciais") << id << simcommon::Digits(id, 2) << history.reports[i]);
    }
}

void ReportDatabase::Documents(const History& history, const std::vector<const fiscal::Document*>& documents,
                               const History& memory) {
    for (const fiscal::Document* d : documents) writer_->Add(history, *d, memory);
}

bool ReportDatabase::Finish(std::string& error) {
    Writer& w = *writer_;
    w.inserts.clear();
    char* message = nullptr;
    const bool committed = sqlite3_exec(w.db, "COMMIT;", nullptr, nullptr, &message) == SQLITE_OK;
    if (!committed) error = message ? message : "COMMIT";
    sqlite3_free(message);
    const bool written = committed && !w.failed;
    if (committed && w.failed) error = "um registro não pôde ser gravado";
    const bool closed = sqlite3_close(w.db) == SQLITE_OK;
    if (written && !closed) error = "o arquivo não pôde ser fechado";
    writer_.reset();
    return written && closed;
}

bool WriteReportDatabase(const std::wstring& path, const quorsim::Identity& identity, const History& history,
                         const fiscal::Selection& selection, const History& memory, std::string& error) {
    ReportDatabase database;
    if (!database.Create(path, error)) return false;
    database.Identity(identity, history);
    database.Documents(history, selection.documents, memory);
    return database.Finish(error);
}

std::optional<std::string> DatabaseFile(const Image& image, const fiscal::Selection& selection,
                                        const History& memory) {
    // SQLite writes files: the database is made in a temporary one and read
    // back. Its name stays in UTF-16 until SQLite gets it, so that a temporary
    // folder of any name (C:\tmp\João) holds it.
    wchar_t folder[MAX_PATH + 1] = {}, file[MAX_PATH] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || !::GetTempFileNameW(folder, L"qdb", 0, file)) return std::nullopt;
    std::string error, bytes;
    const bool made = WriteReportDatabase(file, image.identity, image.history, selection, memory, error) &&
                      ReadWhole(file, bytes) && !bytes.empty();
    ::DeleteFileW(file);
    if (!made) return std::nullopt;
    return bytes;
}

}  // namespace quorsim
