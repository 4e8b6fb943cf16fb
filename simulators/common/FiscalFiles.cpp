#include "FiscalFiles.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "FiscalRecords.h"
#include "SimText.h"

namespace fiscal {

using simcommon::DateKey;
using simcommon::Digits;
using simcommon::Field;
using simcommon::Money;
using simcommon::ParseDecimal;
using simcommon::Quantity;

void UseTaxpayer(Identity& id, const Taxpayer& taxpayer) {
    NameUser(id, taxpayer);
    id.postcode = taxpayer.postcode;
    id.district = taxpayer.district;
}

namespace {

// The first and last days (AAAAMMDD) among the dates seen.
struct DaySpan {
    std::string first, last;
    void See(const std::string& ddmmaaaa) {
        const std::string key = DateKey(ddmmaaaa);
        if (key.empty()) return;
        if (first.empty() || key < first) first = key;
        if (last.empty() || key > last) last = key;
    }
};

}  // namespace

std::pair<std::string, std::string> PeriodOf(const FileSource& source, const Selection& selection) {
    if (source.range.type == 0) return {DateKey(source.range.start), DateKey(source.range.end)};
    DaySpan span;
    for (const Document* d : selection.documents) span.See(d->date);
    for (const ZReduction* z : selection.reductions) span.See(z->movementDate);
    return {span.first, span.last};
}

namespace {

// One file being written: its source and what of the history the range selects.
struct Context {
    explicit Context(const FileSource& s)
        : id(s.identity),
          history(s.history),
          selection(Select(s.history, s.range)),
          period(PeriodOf(s, selection)) {}
    const Identity& id;
    const History& history;
    Selection selection;
    std::pair<std::string, std::string> period;

