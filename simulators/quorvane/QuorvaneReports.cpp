#include "QuorvaneReports.h"

#include <pugixml.hpp>

#include <cstdio>
#include <utility>
#include <vector>

#include "SimText.h"

namespace quorsim {

using fiscal::DocKind;
using simcommon::Digits;
using simcommon::Money;
using simcommon::SlashDate;

namespace {

// The columns of a line, as on the printer's paper.
constexpr size_t kWidth = 48;

std::string Time(const std::string& hhmmss) {
    return hhmmss.size() == 6 ? simcommon::ColonTime(hhmmss) : hhmmss;
}

std::string Date(const std::string& ddmmaaaa) {
    return ddmmaaaa.size() == 8 ? SlashDate(ddmmaaaa) : ddmmaaaa;
}

// AAAAMMDD (a range's bound) as "dd/mm/aaaa".
std::string DateOfKey(long long key) {
    const std::string text = Digits(key, 8);
    return text.substr(6, 2) + "/" + text.substr(4, 2) + "/" + text.substr(0, 4);
}

const char* KindName(DocKind kind) {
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
            return "COMPROVANTE DE CRÉDITO OU DÉBITO";
        case DocKind::EstornoCcd:
            return "ESTORNO DE COMPROVANTE DE CRÉDITO OU DÉBITO";
        case DocKind::NaoFiscal:
            return "COMPROVANTE NÃO FISCAL";
        case DocKind::NaoFiscalCancel:
            return "CANCELAMENTO DE COMPROVANTE NÃO FISCAL";
        case DocKind::CupomCancelamento:
            return "CANCELAMENTO DE CUPOM FISCAL";
        case DocKind::EstornoPagamento:
            return "ESTORNO DE MEIO DE PAGAMENTO";
        case DocKind::IntervencaoEntrada:
            return "INTERVENÇÃO TÉCNICA - ENTRADA";
        case DocKind::IntervencaoSaida:
            return "INTERVENÇÃO TÉCNICA - SAÍDA";
    }
    return "DOCUMENTO";
}

// A label and its value at the right margin.
std::string Columns(const std::string& label, const std::string& value) {
    const size_t used = label.size() + value.size();
    return label + std::string(used < kWidth ? kWidth - used : 1, ' ') + value;
}

// A report as lines, before it becomes text or RTF.
struct Line {
    enum Style { Title, Heading, Plain, Rule } style;
    std::string text;
};

class Page {
public:
    void Title(const std::string& text) { lines_.push_back({Line::Title, text}); }
    void Heading(const std::string& text) { lines_.push_back({Line::Heading, text}); }
    void Plain(const std::string& text) { lines_.push_back({Line::Plain, text}); }
    void Rule() { lines_.push_back({Line::Rule, std::string(kWidth, '-')}); }

    std::string Format(PageFormat format) const { return format == PageFormat::Rtf ? Rtf() : Text(); }

private:
    std::string Text() const {
        std::string text;
        for (const Line& line : lines_) text += simcommon::Field(line.text, line.text.size()) + "\r\n";
        return text;
    }

    // Courier New of 10 points, titles in bold; what RTF reserves escaped and
    // the letters past ASCII as their Windows-1252 codes.
    std::string Rtf() const {
        std::string rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n"
            "\\viewkind4\\uc1\\pard\\f0\\fs20\r\n";
        for (const Line& line : lines_) {
            const bool bold = line.style == Line::Title || line.style == Line::Heading;
            if (bold) rtf += line.style == Line::Title ? "\\b\\fs24 " : "\\b ";
            rtf += Escaped(line.text);
            if (bold) rtf += line.style == Line::Title ? "\\b0\\fs20" : "\\b0";
            rtf += "\\par\r\n";
        }
        return rtf + "}\r\n";
    }

    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += c;
            } else if (byte >= 0x80) {
                char code[8];
                std::snprintf(code, sizeof(code), "\\'%02x", byte);
                out += code;
            } else {
                out += byte < 0x20 ? ' ' : c;
            }
        }
        return out;
    }

    std::vector<Line> lines_;
};

// The printer and what the report covers.
void Header(Page& page, const std::string& title, const ReportScope& scope) {
    const Identity& id = scope.image.identity;
    page.Title(title);
    page.Plain(id.userName);
    page.Plain(id.userAddress);
    page.Plain("CNPJ: " + id.cnpj + "  IE: " + id.ie + "  IM: " + id.im);
    page.Plain(id.brand + " " + id.model + "  " + id.kind);
    page.Plain("N. SÉRIE: " + id.serial + (id.mf.empty() ? std::string() : "  MF ADICIONAL: " + id.mf));
    page.Plain("ECF: " + id.ecfNumber + "  LOJA: " + id.storeNumber + "  USUÁRIO: " + Digits(id.userNumber, 2));
    page.Plain(std::string("MEMÓRIA: ") + MemoryName(scope.image.memory));
    page.Plain("PERÍODO: " + scope.range);
    if (scope.signatureChecked) page.Plain("ASSINATURA DIGITAL: VÁLIDA");
    page.Rule();
}

