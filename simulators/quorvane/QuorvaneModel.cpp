#include "QuorvaneModel.h"

#include "SimText.h"

namespace quorsim {

using simcommon::AllDigits;
using simcommon::Split;

namespace {

constexpr const char* kStateMagic = "QVSTATE|1";

// Record fields are separated by '|'; texts never carry it nor a line break.
std::string Clean(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '|' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

bool Number(const std::string& text, long long limit, long long& value) {
    if (!AllDigits(text) || text.size() > 15) return false;
    value = std::stoll(text);
    return value <= limit;
}

bool Int(const std::string& text, int& value) {
    long long number = 0;
    if (!Number(text, 999999999, number)) return false;
    value = static_cast<int>(number);
    return true;
}

bool Flag(const std::string& text, bool& value) {
    if (text != "0" && text != "1") return false;
    value = text == "1";
    return true;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '|';
        line += Clean(fields[i]);
    }
    return line + "\r\n";
}

bool ValidClock(const std::string& clock) {
    return clock.size() == 14 && AllDigits(clock) && simcommon::ValidDate(clock.substr(0, 8));
}

// Builds the default history, document by document, with its counters.
class History {
public:
    explicit History(PrinterState& state) : state_(state) {}

    Document& Add(int kind, const std::string& date, const std::string& time,
                  const std::string& title) {
        Document doc;
        doc.kind = kind;
        doc.coo = ++coo_;
        doc.crz = crz_ + 1;
        doc.date = date;
        doc.time = time;
        doc.title = title;
        if (kind == kCupomFiscal) doc.ccf = ++ccf_;
        if (kind == kLeituraX || kind == kRelatorioGerencial || kind == kComprovanteCredito ||
            kind == kNaoFiscal)
            doc.gnf = ++gnf_;
        if (kind == kRelatorioGerencial) doc.grg = ++grg_;
        if (kind == kComprovanteCredito) doc.cdc = ++cdc_;
        state_.documents.push_back(doc);
        return state_.documents.back();
    }

    Document& Coupon(const std::string& date, const std::string& time) {
        return Add(kCupomFiscal, date, time, "");
    }