    std::vector<const Document*> Coupons() const {
        std::vector<const Document*> coupons;
        for (const Document* d : selection.documents)
            if (d->kind == DocKind::CupomFiscal) coupons.push_back(d);
        return coupons;
    }
};

}  // namespace

namespace {

std::string N(long long value) { return std::to_string(value); }

// ICMS items are everything but ISSQN services; taxed ones carry a rate.
bool IsIcms(const Item& item) { return !IsIss(item.tax); }
bool IcmsTaxed(const Item& item) { return IsIcms(item) && TaxRate(item.tax) > 0; }
long long IcmsBase(const Item& item) { return IcmsTaxed(item) ? item.Value() : 0; }
long long Icms(const Item& item) { return IcmsBase(item) * TaxRate(item.tax) / 10000; }
// A tax by its rate in hundredths of a percent, truncated as the printer does.
long long Share(long long amount, long long rate) { return amount * rate / 10000; }

// ---------------------------------------------------------------- Ato COTEPE and PAF-ECF

// The layouts of one file's day records, in the order they are written.
struct DayLayouts {
    const RecordLayout& reductions;  // E12 / R02
    const RecordLayout& totals;      // E13 / R03
    const RecordLayout& coupons;     // E14 / R04
    const RecordLayout& items;       // E15 / R05
    const RecordLayout& others;      // E16 / R06
    const RecordLayout& payments;    // E21 / R07
};
const DayLayouts kCotepeLayouts = {kE12, kE13, kE14, kE15, kE16, kE21};
const DayLayouts kPafLayouts = {kR02, kR03, kR04, kR05, kR06, kR07};

// Serial, additional memory and model, as the ECF's own lists open.
FieldValues OfEcf(const Context& c, FieldValues own) {
    FieldValues values = {{"serial", c.id.serial}, {"mf", c.id.mf}, {"model", c.id.model}};
    values.insert(values.end(), own.begin(), own.end());
    return values;
}

// And the user's number, as the records of the documents open.
FieldValues Prefixed(const Context& c, FieldValues own) {
    FieldValues values = OfEcf(c, {{"user", N(c.id.userNumber)}});
    values.insert(values.end(), own.begin(), own.end());
    return values;
}

// The fiscal memory's record of the user the files are of; the last one when none has its number.
UserRecord PresentUser(const History& history, int number) {
    for (const UserRecord& user : history.users)
        if (user.number == number) return user;
    return history.users.empty() ? UserRecord() : history.users.back();
}

// Only a partial cancel names the quantity and value; a whole one is "S".
const char* ItemCancel(const Item& item) {
    return item.Cancelled() ? "S" : item.cancelledQuantity > 0 ? "P" : "N";
}

// A subtotal adjustment as E14 and E19 carry it: the percentage with "P"
// when it was given so, the value with "V" otherwise.
std::pair<std::string, const char*> Adjustment(long long value, int percent) {
    return percent > 0 ? std::make_pair(N(percent), "P") : std::make_pair(N(value), "V");
}

// The fields E14 and E19 share: a sale's subtotal, its adjustments, its buyer.
// A coupon cancelled while it was open, never paid, reached no subtotal nor total.
FieldValues SaleFields(const Document& d) {
    const auto discount = Adjustment(d.discount, d.discountPercent);
    const auto surcharge = Adjustment(d.surcharge, d.surchargePercent);
    const bool totalled = !(d.kind == DocKind::CupomFiscal && d.cancelled && d.payments.empty());
    return {{"date", DateKey(d.date)},
            {"subtotal", totalled ? N(d.Subtotal()) : ""},
            {"discount", discount.first},
            {"discountKind", discount.second},
            {"surcharge", surcharge.first},
            {"surchargeKind", surcharge.second},
            {"total", totalled ? N(d.Total()) : ""},
            {"cancelled", d.cancelled ? "S" : "N"},
            {"surchargeCancelled", N(d.cancelled ? d.surcharge : 0)},
            // "A" when a surcharge came before the discount, "D" otherwise.
            {"order", d.surchargeFirst && d.discount && d.surcharge ? "A" : "D"},
            {"buyer", d.consumerName},
            {"buyerId", d.consumerId}};
}

FieldValues Joined(FieldValues first, const FieldValues& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// E12 and E13 (R02, R03): the Z reductions and their totalizers.
std::string ReductionRecords(const Context& c, const DayLayouts& l) {
    std::string out;
    for (const ZReduction* z : c.selection.reductions)
        out +=
            BuildRecord(l.reductions, Prefixed(c, {{"crz", N(z->crz)},
                                                   {"coo", N(z->coo)},
                                                   {"cro", N(z->cro)},
                                                   {"movement", DateKey(z->movementDate)},
                                                   {"issued", DateKey(z->date)},
                                                   {"time", z->time},
                                                   {"gross", N(z->grossSales)},
                                                   {"issDiscount", z->issDiscount ? "S" : "N"}}));
    for (const ZReduction* z : c.selection.reductions)
        for (const ZTotal& total : z->totals)
            out += BuildRecord(l.totals, Prefixed(c, {{"crz", N(z->crz)},
                                                      {"totalizer", total.code},
                                                      {"amount", N(total.amount)}}));
    return out;
}

// E14 and E15 (R04, R05): the coupons and their items.
std::string CouponRecords(const Context& c, const DayLayouts& l) {
    std::string out;
    for (const Document* d : c.Coupons())
        out += BuildRecord(l.coupons, Prefixed(c, Joined({{"ccf", N(d->ccf)}, {"coo", N(d->coo)}},
                                                         SaleFields(*d))));
    for (const Document* d : c.Coupons())
        for (size_t i = 0; i < d->items.size(); ++i) {
            const Item& item = d->items[i];
            const bool partial = !item.Cancelled() && item.cancelledQuantity > 0;
            FieldValues values =
                Prefixed(c, {{"coo", N(d->coo)},
                             {"ccf", N(d->ccf)},
                             {"item", N(static_cast<long long>(i + 1))},
                             {"code", item.code},
                             {"description", item.description},
                             {"quantity", N(item.quantity)},
                             {"unit", item.unit},
                             {"price", N(item.unitPrice)},
                             {"discount", N(item.discount)},
                             {"surcharge", N(item.surcharge)},
                             {"total", N(item.Net())},
                             {"totalizer", item.tax},
                             {"cancelled", ItemCancel(item)},
                             {"cancelledQuantity", N(partial ? item.cancelledQuantity : 0)},
                             {"cancelledAmount", N(partial ? item.CancelledValue() : 0)},
                             {"surchargeCancelled", N(item.Cancelled() ? item.surcharge : 0)},
                             {"iat", "T"},
                             {"quantityDecimals", "3"},
                             {"priceDecimals", "2"}});
            // Goods made by others ("T"): the printer's manufacturing indicator.
            if (l.items.Find("ippt")) values.push_back({"ippt", "T"});
            out += BuildRecord(l.items, values);
        }
    return out;
}

// E16 (R06): the documents listed among the others.
std::string OtherRecords(const Context& c, const DayLayouts& l) {
    std::string out;
    for (const Document* d : c.selection.documents) {
        if (*DocDenomination(d->kind) == '\0') continue;
        FieldValues values = Prefixed(c, {{"coo", N(d->coo)},
                                          {"gnf", N(d->gnf)},
                                          {"grg", N(d->grg)},
                                          {"cdc", N(d->cdc)},
                                          {"denomination", DocDenomination(d->kind)},
                                          {"date", DateKey(d->date)},
                                          {"time", d->time}});
        if (l.others.Find("crz")) values.push_back({"crz", N(d->crz)});
        out += BuildRecord(l.others, values);
    }
    return out;
}

// What a later reversal moved of a payment: "N" nothing, "S" all of it, "P" a part.
const char* Reversal(const Payment& payment) {
    return payment.reversed == 0 ? "N" : payment.reversed >= payment.amount ? "S" : "P";
}

// E21 (R07): the payments of coupons and vouchers, and what was moved from each.
std::string PaymentRecords(const Context& c, const DayLayouts& l) {
    std::string out;
    for (const Document* d : c.selection.documents)
        for (const Payment& payment : d->payments)
            out += BuildRecord(l.payments, Prefixed(c, {{"coo", N(d->coo)},
                                                        {"ccf", N(d->ccf)},
                                                        {"gnf", N(d->gnf)},
                                                        {"payment", payment.name},
                                                        {"amount", N(payment.amount)},
                                                        {"reversed", Reversal(payment)},
                                                        {"reversedAmount", N(payment.reversed)}}));
    return out;
}

// E04 to E11: what the fiscal memory lists, whatever the range: the users
// before the present one, the codings of the grand total, the basic
// software's versions, the detail-tape devices, the restarts, the tape prints
// and the counters now.
std::string FiscalMemoryLists(const Context& c) {
    const History& h = c.history;
    const int present = PresentUser(h, c.id.userNumber).number;
    std::string out;
    for (const UserRecord& u : h.users) {
        if (u.number == present) continue;
        out += BuildRecord(kE04, OfEcf(c, {{"user", N(u.number)},
                                           {"cnpj", u.cnpj},
                                           {"ie", u.ie},
                                           {"cro", N(u.cro)},
                                           {"gt", N(u.grandTotal)},
                                           {"date", DateKey(u.date)},
                                           {"time", u.time}}));
    }
    for (const Dated& coding : h.gtCodings)
        out += BuildRecord(kE05, OfEcf(c, {{"user", N(coding.user)},
                                           {"cro", N(coding.cro)},
                                           {"coding", coding.value},
                                           {"date", DateKey(coding.date)},
                                           {"time", coding.time}}));
    for (const Dated& version : h.swVersions)
        out += BuildRecord(kE07, OfEcf(c, {{"version", version.value},
                                           {"date", DateKey(version.date)},
                                           {"time", version.time}}));
    for (const Dated& device : h.mfdDevices)
        out += BuildRecord(kE08, OfEcf(c, {{"device", device.value},
                                           {"date", DateKey(device.date)},
                                           {"time", device.time}}));
    for (const Restart& restart : h.restarts)
        out += BuildRecord(kE09, OfEcf(c, {{"cro", N(restart.cro)},
                                           {"date", DateKey(restart.date)},
                                           {"time", restart.time},
                                           {"memoryLost", restart.workMemoryLost ? "S" : "N"}}));
    for (const TapePrint& print : h.tapePrints)
        out += BuildRecord(kE10, OfEcf(c, {{"cfd", N(print.cfd)},
                                           {"date", DateKey(print.date)},
                                           {"time", print.time},
                                           {"cooFirst", N(print.cooFirst)},
                                           {"cooLast", N(print.cooLast)}}));
    out += BuildRecord(kE11, OfEcf(c, {{"crz", N(h.crz)},
                                       {"cro", N(h.cro)},
                                       {"coo", N(h.coo)},
                                       {"gnf", N(h.gnf)},
                                       {"ccf", N(h.ccf)},
                                       {"cbp", N(h.cbp)},
                                       {"grg", N(h.grg)},
                                       {"cfd", N(h.cfd)},
                                       {"cdc", N(h.cdc)},
                                       {"gt", N(h.grandTotal)},
                                       {"date", DateKey(ClockDate(h))},
                                       {"time", ClockTime(h)}}));
    return out;
}

// E17 and E18: each reduction's non-fiscal totalizers and means of payment.
std::string ReductionDetails(const Context& c) {
    std::string out;
    for (const ZReduction* z : c.selection.reductions)
        for (const ZTotal& total : z->nonFiscalTotals)
            out += BuildRecord(kE17, Prefixed(c, {{"crz", N(z->crz)},
                                                  {"totalizer", total.code},
                                                  {"amount", N(total.amount)}}));
    for (const ZReduction* z : c.selection.reductions)
        for (const ZTotal& total : z->paymentTotals)
            out += BuildRecord(kE18, Prefixed(c, {{"crz", N(z->crz)},
                                                  {"payment", total.code},
                                                  {"amount", N(total.amount)}}));
    return out;
}

// E19 and E20: the non-fiscal vouchers and their operations; a cash
// operation is a voucher of one operation, its own amount.
std::string VoucherRecords(const Context& c) {
    std::vector<const Document*> vouchers;
    for (const Document* d : c.selection.documents)
        if (d->kind == DocKind::NaoFiscal) vouchers.push_back(d);
    std::string out;
    for (const Document* d : vouchers)
        out += BuildRecord(
            kE19, Prefixed(c, Joined({{"coo", N(d->coo)}, {"gnf", N(d->gnf)}}, SaleFields(*d))));
    for (const Document* d : vouchers) {
        auto operation = [&](size_t number, int con, const std::string& name, long long amount,
                             long long discount, long long surcharge, long long total,
                             bool cancelled) {
            out += BuildRecord(kE20,
                               Prefixed(c, {{"coo", N(d->coo)},
                                            {"gnf", N(d->gnf)},
                                            {"item", N(static_cast<long long>(number))},
                                            {"con", N(con)},
                                            {"totalizer", name},
                                            {"amount", N(amount)},
                                            {"discount", N(discount)},
                                            {"surcharge", N(surcharge)},
                                            {"total", N(total)},
                                            {"cancelled", cancelled ? "S" : "N"},
                                            {"surchargeCancelled", N(cancelled ? surcharge : 0)}}));
        };
        if (d->items.empty()) operation(1, d->con, d->title, d->amount, 0, 0, d->amount, false);
        for (size_t i = 0; i < d->items.size(); ++i) {
            const Item& item = d->items[i];
            operation(i + 1, item.con, item.description, item.Gross(), item.discount,
                      item.surcharge, item.Net(), item.Cancelled());
        }
    }
    return out;
}

// ---------------------------------------------------------------- SINTEGRA

// Rate column: "1800", "F", "I", "N", "ISS".
std::string SintegraRate(const std::string& totalizer) {
    if (IsIss(totalizer)) return "ISS";
    if (TaxRate(totalizer) > 0) return Digits(TaxRate(totalizer), 4);
    return totalizer.substr(0, 1);
}

// The 60A lines of a Z reduction: each ICMS rate, "ISS" for every ISSQN
// totalizer together, "CANC" and "DESC" for all cancels and discounts. The
// surcharges are inside the rates and the non-fiscal operations no sale.
std::vector<std::pair<std::string, long long>> AnalyticTotals(const ZReduction& z) {
    std::vector<std::pair<std::string, long long>> lines;
    auto add = [&](const std::string& rate, long long amount) {
        for (auto& line : lines)
            if (line.first == rate) return void(line.second += amount);
        lines.emplace_back(rate, amount);
    };
    for (const ZTotal& t : z.totals) {
        if (t.code == "Can-T" || t.code == "Can-S")
            add("CANC", t.amount);
        else if (t.code == "DT" || t.code == "DS")
            add("DESC", t.amount);
        else if (t.code != "AT" && t.code != "AS" && t.code != "OPNF")
            add(SintegraRate(t.code), t.amount);
    }
    return lines;
}

struct ProductSum {
    std::string description, tax, unit;
    long long quantity = 0, amount = 0, base = 0, icms = 0;

    void Add(const Item& item) {
        description = item.description;
        tax = item.tax;
        unit = item.unit;
        quantity += item.quantity - item.cancelledQuantity;
        amount += item.Value();
        base += IcmsBase(item);
        icms += Icms(item);
    }
};

// The ECF and its user, as E01 and R01 open the files.
FieldValues Identified(const Context& c, FieldValues own) {
    const Identity& m = c.id;
    FieldValues values = {{"serial", m.serial},
                          {"mf", m.mf},
                          {"kind", m.kind},
                          {"brand", m.brand},
                          {"model", m.model},
                          {"swVersion", m.swVersion},
                          {"swDate", DateKey(m.swDate)},
                          {"swTime", m.swTime},
                          {"ecf", m.ecfNumber},
                          {"cnpj", m.cnpj}};
    values.insert(values.end(), own.begin(), own.end());
    return values;
}

// The first and last days an Ato COTEPE file records, whatever the range
// asked: its reductions' movements (the fiscal memory's records) and the dates
// of its coupons and other documents (the detail tape's).
std::pair<std::string, std::string> RecordedPeriod(const Context& c, bool fiscalMemory,
                                                   bool detailTape) {
    DaySpan span;
    if (fiscalMemory)
        for (const ZReduction* z : c.selection.reductions) span.See(z->movementDate);
    if (detailTape)
        for (const Document* d : c.selection.documents)
            if (d->kind == DocKind::CupomFiscal || *DocDenomination(d->kind) != '\0')
                span.See(d->date);
    return {span.first, span.last};
}

}  // namespace

std::string BuildCotepe(const FileSource& source, const CotepeOptions& options) {
    const Context c(source);
    const int crzFirst = c.selection.reductions.empty() ? 0 : c.selection.reductions.front()->crz;
    const int crzLast = c.selection.reductions.empty() ? 0 : c.selection.reductions.back()->crz;
    const Identity& m = c.id;
    const bool fiscalMemory = options.command != CotepeCommand::MFD;
    const bool detailTape = options.command != CotepeCommand::MF;
    const char* command = !detailTape ? "MF" : !fiscalMemory ? "MFD" : "TDM";
    const std::pair<std::string, std::string> period = RecordedPeriod(c, fiscalMemory, detailTape);
    const UserRecord user = PresentUser(c.history, m.userNumber);
    std::string out = BuildRecord(kE01, Identified(c, {{"command", command},
                                                       {"crzFirst", N(crzFirst)},
                                                       {"crzLast", N(crzLast)},
                                                       {"dateFirst", period.first},
                                                       {"dateLast", period.second},
                                                       {"library", "01.00.00"},
                                                       {"act", "AC1704 01.00.00"}}));
    out += BuildRecord(kE02, {{"serial", m.serial},
                              {"mf", m.mf},
                              {"model", m.model},
                              {"cnpj", m.cnpj},
                              {"ie", m.ie},
                              {"name", m.userName},
                              {"address", m.userAddress},
                              {"date", DateKey(user.date)},
                              {"time", user.time},
                              {"cro", N(user.cro)},
                              {"gt", N(user.grandTotal)},
                              {"user", N(m.userNumber)}});
    if (fiscalMemory) out += FiscalMemoryLists(c) + ReductionRecords(c, kCotepeLayouts);
    if (detailTape)
        out += CouponRecords(c, kCotepeLayouts) + OtherRecords(c, kCotepeLayouts) +
               ReductionDetails(c) + VoucherRecords(c) + PaymentRecords(c, kCotepeLayouts);
    return out;
}

std::string BuildPaf(const FileSource& source, const PafOptions& options) {
    const Context c(source);
    const std::vector<std::string>& paf = options.pafEcf;
    return BuildRecord(kR01, Identified(c, {{"developerCnpj", paf[0]},
                                            {"developerIe", paf[1]},
                                            {"developerIm", paf[2]},
                                            {"developer", paf[3]},
                                            {"paf", paf[4]},
                                            {"pafVersion", paf[5]},
                                            {"md5", paf[6]},
                                            {"dateFirst", c.period.first},
                                            {"dateLast", c.period.second},
                                            {"erVersion", paf[7]}})) +
           ReductionRecords(c, kPafLayouts) + CouponRecords(c, kPafLayouts) +
           OtherRecords(c, kPafLayouts) + PaymentRecords(c, kPafLayouts);
}

std::string BuildSintegra(const FileSource& source, const SintegraOptions& options) {
    const Context c(source);
    const Identity& m = c.id;
    const int flags = options.flags;
    const std::pair<std::string, std::string>& period = c.period;
    std::string out;
    int type60 = 0, type75 = 0, total = 0;
    auto add = [&](const std::string& record, int* counter) {
        out += record;
        ++total;
        if (counter) ++*counter;
    };
    if (flags & 0x40) {
        const std::vector<std::string>& s = options.taxpayer;
        add(BuildRecord(kS10, {{"cnpj", m.cnpj},
                               {"ie", m.ie},
                               {"name", s[0].empty() ? m.userName : s[0]},
                               {"city", s[5]},
                               {"uf", s[7]},
                               {"fax", s[8]},
                               {"dateFirst", period.first},
                               {"dateLast", period.second},
                               {"structure", "3"},
                               {"nature", "3"},
                               {"purpose", "1"}}),
            nullptr);
        add(BuildRecord(kS11, {{"street", s[1]},
                               {"number", s[2]},
                               {"complement", s[3]},
                               {"district", s[4]},
                               {"cep", s[6]},
                               {"contact", s[10]},
                               {"phone", s[9]}}),
            nullptr);
    }
    // Each 60M with its 60A lines, then 60D, 60I and 60R, then 75.
    for (const ZReduction* z : c.selection.reductions) {
        const std::string date = DateKey(z->movementDate);
        if (flags & 0x01)
            add(BuildRecord(kS60M, {{"date", date},
                                    {"serial", m.serial},
                                    {"order", m.ecfNumber},
                                    {"model", "2D"},
                                    {"cooFirst", N(z->cooFirst)},
                                    {"cooLast", N(z->coo)},
                                    {"crz", N(z->crz)},
                                    {"cro", N(z->cro)},
                                    {"gross", N(z->grossSales)},
                                    {"gt", N(z->grandTotal)}}),
                &type60);
        if (flags & 0x02)
            for (const auto& line : AnalyticTotals(*z))
                add(BuildRecord(kS60A, {{"date", date},
                                        {"serial", m.serial},
                                        {"rate", line.first},
                                        {"amount", N(line.second)}}),
                    &type60);
    }
    using ProductKey = std::tuple<std::string, std::string, std::string>;  // period, code, tax
    std::map<ProductKey, ProductSum> byDay, byMonth;
    std::map<std::pair<std::string, std::string>, ProductSum> products;
    std::vector<std::string> items;
    for (const Document* d : c.Coupons()) {
        if (d->cancelled) continue;
        for (size_t i = 0; i < d->items.size(); ++i) {
            const Item& item = d->items[i];
            if (item.Cancelled()) continue;
            if (flags & 0x08) {
                items.push_back(
                    BuildRecord(kS60I, {{"date", DateKey(d->date)},
                                        {"serial", m.serial},
                                        {"model", "2D"},
                                        {"coo", N(d->coo)},
                                        {"item", N(static_cast<long long>(i + 1))},
                                        {"code", item.code},
                                        {"quantity", N(item.quantity - item.cancelledQuantity)},
                                        {"amount", N(item.Value())},
                                        {"base", N(IcmsBase(item))},
                                        {"rate", SintegraRate(item.tax)},
                                        {"icms", N(Icms(item))}}));
            }
            byDay[{DateKey(d->date), item.code, item.tax}].Add(item);
            byMonth[{d->date.substr(2, 6), item.code, item.tax}].Add(item);
            products[{item.code, item.tax}].Add(item);
        }
    }
    if (flags & 0x04)
        for (const auto& entry : byDay)
            add(BuildRecord(kS60D, {{"date", std::get<0>(entry.first)},
                                    {"serial", m.serial},
                                    {"code", std::get<1>(entry.first)},
                                    {"quantity", N(entry.second.quantity)},
                                    {"amount", N(entry.second.amount)},
                                    {"base", N(entry.second.base)},
                                    {"rate", SintegraRate(entry.second.tax)},
                                    {"icms", N(entry.second.icms)}}),
                &type60);
    for (const std::string& record : items) add(record, &type60);
    if (flags & 0x10)
        for (const auto& entry : byMonth)
            add(BuildRecord(kS60R, {{"month", std::get<0>(entry.first)},
                                    {"code", std::get<1>(entry.first)},
                                    {"quantity", N(entry.second.quantity)},
                                    {"amount", N(entry.second.amount)},
                                    {"base", N(entry.second.base)},
                                    {"rate", SintegraRate(entry.second.tax)}}),
                &type60);
    if (flags & 0x20)
        for (const auto& entry : products)
            add(BuildRecord(
                    kS75, {{"dateFirst", period.first},
                           {"dateLast", period.second},
                           {"code", entry.first.first},
                           {"description", entry.second.description},
                           {"unit", entry.second.unit},
                           {"ipi", "0"},
                           {"icms", N(IsIss(entry.first.second) ? 0 : TaxRate(entry.first.second))},
                           {"reduction", "0"},
                           {"stBase", "0"}}),
                &type75);
    if (flags & 0x40) {
        std::string record = "90" + Field(m.cnpj, 14) + Field(m.ie, 14);
        if (type60) record += "60" + Digits(type60, 8);
        if (type75) record += "75" + Digits(type75, 8);
        record += "99" + Digits(total + 1, 8);
        out += Field(record, 125) + "1\r\n";
    }
    return out;
}

namespace {

std::string Pipe(const std::vector<std::string>& fields) {
    std::string line = "|";
    for (const std::string& field : fields) line += field + "|";
    return line + "\r\n";
}

const char* Cst(const std::string& tax) {
    return tax[0] == 'F' ? "060" : tax[0] == 'I' ? "040" : tax[0] == 'N' ? "041" : "000";
}

struct SpedRates {
    long long pis = 0, cofins = 0;  // hundredths of a percent
};

// An item's PIS and COFINS; every total of them is a sum of these.
std::pair<long long, long long> Contributions(const Item& item, const SpedRates& rates) {
    return {Share(item.Value(), rates.pis), Share(item.Value(), rates.cofins)};
}

// C420 names a totalizer as the EFD guide does: "01T1800" is COD_TOT_PAR
// "T1800" with NR_TOT "01" (and so with "S"); the others ("F1", "OPNF",
// "Can-T" ...) as they are, without a number.
std::pair<std::string, std::string> SpedTotalizer(const std::string& code) {
    if (IsTaxTotalizer(code) && code.size() == 7 && (code[2] == 'T' || code[2] == 'S'))
        return {code.substr(2), code.substr(0, 2)};
    return {code, ""};
}

// An item's sales of the period, by rate (C495): what was sold, what of it
// was cancelled (an item or a coupon cancelled whole: everything but the
// discounts), the adjustments, and where the rest went by its taxation.
struct ItemPeriod {
    std::string unit;
    long long quantity = 0, cancelledQuantity = 0, value = 0, discount = 0, cancelled = 0;
    long long surcharge = 0, base = 0, icms = 0, exempt = 0, untaxed = 0, substituted = 0;