// The counters a document took, those it has.
std::string DocumentCounters(const fiscal::Document& doc) {
    const std::pair<const char*, int> counters[] = {{"CCF", doc.ccf}, {"GNF", doc.gnf}, {"GRG", doc.grg},
                                                    {"CDC", doc.cdc}, {"CER", doc.cer}, {"CRZ", doc.crz}};
    std::string text;
    for (const auto& [name, value] : counters)
        if (value > 0) text += std::string(text.empty() ? "" : "  ") + name + ": " + Digits(value, 6);
    return text;
}

void Items(Page& page, const fiscal::Document& doc) {
    int number = 0;
    for (const fiscal::Item& item : doc.items) {
        page.Plain(Digits(++number, 3) + " " + item.code + " " + item.description);
        page.Plain(Columns("    " + simcommon::Quantity(item.quantity) + " " + item.unit + " X " +
                               Money(item.unitPrice) + "  " + item.tax,
                           Money(item.Gross())));
        if (item.discount > 0) page.Plain(Columns("    DESCONTO ITEM", "-" + Money(item.discount)));
        if (item.surcharge > 0) page.Plain(Columns("    ACRÉSCIMO ITEM", "+" + Money(item.surcharge)));
        if (item.Cancelled())
            page.Plain(Columns("    ITEM CANCELADO", "-" + Money(item.Gross())));
        else if (item.cancelledQuantity > 0)
            page.Plain(Columns("    CANCELADO " + simcommon::Quantity(item.cancelledQuantity) + " " + item.unit,
                               "-" + Money(item.CancelledValue())));
    }
}

void DocumentLines(Page& page, const fiscal::Document& doc) {
    page.Heading("COO: " + Digits(doc.coo, 6) + "  " + KindName(doc.kind));
    page.Plain("DATA: " + Date(doc.date) + "  HORA: " + Time(doc.time));
    if (const std::string counters = DocumentCounters(doc); !counters.empty()) page.Plain(counters);
    if (!doc.title.empty())
        page.Plain(doc.target.empty() ? doc.title : doc.title + " > " + doc.target);
    if (doc.refCoo > 0) page.Plain("COO DE REFERÊNCIA: " + Digits(doc.refCoo, 6));
    if (!doc.consumerId.empty() || !doc.consumerName.empty())
        page.Plain("CONSUMIDOR: " + doc.consumerId + " " + doc.consumerName);
    Items(page, doc);
    if (!doc.items.empty()) {
        if (doc.discount > 0) page.Plain(Columns("DESCONTO SUBTOTAL", "-" + Money(doc.discount)));
        if (doc.surcharge > 0) page.Plain(Columns("ACRÉSCIMO SUBTOTAL", "+" + Money(doc.surcharge)));
        page.Plain(Columns("TOTAL R$", Money(doc.Total())));
    } else if (doc.amount != 0) {
        page.Plain(Columns("VALOR R$", Money(doc.amount)));
    }
    for (const fiscal::Payment& payment : doc.payments) page.Plain(Columns(payment.name, Money(payment.amount)));
    if (doc.Change() > 0) page.Plain(Columns("TROCO", Money(doc.Change())));
    for (const std::string& line : doc.lines) page.Plain("  " + line);
    if (doc.cancelled) page.Plain("*** CANCELADO ***");
}

void Reduction(Page& page, const fiscal::ZReduction& z, bool totals) {
    page.Heading("CRZ: " + Digits(z.crz, 6) + "  MOVIMENTO: " + Date(z.movementDate));
    page.Plain("COO: " + Digits(z.coo, 6) + "  CRO: " + Digits(z.cro, 6) + "  EMITIDA: " + Date(z.date) + " " +
               Time(z.time));
    page.Plain(Columns("VENDA BRUTA DIÁRIA", Money(z.grossSales)));
    page.Plain(Columns("GRANDE TOTAL", Money(z.grandTotal)));
    if (!totals) return;
    for (const fiscal::ZTotal& total : z.totals) page.Plain(Columns("  " + total.code, Money(total.amount)));
    for (const fiscal::ZTotal& total : z.nonFiscalTotals) page.Plain(Columns("  " + total.code, Money(total.amount)));
    for (const fiscal::ZTotal& total : z.paymentTotals) page.Plain(Columns("  " + total.code, Money(total.amount)));
}

