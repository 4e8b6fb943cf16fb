// The simulated Quorvane fiscal printer: identity, documents of a few fiscal
// days with their Z reductions, the counters that follow from them, the
// detail-tape prints, and the text form in which the state is kept between
// calls. Pure logic: no Windows calls.
#pragma once

#include <string>
#include <vector>

namespace quorsim {

// Document kinds, by the codes the printer's memories and reports use.
enum DocKind : int {
    kCupomFiscal = 0,
    kReducaoZ = 5,
    kLeituraX = 6,
    kCupomCancelamento = 14,
    kRelatorioGerencial = 83,
    kComprovanteCredito = 179,
    kNaoFiscal = 240,
};
bool KnownDocKind(int kind);

struct Item {
    int number = 0;
    std::string code, description;
    std::string tax;          // totalizer: "T1800", "T0700", "F1", "I1", "N1"
    long long quantity = 0;   // thousandths
    long long unitPrice = 0;  // cents
    bool cancelled = false;

    long long Total() const { return cancelled ? 0 : quantity * unitPrice / 1000; }
};

struct Payment {
    std::string method;
    long long amount = 0;  // cents
};

struct ZData {
    long long grossSale = 0, cancellations = 0, grandTotal = 0;  // cents
};

struct Document {
    int kind = kCupomFiscal;
    int coo = 0;
    int ccf = 0, gnf = 0, grg = 0, cdc = 0;  // the kind's own counter, 0 when it has none
    int crz = 0;                             // Z reduction that closes its fiscal day
    int user = 1;
    std::string date, time;  // DDMMAAAA, HHMMSS
    std::string title;       // report, operation or payment name
    bool cancelled = false;  // a fiscal coupon cancelled afterwards
    long long amount = 0;    // value of a non-fiscal operation or voucher
    std::vector<Item> items;
    std::vector<Payment> payments;
    ZData z;  // Z reductions only

    long long Total() const;  // items of a coupon, else amount
};

// A detail-tape print the printer made: its range as it was asked for.
struct TapePrint {
    std::string kind, start, end, user, clock;
};

struct Identity {
    std::string maker = "QUORVANE";
    std::string model = "QR510FI";
    std::string serial = "QV051000000000012345";
    std::string kind = "ECF-IF";  // printer kind text (7 characters at most)
    std::string software = "01.03.02";
    std::string cnpj = "23456789000155", ie = "220033445566";
    std::string company = "PADARIA MODELO LTDA";
    int user = 1;
    int cashRegister = 3;
    int printerKind = 1;   // 5 and above: a ticket (bilhete de passagem) printer
    std::string mode = "0";  // operation mode; "0" allows printing the tape
};

struct PrinterState {
    Identity identity;
    int cro = 1;
    int cbp = 0;
    std::string clock = "06062025080000";  // DDMMAAAAHHMMSS
    std::string keySeed;                     // empty: the serial number
    std::vector<Document> documents;         // in COO order
    std::vector<TapePrint> prints;
};

// Family of a model text: 3 for the QR-570 line, 1 for QR-510, QR-530 and
// ZK-90R, 2 for every other.
int FamilyOfModel(const std::string& model);

// A fresh printer: three fiscal days, 3 to 5 June 2025, closed by CRZ 1 to 3.
PrinterState DefaultState();

struct Counters {
    int crz = 0, cro = 0, coo = 0, gnf = 0, ccf = 0, grg = 0, cfd = 0, cbp = 0, cdc = 0;
    long long grandTotal = 0;  // cents
};
Counters CountersOf(const PrinterState& state);

// The state as text lines, and back; ParseState refuses a malformed text.
// ApplySeed changes one field of a state ("model", "serial", "mode",
// "printer_kind", "cash_register", "cro", "cbp", "key_seed", "clock").
std::string SerializeState(const PrinterState& state);
bool ParseState(const std::string& text, PrinterState& state);
bool ApplySeed(PrinterState& state, const std::string& key, const std::string& value);

// The record lines shared by the state and the memory images.
std::string EncodeDocuments(const std::vector<const Document*>& documents);
std::string EncodeIdentity(const Identity& identity);
// Feeds one record line; false when it is malformed or out of place.
class RecordReader {
public:
    explicit RecordReader(std::vector<Document>& documents) : documents_(documents) {}
    bool Line(const std::vector<std::string>& fields);

private:
    std::vector<Document>& documents_;
};
bool DecodeIdentity(const std::vector<std::string>& fields, Identity& identity);

}  // namespace quorsim