    void Add(const Item& item, bool couponCancelled) {
        unit = item.unit;
        quantity += item.quantity;
        value += item.Gross();
        discount += item.discount + item.subtotalDiscount;
        surcharge += item.surcharge + item.subtotalSurcharge;
        const bool whole = couponCancelled || item.Cancelled();
        cancelledQuantity += whole ? item.quantity : item.cancelledQuantity;
        cancelled += whole ? item.ValueAtCancel() : item.CancelledValue();
        if (whole) return;
        if (IcmsTaxed(item)) {
            base += item.Value();
            icms += Icms(item);
        } else if (item.tax[0] == 'F') {
            substituted += item.Value();
        } else if (item.tax[0] == 'N') {
            untaxed += item.Value();
        } else {
            exempt += item.Value();
        }
    }
};

}  // namespace

std::vector<std::string> SpedRecordsOf(SpedProfile profile) {
    switch (profile) {
        case SpedProfile::TirelA:
            return {"C405", "C410", "C420", "C460", "C470", "C490", "C495"};
        case SpedProfile::TirelB:
        case SpedProfile::QuorvaneB:
            return {"C405", "C410", "C420", "C425", "C490"};
        case SpedProfile::TirelC:
        case SpedProfile::Quorvane3B:
            return {"C405", "C420", "C490"};
        case SpedProfile::QuorvaneA:
            return {"C405", "C410", "C420", "C460", "C470", "C490"};
        case SpedProfile::Quorvane3A:
            return {"C405", "C420", "C460", "C465", "C490"};
        case SpedProfile::Quorvane3All:
            return {"C405", "C410", "C420", "C425", "C460", "C465", "C470", "C490"};
        case SpedProfile::TirelAll:
        case SpedProfile::QuorvaneAll:
            break;
    }
    return {"C405", "C410", "C420", "C425", "C460", "C470", "C490", "C495"};
}

SpedProfile TirelSpedProfile(int fileFlags) {
    switch (fileFlags & 0xFF00) {
        case 0x100:
            return SpedProfile::TirelA;
        case 0x200:
            return SpedProfile::TirelB;
        case 0x300:
            return SpedProfile::TirelC;
        default:
            return SpedProfile::TirelAll;
    }
}

// Block C holds what the ICMS sees: the ISSQN services stay in the Z
// reduction's totalizers (C420) only. A cancelled coupon is named, nothing more.
std::string BuildSped(const FileSource& source, const SpedOptions& options) {
    const Context c(source);
    const Identity& m = c.id;
    const std::vector<std::string>& sped = options.parameters;
    const std::vector<std::string> records = SpedRecordsOf(options.profile);
    auto holds = [&records](const char* reg) {
        return std::find(records.begin(), records.end(), reg) != records.end();
    };
    const bool c495 = holds("C495") && simcommon::Trim(sped[4]) == "BA";
    std::map<int, std::string> cfeKeys;  // by COO
    for (const CfeReceipt& receipt : c.history.cfe) cfeKeys[receipt.coo] = receipt.key;
    SpedRates rates;
    ParseDecimal(sped[1], 2, rates.pis);
    ParseDecimal(sped[2], 2, rates.cofins);
    std::vector<std::string> lines = {Pipe({"C001", "0"}),
                                      Pipe({"C400", "2D", m.model, m.serial, m.ecfNumber})};
    std::map<std::pair<int, std::string>, ItemPeriod> period;  // C495: by rate and item
    for (const ZReduction* z : c.selection.reductions) {
        std::vector<const Document*> coupons;
        for (const Document* d : c.Coupons())
            if (d->crz == z->crz) coupons.push_back(d);
        long long dayPis = 0, dayCofins = 0;
        for (const Document* d : coupons)
            for (const Item& item : d->items)
                if (!d->cancelled && IsIcms(item)) {
                    dayPis += Contributions(item, rates).first;
                    dayCofins += Contributions(item, rates).second;
                }
        lines.push_back(Pipe({"C405", z->movementDate, N(z->cro), N(z->crz), N(z->coo),
                              Money(z->grandTotal), Money(z->grossSales)}));
        if (holds("C410")) lines.push_back(Pipe({"C410", Money(dayPis), Money(dayCofins)}));
        for (const ZTotal& t : z->totals) {
            if (t.amount == 0) continue;
            const auto [code, number] = SpedTotalizer(t.code);
            lines.push_back(Pipe({"C420", code, Money(t.amount), number, ""}));
            if (!holds("C425") || !IsTaxTotalizer(t.code) || IsIss(t.code)) continue;
            struct Sold {
                std::string unit;
                long long quantity = 0, value = 0, pis = 0, cofins = 0;
            };
            std::map<std::string, Sold> items;
            for (const Document* d : coupons)
                for (const Item& item : d->items)
                    if (!d->cancelled && !item.Cancelled() && item.tax == t.code) {
                        Sold& sum = items[item.code];
                        sum.unit = item.unit;
                        sum.quantity += item.quantity - item.cancelledQuantity;
                        sum.value += item.Value();
                        sum.pis += Contributions(item, rates).first;
                        sum.cofins += Contributions(item, rates).second;
                    }
            for (const auto& [itemCode, sum] : items)
                lines.push_back(Pipe({"C425", itemCode, Quantity(sum.quantity), sum.unit,
                                      Money(sum.value), Money(sum.pis), Money(sum.cofins)}));
        }
        std::map<std::pair<std::string, int>, ProductSum> analytic;  // CST and rate
        for (const Document* d : coupons) {
            if (d->cancelled) {
                for (const Item& item : d->items)
                    if (IsIcms(item)) period[{TaxRate(item.tax), item.code}].Add(item, true);
                if (holds("C460"))
                    lines.push_back(Pipe({"C460", "2D", "02", N(d->coo), "", "", "", "", "", ""}));
                continue;
            }
            std::vector<std::string> children;
            long long value = 0, pis = 0, cofins = 0;
            for (const Item& item : d->items) {
                if (!IsIcms(item)) continue;
                const auto due = Contributions(item, rates);
                value += item.Value();
                pis += due.first;
                cofins += due.second;
                children.push_back(Pipe(
                    {"C470", item.code, Quantity(item.quantity), Quantity(item.cancelledQuantity),
                     item.unit, Money(item.Value()), Cst(item.tax), sped[0],
                     Money(TaxRate(item.tax)), Money(due.first), Money(due.second)}));
                period[{TaxRate(item.tax), item.code}].Add(item, false);
                if (!item.Cancelled()) analytic[{Cst(item.tax), TaxRate(item.tax)}].Add(item);
            }
            if (children.empty() || !holds("C460")) continue;
            lines.push_back(Pipe({"C460", "2D", "00", N(d->coo), d->date, Money(value), Money(pis),
                                  Money(cofins), d->consumerId, d->consumerName}));
            const auto cfe = cfeKeys.find(d->coo);
            if (holds("C465") && cfe != cfeKeys.end())
                lines.push_back(Pipe({"C465", cfe->second, N(d->ccf)}));
            if (holds("C470")) lines.insert(lines.end(), children.begin(), children.end());
        }
        for (const auto& entry : analytic)
            lines.push_back(Pipe({"C490", entry.first.first, sped[0], Money(entry.first.second),
                                  Money(entry.second.amount), Money(entry.second.base),
                                  Money(entry.second.icms), sped[3]}));
    }
    if (c495)
        for (const auto& [key, sum] : period)
            lines.push_back(Pipe({"C495", Money(key.first), key.second, Quantity(sum.quantity),
                                  Quantity(sum.cancelledQuantity), sum.unit, Money(sum.value),
                                  Money(sum.discount), Money(sum.cancelled), Money(sum.surcharge),
                                  Money(sum.base), Money(sum.icms), Money(sum.exempt),
                                  Money(sum.untaxed), Money(sum.substituted)}));
    lines.push_back(Pipe({"C990", N(static_cast<long long>(lines.size() + 1))}));
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

}  // namespace fiscal