// A list of the fiscal memory's, under its heading, when it has entries.
template <class T, class F>
void List(Page& page, const char* heading, const std::vector<T>& entries, F line) {
    if (entries.empty()) return;
    page.Heading(heading);
    for (const T& entry : entries) page.Plain(line(entry));
}

// The totals of several reductions by totalizer, in the order they first appear.
std::vector<fiscal::ZTotal> PeriodTotals(const std::vector<const fiscal::ZReduction*>& reductions) {
    std::vector<fiscal::ZTotal> sums;
    for (const fiscal::ZReduction* z : reductions)
        for (const fiscal::ZTotal& total : z->totals) {
            auto found = sums.begin();
            while (found != sums.end() && found->code != total.code) ++found;
            if (found == sums.end())
                sums.push_back(total);
            else
                found->amount += total.amount;
        }
    return sums;
}

// Windows-1252 as pugixml keeps its texts (UTF-8): the Latin letters kept,
// what ISO-8859-1 has not ("€", the quotes) and control characters as blanks.
std::string Utf8(const std::string& text) {
    std::string out;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x80 && byte < 0xA0)) {
            out += ' ';
        } else if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

class XmlElement {
public:
    explicit XmlElement(pugi::xml_node node) : node_(node) {}
    XmlElement& Set(const char* name, const std::string& value) {
        node_.append_attribute(name).set_value(Utf8(value).c_str());
        return *this;
    }
    XmlElement& Set(const char* name, long long value) { return Set(name, std::to_string(value)); }
    XmlElement Child(const char* name) { return XmlElement(node_.append_child(name)); }

private:
    pugi::xml_node node_;
};

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string RangeText(const DownloadRange& range) {
    switch (range.kind) {
        case DownloadRange::All:
            break;
        case DownloadRange::Dates:
            return DateOfKey(range.first) + " A " + DateOfKey(range.last);
        case DownloadRange::Coo:
            return "COO " + Digits(range.first, 6) + " A " + Digits(range.last, 6) + " - USUÁRIO " +
                   Digits(range.user, 2);
        case DownloadRange::Crz:
            return "CRZ " + Digits(range.first, 6) + " A " + Digits(range.last, 6);
    }
    return "TOTAL";
}

std::string TapeReport(const ReportScope& scope, PageFormat format) {
    Page page;
    Header(page, "RELATÓRIO DA MEMÓRIA FITA DETALHE", scope);
    page.Heading("DOCUMENTOS: " + std::to_string(scope.selection.documents.size()));
    for (const fiscal::Document* doc : scope.selection.documents) {
        DocumentLines(page, *doc);
        page.Rule();
    }
    page.Heading("REDUÇÕES Z: " + std::to_string(scope.selection.reductions.size()));
    for (const fiscal::ZReduction* z : scope.selection.reductions) Reduction(page, *z, true);
    return page.Format(format);
}