    void Reduce(const std::string& date) {
        Document& z = Add(kReducaoZ, date, "180000", "");
        const int crz = ++crz_;
        z.crz = crz;
        for (const Document& doc : state_.documents) {
            if (doc.crz != crz || doc.kind != kCupomFiscal) continue;
            for (const Item& item : doc.items) {
                const long long gross = item.quantity * item.unitPrice / 1000;
                z.z.grossSale += gross;
                if (item.cancelled || doc.cancelled) z.z.cancellations += gross;
            }
            if (!doc.cancelled) grandTotal_ += doc.Total();
        }
        z.z.grandTotal = grandTotal_;
    }

private:
    PrinterState& state_;
    int coo_ = 0, ccf_ = 0, gnf_ = 0, grg_ = 0, cdc_ = 0, crz_ = 0;
    long long grandTotal_ = 0;
};

Item MakeItem(int number, const char* code, const char* description, const char* tax,
              long long quantity, long long unitPrice, bool cancelled = false) {
    Item item;
    item.number = number;
    item.code = code;
    item.description = description;
    item.tax = tax;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.cancelled = cancelled;
    return item;
}

}  // namespace

bool KnownDocKind(int kind) {
    switch (kind) {
        case kCupomFiscal:
        case kReducaoZ:
        case kLeituraX:
        case kCupomCancelamento:
        case kRelatorioGerencial:
        case kComprovanteCredito:
        case kNaoFiscal:
            return true;
        default:
            return false;
    }
}

long long Document::Total() const {
    if (kind != kCupomFiscal) return amount;
    long long total = 0;
    for (const Item& item : items) total += item.Total();
    return total;
}

int FamilyOfModel(const std::string& model) {
    if (model.compare(0, 5, "QR570") == 0) return 3;
    if (model == "QR510FI" || model == "QR530FI" || model == "ZK90RFI" || model == "ZK-90R")
        return 1;
    return 2;
}

PrinterState DefaultState() {
    PrinterState state;
    History history(state);

    history.Add(kLeituraX, "03062025", "075800", "LEITURA X");
    Document* doc = &history.Coupon("03062025", "081005");
    doc->items = {MakeItem(1, "7891000100103", "PAO FRANCES KG", "T0700", 1250, 1490),
                  MakeItem(2, "7894900011517", "REFRIGERANTE 2L", "T1800", 1000, 899)};
    doc->payments = {{"Dinheiro", 3000}};
    doc = &history.Coupon("03062025", "092540");
    doc->items = {MakeItem(1, "7896004000015", "LEITE INTEGRAL 1L", "F1", 2000, 529),
                  MakeItem(2, "7891910000197", "CAFE 500G", "T1800", 1000, 1745, true)};
    doc->payments = {{"Cartao Debito", 1058}};
    history.Add(kComprovanteCredito, "03062025", "092610", "Cartao Debito").amount = 1058;
    history.Reduce("03062025");

    history.Add(kNaoFiscal, "04062025", "080500", "SUPRIMENTO").amount = 10000;
    doc = &history.Coupon("04062025", "101230");
    doc->items = {MakeItem(1, "7891000053508", "ACUCAR 1KG", "I1", 1000, 459),
                  MakeItem(2, "7891149103102", "ARROZ 5KG", "T0700", 1000, 2390)};
    doc->payments = {{"Dinheiro", 3000}};
    doc = &history.Coupon("04062025", "104000");
    doc->items = {MakeItem(1, "7894321711263", "BISCOITO 200G", "T1800", 3000, 275)};
    doc->payments = {{"Dinheiro", 825}};
    doc->cancelled = true;
    history.Add(kCupomCancelamento, "04062025", "104115", "CANCELAMENTO CCF 000004").amount = 825;
    history.Reduce("04062025");

    history.Add(kRelatorioGerencial, "05062025", "080000", "ABERTURA CAIXA");
    doc = &history.Coupon("05062025", "113020");
    doc->items = {MakeItem(1, "7896036090244", "MANTEIGA 200G", "T1200", 2000, 1150),
                  MakeItem(2, "7891024134702", "SABONETE", "N1", 4000, 199)};
    doc->payments = {{"Dinheiro", 2000}, {"Cartao Credito", 1096}};
    history.Add(kComprovanteCredito, "05062025", "113100", "Cartao Credito").amount = 1096;
    history.Reduce("05062025");
    return state;
}

Counters CountersOf(const PrinterState& state) {
    Counters counters;
    counters.cro = state.cro;
    counters.cbp = state.cbp;
    counters.cfd = static_cast<int>(state.prints.size());
    for (const Document& doc : state.documents) {
        if (doc.coo > counters.coo) counters.coo = doc.coo;
        if (doc.kind == kReducaoZ) ++counters.crz;
        if (doc.ccf) ++counters.ccf;
        if (doc.gnf) ++counters.gnf;
        if (doc.grg) ++counters.grg;
        if (doc.cdc) ++counters.cdc;
        if (doc.kind == kCupomFiscal && !doc.cancelled) counters.grandTotal += doc.Total();
    }
    return counters;
}

std::string EncodeIdentity(const Identity& id) {
    return Join({"ID", id.maker, id.model, id.serial, id.kind, id.software, id.cnpj, id.ie,
                 id.company, std::to_string(id.user), std::to_string(id.cashRegister),
                 std::to_string(id.printerKind), id.mode});
}

bool DecodeIdentity(const std::vector<std::string>& f, Identity& id) {
    if (f.size() != 13 || f[0] != "ID") return false;
    id.maker = f[1];
    id.model = f[2];
    id.serial = f[3];
    id.kind = f[4];
    id.software = f[5];
    id.cnpj = f[6];
    id.ie = f[7];
    id.company = f[8];
    id.mode = f[12];
    return Int(f[9], id.user) && Int(f[10], id.cashRegister) && Int(f[11], id.printerKind);
}

std::string EncodeDocuments(const std::vector<const Document*>& documents) {
    std::string text;
    for (const Document* doc : documents) {
        text += Join({"D", std::to_string(doc->kind), std::to_string(doc->coo),
                      std::to_string(doc->ccf), std::to_string(doc->gnf), std::to_string(doc->grg),
                      std::to_string(doc->cdc), std::to_string(doc->crz),
                      std::to_string(doc->user), doc->date, doc->time,
                      doc->cancelled ? "1" : "0", std::to_string(doc->amount), doc->title});
        for (const Item& item : doc->items)
            text += Join({"I", std::to_string(item.number), item.code, item.description, item.tax,
                          std::to_string(item.quantity), std::to_string(item.unitPrice),
                          item.cancelled ? "1" : "0"});
        for (const Payment& payment : doc->payments)
            text += Join({"P", payment.method, std::to_string(payment.amount)});
        if (doc->kind == kReducaoZ)
            text += Join({"Z", std::to_string(doc->z.grossSale), std::to_string(doc->z.cancellations),
                          std::to_string(doc->z.grandTotal)});
    }
    return text;
}

bool RecordReader::Line(const std::vector<std::string>& f) {
    constexpr long long kMoney = 999999999999999LL;  // what an 18-digit total field holds
    if (f[0] == "D") {
        Document doc;
        if (f.size() != 14 || !Int(f[1], doc.kind) || !KnownDocKind(doc.kind) ||
            !Int(f[2], doc.coo) || !Int(f[3], doc.ccf) || !Int(f[4], doc.gnf) ||
            !Int(f[5], doc.grg) || !Int(f[6], doc.cdc) || !Int(f[7], doc.crz) ||
            !Int(f[8], doc.user) || !simcommon::ValidDate(f[9]) || f[10].size() != 6 ||
            !AllDigits(f[10]) || !Flag(f[11], doc.cancelled) || !Number(f[12], kMoney, doc.amount))
            return false;
        // Documents come in COO order.
        if (!documents_.empty() && doc.coo <= documents_.back().coo) return false;
        doc.date = f[9];
        doc.time = f[10];
        doc.title = f[13];
        documents_.push_back(doc);
        return true;
    }
    if (documents_.empty()) return false;
    Document& doc = documents_.back();
    if (f[0] == "I" && doc.kind == kCupomFiscal) {
        Item item;
        if (f.size() != 8 || !Int(f[1], item.number) || !Number(f[5], 99999999, item.quantity) ||
            !Number(f[6], 9999999999LL, item.unitPrice) || !Flag(f[7], item.cancelled))
            return false;
        item.code = f[2];
        item.description = f[3];
        item.tax = f[4];
        doc.items.push_back(item);
        return true;
    }
    if (f[0] == "P") {
        Payment payment;
        if (f.size() != 3 || !Number(f[2], kMoney, payment.amount)) return false;
        payment.method = f[1];
        doc.payments.push_back(payment);
        return true;
    }
    if (f[0] == "Z" && doc.kind == kReducaoZ) {
        return f.size() == 4 && Number(f[1], kMoney, doc.z.grossSale) &&
               Number(f[2], kMoney, doc.z.cancellations) && Number(f[3], kMoney, doc.z.grandTotal);
    }
    return false;
}

std::string SerializeState(const PrinterState& state) {
    std::string text = std::string(kStateMagic) + "\r\n";
    text += EncodeIdentity(state.identity);
    text += Join({"ST", std::to_string(state.cro), std::to_string(state.cbp), state.clock,
                  state.keySeed});
    std::vector<const Document*> documents;
    for (const Document& doc : state.documents) documents.push_back(&doc);
    text += EncodeDocuments(documents);
    for (const TapePrint& print : state.prints)
        text += Join({"TP", print.kind, print.start, print.end, print.user, print.clock});
    return text;
}

bool ParseState(const std::string& text, PrinterState& state) {
    const std::vector<std::string> lines = Split(text, '\n');
    PrinterState parsed;
    parsed.documents.clear();
    RecordReader reader(parsed.documents);
    bool sawIdentity = false, sawStatus = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (i == 0) {
            if (line != kStateMagic) return false;
            continue;
        }
        if (line.empty()) {
            if (i + 1 == lines.size()) break;
            return false;
        }
        const std::vector<std::string> f = Split(line, '|');
        if (f[0] == "ID") {
            if (sawIdentity || !DecodeIdentity(f, parsed.identity)) return false;
            sawIdentity = true;
        } else if (f[0] == "ST") {
            if (sawStatus || f.size() != 5 || !Int(f[1], parsed.cro) || !Int(f[2], parsed.cbp) ||
                !ValidClock(f[3]))
                return false;
            parsed.clock = f[3];
            parsed.keySeed = f[4];
            sawStatus = true;
        } else if (f[0] == "TP") {
            if (f.size() != 6) return false;
            parsed.prints.push_back({f[1], f[2], f[3], f[4], f[5]});
        } else if (!reader.Line(f)) {
            return false;
        }
    }
    if (!sawIdentity || !sawStatus) return false;
    state = parsed;
    return true;
}

bool ApplySeed(PrinterState& state, const std::string& key, const std::string& value) {
    Identity& id = state.identity;
    const std::string name = simcommon::Lower(key);
    const std::string text = Clean(value);
    if (name == "model") {
        id.model = text;
    } else if (name == "serial") {
        id.serial = text;
    } else if (name == "mode") {
        id.mode = text;
    } else if (name == "key_seed") {
        state.keySeed = text;
    } else if (name == "clock") {
        if (!ValidClock(text)) return false;
        state.clock = text;
    } else {
        int number = 0;
        if (!Int(text, number)) return false;
        if (name == "printer_kind")
            id.printerKind = number;
        else if (name == "cash_register")
            id.cashRegister = number;
        else if (name == "cro")
            state.cro = number;
        else if (name == "cbp")
            state.cbp = number;
        else
            return false;
    }
    return true;
}

}  // namespace quorsim