std::string TapeReportXml(const ReportScope& scope) {
    const Identity& id = scope.image.identity;
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("ISO-8859-1");
    XmlElement report(xml.append_child("RelatorioMFD"));
    report.Child("ECF")
        .Set("Fabricante", id.brand)
        .Set("Modelo", id.model)
        .Set("Tipo", id.kind)
        .Set("NumeroSerie", id.serial)
        .Set("MFAdicional", id.mf)
        .Set("NumeroECF", id.ecfNumber)
        .Set("Loja", id.storeNumber)
        .Set("Usuario", id.userNumber)
        .Set("CNPJ", id.cnpj)
        .Set("IE", id.ie)
        .Set("IM", id.im)
        .Set("RazaoSocial", id.userName)
        .Set("Endereco", id.userAddress)
        .Set("Memoria", MemoryName(scope.image.memory));
    report.Child("Periodo").Set("Descricao", scope.range);
    XmlElement documents = report.Child("Documentos");
    documents.Set("Quantidade", static_cast<long long>(scope.selection.documents.size()));
    for (const fiscal::Document* doc : scope.selection.documents) {
        XmlElement element = documents.Child("Documento");
        element.Set("COO", Digits(doc->coo, 6))
            .Set("Tipo", KindName(doc->kind))
            .Set("CodigoTipo", DocumentCode(doc->kind))
            .Set("Data", Date(doc->date))
            .Set("Hora", Time(doc->time))
            .Set("CCF", doc->ccf)
            .Set("GNF", doc->gnf)
            .Set("GRG", doc->grg)
            .Set("CDC", doc->cdc)
            .Set("CRZ", doc->crz)
            .Set("Titulo", doc->title)
            .Set("COOReferencia", doc->refCoo)
            .Set("Desconto", Money(doc->discount))
            .Set("Acrescimo", Money(doc->surcharge))
            .Set("Total", Money(doc->items.empty() ? doc->amount : doc->Total()))
            .Set("Cancelado", doc->cancelled ? "S" : "N");
        int number = 0;
        for (const fiscal::Item& item : doc->items)
            element.Child("Item")
                .Set("Numero", Digits(++number, 3))
                .Set("Codigo", item.code)
                .Set("Descricao", item.description)
                .Set("Quantidade", simcommon::Quantity(item.quantity))
                .Set("Unidade", item.unit)
                .Set("ValorUnitario", Money(item.unitPrice))
                .Set("Totalizador", item.tax)
                .Set("Desconto", Money(item.discount))
                .Set("Acrescimo", Money(item.surcharge))
                .Set("Valor", Money(item.Net()))
                .Set("Cancelado", item.Cancelled() ? "S" : "N");
        for (const fiscal::Payment& payment : doc->payments)
            element.Child("Pagamento").Set("Meio", payment.name).Set("Valor", Money(payment.amount));
    }
    XmlElement reductions = report.Child("ReducoesZ");
    reductions.Set("Quantidade", static_cast<long long>(scope.selection.reductions.size()));
    for (const fiscal::ZReduction* z : scope.selection.reductions) {
        XmlElement element = reductions.Child("ReducaoZ");
        element.Set("CRZ", Digits(z->crz, 6))
            .Set("COO", Digits(z->coo, 6))
            .Set("CRO", Digits(z->cro, 6))
            .Set("DataMovimento", Date(z->movementDate))
            .Set("Data", Date(z->date))
            .Set("Hora", Time(z->time))
            .Set("VendaBruta", Money(z->grossSales))
            .Set("GrandeTotal", Money(z->grandTotal));
        for (const fiscal::ZTotal& total : z->totals)
            element.Child("Totalizador").Set("Codigo", total.code).Set("Valor", Money(total.amount));
    }
    StringWriter writer;
    xml.save(writer, "  ", pugi::format_indent, pugi::encoding_latin1);
    return writer.text;
}

std::string FiscalMemoryReport(const ReportScope& scope, bool complete, PageFormat format) {
    const fiscal::History& history = scope.image.history;
    const std::vector<const fiscal::ZReduction*>& reductions = scope.selection.reductions;
    Page page;
    Header(page, complete ? "LEITURA DA MEMÓRIA FISCAL - COMPLETA" : "LEITURA DA MEMÓRIA FISCAL - SIMPLIFICADA",
           scope);
    page.Heading("REDUÇÕES Z: " + std::to_string(reductions.size()));
    for (const fiscal::ZReduction* z : reductions) {
        if (complete) {
            Reduction(page, *z, true);
            continue;
        }
        page.Plain(Columns(Digits(z->crz, 6) + "  " + Date(z->movementDate) + "  COO " + Digits(z->coo, 6),
                           Money(z->grossSales)));
    }
    page.Rule();
    if (!complete) {
        long long gross = 0;
        for (const fiscal::ZReduction* z : reductions) gross += z->grossSales;
        page.Heading("TOTAIS DO PERÍODO");
        for (const fiscal::ZTotal& total : PeriodTotals(reductions))
            page.Plain(Columns("  " + total.code, Money(total.amount)));
        page.Plain(Columns("VENDA BRUTA DO PERÍODO", Money(gross)));
        if (!reductions.empty()) page.Plain(Columns("GRANDE TOTAL FINAL", Money(reductions.back()->grandTotal)));
        return page.Format(format);
    }
    List(page, "USUÁRIOS", history.users, [](const fiscal::UserRecord& user) {
        return Digits(user.number, 2) + "  CNPJ " + user.cnpj + "  IE " + user.ie + "  CRO " + Digits(user.cro, 4) +
               "  " + Date(user.date);
    });
    const auto dated = [](const fiscal::Dated& entry) {
        return entry.value + "  " + Date(entry.date) + " " + Time(entry.time);
    };
    List(page, "VERSÕES DO SOFTWARE BÁSICO", history.swVersions, dated);
    List(page, "DISPOSITIVOS DA MEMÓRIA DE FITA DETALHE", history.mfdDevices, dated);
    List(page, "REINÍCIOS DE OPERAÇÃO", history.restarts, [](const fiscal::Restart& restart) {
        return "CRO " + Digits(restart.cro, 4) + "  " + Date(restart.date) + " " + Time(restart.time) +
               (restart.workMemoryLost ? "  MEMÓRIA DE TRABALHO PERDIDA" : "");
    });
    return page.Format(format);
}

}  // namespace quorsim
