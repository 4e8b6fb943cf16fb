#include "FiscalCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "FiscalRecords.h"
#include "SimSwitches.h"
#include "SimText.h"
#include "TaxNumbers.h"

namespace fiscal {

using simcommon::AllDigits;
using simcommon::Counter;
using simcommon::Split;
using simcommon::SplitLines;

Faults CheckLineEnds(const std::string& content) {
    Faults faults;
    if (content.size() < 2 || content.compare(content.size() - 2, 2, "\r\n") != 0)
        faults.push_back("the last line has no CR LF");
    for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1))
        if (at == 0 || content[at - 1] != '\r') {
            faults.push_back("a line ends without CR at byte " + std::to_string(at));
            break;
        }
    return faults;
}

namespace {

std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(content))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string S(long long value) { return std::to_string(value); }

// Reads numbers of one record; a field that holds none is a fault.
class Fields {
public:
    Fields(const RecordLayout& layout, const std::string& line, Faults& faults)
        : layout_(layout), line_(line), faults_(faults) {}
    long long N(const char* name) const {
        const std::optional<long long> value = ReadNumber(layout_, line_, name);
        if (!value)
            faults_.push_back(layout_.type + " field " + name + " is not a number: " + line_);
        return value.value_or(0);
    }
    std::string X(const char* name) const { return ReadField(layout_, line_, name).value_or(""); }

private:
    const RecordLayout& layout_;
    const std::string& line_;
    Faults& faults_;
};

// Every line a record of the right length; the known records by layout.
std::vector<std::pair<const RecordLayout*, std::string>> Records(
    const std::string& content, const std::vector<const RecordLayout*>& layouts,
    const std::string& trailer, Faults& faults) {
    std::vector<std::pair<const RecordLayout*, std::string>> records;
    const std::vector<std::string> lines = Lines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!trailer.empty() && line.compare(0, trailer.size(), trailer) == 0) {
            if (i + 1 != lines.size()) faults.push_back(trailer + " is not the last line");
            continue;
        }
        const RecordLayout* layout = LayoutOf(line, layouts);
        if (!layout) {
            faults.push_back("unknown record: " + line.substr(0, 20));
            continue;
        }
        if (line.size() != layout->Length())
            faults.push_back(layout->type + " has " + S(static_cast<long long>(line.size())) +
                             " characters, its layout " +
                             S(static_cast<long long>(layout->Length())));
        records.emplace_back(layout, line);
    }
    return records;
}

void Expect(Faults& faults, bool holds, const std::string& what) {
    if (!holds) faults.push_back(what);
}

std::string Equation(const std::string& what, long long left, long long right) {
    return what + ": " + S(left) + " != " + S(right);
}

// What the published tables call the totalizers, read here on their own:
// "01T1800" an ICMS rate, "04S0500" an ISSQN rate, "F1", "I1", "N1" the ICMS
// ones without a rate, "FS1", "IS1", "NS1" the ISSQN ones.
bool IsSaleTotalizer(const std::string& code) {
    if (code.size() == 7 && AllDigits(code.substr(0, 2)) && (code[2] == 'T' || code[2] == 'S') &&
        AllDigits(code.substr(3)))
        return true;
    const size_t letters = code.size() >= 2 && code[1] == 'S' ? 2 : 1;
    return code.size() > letters && (code[0] == 'F' || code[0] == 'I' || code[0] == 'N') &&
           AllDigits(code.substr(letters));
}

// A sale's record (E14, E19): its adjustments as values, whatever way they were given.
struct SaleHead {
    long long coo = 0, subtotal = 0, discount = 0, surcharge = 0, total = 0;
    std::string date;
    bool cancelled = false;
};

// A sale and what its items (E15) or operations (E20) add up to.
struct SaleRecord {
    SaleHead head;
    long long itemTotals = 0, itemDiscounts = 0, liveSurcharges = 0, itemCancels = 0;
    bool hasItems = false;
};

// Reads the fields a coupon and a voucher share, checking each adjustment's
// indicator: "V" a value, "P" a percentage (hundredths) of the subtotal.
SaleHead ReadSale(const RecordLayout& layout, const Fields& f, Faults& faults) {
    SaleHead sale;
    sale.coo = f.N("coo");
    sale.date = f.X("date");
    sale.subtotal = f.N("subtotal");
    sale.total = f.N("total");
    sale.cancelled = f.X("cancelled") == "S";
    const std::string what = layout.type + " COO " + S(sale.coo);
    auto adjustment = [&](const char* field, const char* kind) {
        const long long given = f.N(field);
        const std::string indicator = f.X(kind);
        if (indicator == "V") return given;
        Expect(faults, indicator == "P", what + " " + kind + " is neither V nor P: " + indicator);
        Expect(faults, given <= 10000, what + " " + field + " over 100 %: " + S(given));
        return sale.subtotal * given / 10000;
    };
    sale.discount = adjustment("discount", "discountKind");
    sale.surcharge = adjustment("surcharge", "surchargeKind");
    Expect(faults, f.X("cancelled") == "S" || f.X("cancelled") == "N", what + " cancel indicator");
    Expect(faults, f.X("order") == "D" || f.X("order") == "A", what + " order of the adjustments");
    // A sale cancelled before it was totalled has neither subtotal nor total to add up.
    const bool totalled = !(sale.cancelled && sale.subtotal == 0 && sale.total == 0);
    Expect(faults, !totalled || sale.total == sale.subtotal - sale.discount + sale.surcharge,
           Equation(what + " total, subtotal - discount + surcharge", sale.total,
                    sale.subtotal - sale.discount + sale.surcharge));
    Expect(faults, f.N("surchargeCancelled") == (sale.cancelled ? sale.surcharge : 0),
           what + " cancelled surcharge");
    return sale;
}

struct DayRecord {
    long long crz = 0, coo = 0, gross = 0;
    std::string date;
    std::map<std::string, long long> totals;
    long long nonFiscal = 0, payments = 0, change = 0;  // E17, E18
    bool hasNonFiscal = false, hasPayments = false;
    long long Total(std::initializer_list<const char*> codes) const {
        long long sum = 0;
        for (const char* code : codes) {
            const auto found = totals.find(code);
            if (found != totals.end()) sum += found->second;
        }
        return sum;
    }
    long long TaxTotalizers() const {
        long long sum = 0;
        for (const auto& total : totals)
            if (IsSaleTotalizer(total.first)) sum += total.second;
        return sum;
    }
};

using RecordList = std::vector<std::pair<const RecordLayout*, std::string>>;

// The layout's character set is ASCII: printable characters and the line ends.
void ExpectAscii(const std::string& content, Faults& faults) {
    const std::vector<std::string> lines = Lines(content);
    for (size_t i = 0; i < lines.size(); ++i)
        for (unsigned char c : lines[i])
            if (c < 0x20 || c > 0x7E) {
                faults.push_back("line " + S(static_cast<long long>(i + 1)) +
                                 " holds a byte outside ASCII: " + lines[i].substr(0, 20));
                break;
            }
}

// A buyer's number as a 14-digit field holds it: a CNPJ, or a CPF after three zeros; none is zeros.
bool ValidBuyer(const std::string& digits) {
    if (digits.find_first_not_of('0') == std::string::npos) return true;
    return ValidCnpj(digits) ||
           (digits.size() == 14 && digits.compare(0, 3, "000") == 0 && ValidCpf(digits.substr(3)));
}

// A user's registration as the fiscal memory lists it (E02, E04) or a coding
// of the grand total made while a user was the user (E05).
struct Registration {
    long long user = 0, cro = 0;
    std::string stamp;  // AAAAMMDDHHMMSS
};

// The taxpayers a file names: every CNPJ, CPF and IE with its check digits
// (the IE by the rule of the user's state); the present user (E02) registered
// after the users before it (E04), under a higher number; each coding of the
// grand total (E05) made by a user of the file, the present one's after its
// registration; every document credited to the present user.
void CheckTaxpayers(const RecordList& records, const std::string& uf, Faults& faults) {
    std::optional<Registration> present;
    std::vector<Registration> former, codings;
    std::optional<std::pair<long long, long long>> now;  // E11: CRO and GT
    long long registeredTotal = 0;
    std::set<long long> documentUsers;
    for (const auto& [layout, line] : records) {
        const Fields f(*layout, line, faults);
        const std::string& type = layout->type;
        auto number = [&](const char* field, bool (*valid)(const std::string&)) {
            Expect(faults, valid(f.X(field)),
                   type + " " + field + " fails its check digits: " + f.X(field));
        };
        auto ie = [&] {
            Expect(faults, ValidIe(f.X("ie"), uf),
                   type + " IE " + f.X("ie") + " is no IE of " + uf);
        };
        auto registration = [&] {
            return Registration{f.N("user"), f.N("cro"), f.X("date") + f.X("time")};
        };
        if (layout == &kE01 || layout == &kR01) number("cnpj", ValidCnpj);
        if (layout == &kR01) number("developerCnpj", ValidCnpj);
        if (layout == &kE02) {
            number("cnpj", ValidCnpj);
            ie();
            present = registration();
            registeredTotal = f.N("gt");
        } else if (layout == &kE04) {
            number("cnpj", ValidCnpj);
            ie();
            former.push_back(registration());
        } else if (layout == &kE05) {
            codings.push_back(registration());
        } else if (layout == &kE11) {
            now = std::make_pair(f.N("cro"), f.N("gt"));
        } else if (layout->Find("user")) {
            documentUsers.insert(f.N("user"));
        }
        if (layout->Find("buyerId"))
            Expect(faults, ValidBuyer(f.X("buyerId")),
                   type + " COO " + f.X("coo") +
                       " buyer's CPF/CNPJ fails its check digits: " + f.X("buyerId"));
    }
    for (long long user : documentUsers)
        Expect(faults, !present || user == present->user,
               "a document credited to user " + S(user) + ", the present user (E02) is " +
                   S(present ? present->user : 0));
    if (!present) return;
    const std::string who = "E02 user " + S(present->user);
    std::set<long long> numbers;
    for (const Registration& r : former) {
        Expect(faults, numbers.insert(r.user).second, "E04 lists user " + S(r.user) + " twice");
        Expect(faults, r.user < present->user,
               "E04 user " + S(r.user) + " is not before the present " + who);
        Expect(faults, r.stamp <= present->stamp && r.cro <= present->cro,
               "E04 user " + S(r.user) + " registered after the present " + who);
    }
    for (const Registration& c : codings) {
        const bool ofPresent = c.user == present->user;
        Expect(faults, ofPresent || numbers.count(c.user),
               "E05 coding of user " + S(c.user) + ", whom neither E02 nor E04 names");
        if (ofPresent)
            Expect(faults, c.stamp >= present->stamp && c.cro >= present->cro,
                   "E05 coding of the present " + who + " made before its registration (CRO " +
                       S(c.cro) + ", " + c.stamp + "; registered at CRO " + S(present->cro) + ", " +
                       present->stamp + ")");
    }
    if (now)
        Expect(faults, present->cro <= now->first && registeredTotal <= now->second,
               who + " registered at a CRO or grand total past the present ones (E11)");
}

// E01's period: the first and the last day the file's records tell (the
// reductions' movements, the documents' dates).
void CheckPeriod(const RecordList& records, Faults& faults) {
    std::string first, last;
    const std::string* e01 = nullptr;
    for (const auto& [layout, line] : records) {
        const char* field = layout == &kE12                                         ? "movement"
                            : layout == &kE14 || layout == &kE16 || layout == &kE19 ? "date"
                                                                                    : nullptr;
        if (layout == &kE01) e01 = &line;
        if (!field) continue;
        const std::string date = ReadField(*layout, line, field).value_or("");
        if (first.empty() || date < first) first = date;
        if (last.empty() || date > last) last = date;
    }
    if (!e01 || first.empty()) return;
    const std::string from = ReadField(kE01, *e01, "dateFirst").value_or("");
    const std::string to = ReadField(kE01, *e01, "dateLast").value_or("");
    Expect(faults, from == first && to == last,
           "E01 period " + from + " to " + to + ", its records " + first + " to " + last);
}

}  // namespace

Faults CheckCotepe(const std::string& content, bool pafEcf, const std::string& uf) {
    Faults faults = CheckLineEnds(content);
    const RecordLayout& reductions = pafEcf ? kR02 : kE12;
    const RecordLayout& totalizers = pafEcf ? kR03 : kE13;
    const RecordLayout& couponLayout = pafEcf ? kR04 : kE14;
    const RecordLayout& items = pafEcf ? kR05 : kE15;
    const RecordLayout& payments = pafEcf ? kR07 : kE21;
    const std::vector<const RecordLayout*> layouts =
        pafEcf ? std::vector<const RecordLayout*>{&kR01, &kR02, &kR03, &kR04, &kR05, &kR06, &kR07}
               : std::vector<const RecordLayout*>{&kE01, &kE02, &kE04, &kE05, &kE07, &kE08, &kE09,
                                                  &kE10, &kE11, &kE12, &kE13, &kE14, &kE15, &kE16,
                                                  &kE17, &kE18, &kE19, &kE20, &kE21};
    std::map<long long, DayRecord> days;       // by CRZ
    std::map<long long, SaleRecord> coupons;   // by COO
    std::map<long long, SaleRecord> vouchers;  // by COO
    std::map<long long, long long> paid;       // by COO
    ExpectAscii(content, faults);
    const RecordList records = Records(content, layouts, "EAD", faults);
    CheckTaxpayers(records, uf, faults);
    CheckPeriod(records, faults);
    for (const auto& record : records) {
        const RecordLayout& layout = *record.first;
        const Fields f(layout, record.second, faults);
        if (&layout == &reductions) {
            DayRecord& day = days[f.N("crz")];
            day.crz = f.N("crz");
            day.coo = f.N("coo");
            day.gross = f.N("gross");
            day.date = f.X("movement");
        } else if (&layout == &totalizers) {
            days[f.N("crz")].totals[f.X("totalizer")] += f.N("amount");
        } else if (&layout == &couponLayout || &layout == &kE19) {
            // The items or operations may come before or after their sale.
            (&layout == &kE19 ? vouchers : coupons)[f.N("coo")].head = ReadSale(layout, f, faults);
        } else if (&layout == &items) {
            SaleRecord& c = coupons[f.N("coo")];
            const long long gross = f.N("quantity") * f.N("price") / 1000;
            const long long discount = f.N("discount"), surcharge = f.N("surcharge");
            const long long total = f.N("total");
            const std::string cancel = f.X("cancelled");
            const std::string what =
                layout.type + " COO " + S(f.N("coo")) + " item " + S(f.N("item"));
            long long expected = gross - discount + surcharge;
            if (cancel == "P") {
                const long long cancelled = f.N("cancelledQuantity") * f.N("price") / 1000;
                Expect(faults, f.N("cancelledAmount") == cancelled, what + " cancelled value");
                expected -= cancelled;
                c.itemCancels += cancelled;
            } else if (cancel == "S") {
                Expect(faults, f.N("surchargeCancelled") == surcharge,
                       what + " cancelled surcharge");
                c.itemCancels += expected;
                expected = 0;
            } else {
                Expect(
                    faults,
                    cancel == "N" && f.N("cancelledQuantity") == 0 && f.N("cancelledAmount") == 0,
                    what + " cancel fields");
            }
            Expect(faults, total == expected, Equation(what + " total", total, expected));
            c.hasItems = true;
            c.itemTotals += total;
            c.itemDiscounts += discount;
            if (cancel != "S") c.liveSurcharges += surcharge;
        } else if (&layout == &kE20) {
            SaleRecord& v = vouchers[f.N("coo")];
            const std::string cancel = f.X("cancelled");
            const long long surcharge = f.N("surcharge");
            const long long expected =
                cancel == "S" ? 0 : f.N("amount") - f.N("discount") + surcharge;
            const std::string what = "E20 COO " + S(f.N("coo")) + " operation " + S(f.N("item"));
            Expect(faults, cancel == "S" || cancel == "N", what + " cancel indicator");
            Expect(faults, f.N("total") == expected,
                   Equation(what + " total", f.N("total"), expected));
            Expect(faults, f.N("surchargeCancelled") == (cancel == "S" ? surcharge : 0),
                   what + " cancelled surcharge");
            v.hasItems = true;
            v.itemTotals += f.N("total");
        } else if (&layout == &kE17) {
            DayRecord& day = days[f.N("crz")];
            day.crz = f.N("crz");
            day.nonFiscal += f.N("amount");
            day.hasNonFiscal = true;
        } else if (&layout == &kE18) {
            DayRecord& day = days[f.N("crz")];
            day.crz = f.N("crz");
            (f.X("payment") == "Troco" ? day.change : day.payments) += f.N("amount");
            day.hasPayments = true;
        } else if (&layout == &payments) {
            const long long amount = f.N("amount"), reversed = f.N("reversedAmount");
            // "N" nothing reversed, "S" all of the payment, "P" a part of it.
            const std::string flag = f.X("reversed");
            Expect(faults,
                   (flag == "N" && reversed == 0) ||
                       (flag == "S" && reversed > 0 && reversed == amount) ||
                       (flag == "P" && reversed > 0 && reversed < amount),
                   layout.type + " COO " + S(f.N("coo")) + " reversal " + flag + " " + S(reversed) +
                       " of " + S(amount));
            paid[f.N("coo")] += amount;
        }
    }
    // The Z reduction that closes a document: the first one after it (by COO).
    auto dayOf = [&](long long coo) -> DayRecord* {
        DayRecord* found = nullptr;
        for (auto& d : days)
            if (d.second.coo > coo && (!found || d.second.coo < found->coo)) found = &d.second;
        return found;
    };
    // What the coupons of each CRZ add up to.
    std::map<long long, long long> dayCancels, daySurcharges, dayTotals, dayDiscounts;
    std::map<long long, long long> dayPaid, dayChange;
    std::set<long long> dayHasCoupons;
    for (const auto& entry : coupons) {
        const SaleRecord& record = entry.second;
        const SaleHead& c = record.head;
        const std::string what = couponLayout.type + " COO " + S(c.coo);
        // A coupon cancelled while it was open was never paid: it has no subtotal and no total.
        const bool cancelledOpen = c.cancelled && !paid.count(c.coo);
        if (cancelledOpen)
            Expect(faults, c.subtotal == 0 && c.total == 0,
                   what + " cancelled before its payment keeps a subtotal or a total");
        else if (record.hasItems)
            Expect(faults, c.subtotal == record.itemTotals,
                   Equation(what + " subtotal, its items", c.subtotal, record.itemTotals));
        if (!c.cancelled && !c.date.empty())
            Expect(faults, paid[c.coo] >= c.total, what + " is not paid in full");
        // Its day: the Z reduction of its date that comes after it.
        const DayRecord* day = nullptr;
        for (const auto& d : days)
            if (!day && d.second.date == c.date && d.second.coo > c.coo) day = &d.second;
        if (!day) continue;
        dayHasCoupons.insert(day->crz);
        dayDiscounts[day->crz] += c.discount + record.itemDiscounts;
        // What a cancelled coupon cancels: its total, or its items' when it never had one.
        const long long cancelledTotal = cancelledOpen ? record.itemTotals
                                         : c.cancelled ? c.total
                                                       : 0;
        dayCancels[day->crz] += record.itemCancels + cancelledTotal;
        if (!c.cancelled) {
            dayTotals[day->crz] += c.total;
            daySurcharges[day->crz] += c.surcharge + record.liveSurcharges;
        }
    }
    for (const auto& entry : vouchers) {
        const SaleHead& v = entry.second.head;
        const std::string what = "E19 COO " + S(v.coo);
        if (entry.second.hasItems)
            Expect(
                faults, v.subtotal == entry.second.itemTotals,
                Equation(what + " subtotal, its operations", v.subtotal, entry.second.itemTotals));
        if (!v.cancelled && paid.count(v.coo))
            Expect(faults, paid[v.coo] >= v.total, what + " is not paid in full");
    }
    // What the live documents paid, and the change they gave, day by day; a
    // file without its reductions (E12) tells no day: all of it is one.
    const bool byDay =
        std::any_of(days.begin(), days.end(), [](const auto& d) { return d.second.coo > 0; });
    long long allPaid = 0, allChange = 0;
    for (const auto& entry : paid) {
        DayRecord* day = dayOf(entry.first);
        const SaleHead* sale = nullptr;
        for (const std::map<long long, SaleRecord>* sales : {&coupons, &vouchers})
            if (sales->count(entry.first)) sale = &sales->at(entry.first).head;
        if (sale && sale->cancelled) continue;
        const long long change =
            sale && entry.second > sale->total ? entry.second - sale->total : 0;
        allPaid += entry.second;
        allChange += change;
        if (!day) continue;
        dayPaid[day->crz] += entry.second;
        dayChange[day->crz] += change;
    }
    if (!byDay) {
        long long declared = 0, given = 0;
        bool any = false;
        for (const auto& d : days) {
            declared += d.second.payments;
            given += d.second.change;
            any = any || d.second.hasPayments;
        }
        if (any) {
            Expect(faults, declared == allPaid,
                   Equation("E18 means of payment, E21", declared, allPaid));
            Expect(faults, given == allChange,
                   Equation("E18 change, what the documents paid over", given, allChange));
        }
    }
    for (const auto& entry : days) {
        const DayRecord& day = entry.second;
        const std::string what = reductions.type + " CRZ " + S(day.crz);
        if (day.hasNonFiscal && !day.totals.empty())
            Expect(faults, day.nonFiscal == day.Total({"OPNF"}),
                   Equation("E17 CRZ " + S(day.crz) + " non-fiscal totalizers, E13 OPNF",
                            day.nonFiscal, day.Total({"OPNF"})));
        if (byDay && day.hasPayments && !paid.empty()) {
            Expect(faults, day.payments == dayPaid[day.crz],
                   Equation("E18 CRZ " + S(day.crz) + " means of payment, E21", day.payments,
                            dayPaid[day.crz]));
            Expect(faults, day.change == dayChange[day.crz],
                   Equation("E18 CRZ " + S(day.crz) + " change, what the documents paid over",
                            day.change, dayChange[day.crz]));
        }
        if (day.totals.empty()) continue;
        const long long cancels = day.Total({"Can-T", "Can-S"});
        const long long discounts = day.Total({"DT", "DS"});
        Expect(faults, day.gross == day.TaxTotalizers() + cancels + discounts,
               Equation(what + " gross, tax totalizers + cancels + discounts", day.gross,
                        day.TaxTotalizers() + cancels + discounts));
        if (!dayHasCoupons.count(day.crz)) continue;
        Expect(faults, day.TaxTotalizers() == dayTotals[day.crz],
               Equation(what + " tax totalizers, live coupons", day.TaxTotalizers(),
                        dayTotals[day.crz]));
        Expect(
            faults, discounts == dayDiscounts[day.crz],
            Equation(what + " DT + DS, the coupons' discounts", discounts, dayDiscounts[day.crz]));
        Expect(faults, cancels == dayCancels[day.crz],
               Equation(what + " Can-T + Can-S, what was cancelled", cancels, dayCancels[day.crz]));
        Expect(faults, day.Total({"AT", "AS"}) == daySurcharges[day.crz],
               Equation(what + " AT + AS, the live surcharges", day.Total({"AT", "AS"}),
                        daySurcharges[day.crz]));
    }
    return faults;
}

// ---------------------------------------------------------------- SINTEGRA

namespace {

// The grand total grows by each day's gross sale: for CRZ n and n - 1 both in
// a file, GT(n) - GT(n - 1) = gross(n). crz -> (gross, GT).
void ExpectGrandTotalGrowth(Faults& faults, const std::string& what,
                            const std::map<long long, std::pair<long long, long long>>& days) {
    for (const auto& day : days) {
        const auto before = days.find(day.first - 1);
        if (before == days.end()) continue;
        const long long growth = day.second.second - before->second.second;
        Expect(faults, growth == day.second.first,
               Equation(what + " CRZ " + S(day.first) + " GT growth, gross sale", growth,
                        day.second.first));
    }
}

int SintegraRank(const std::string& type) {
    static const char* const order[] = {"10", "11", "60M", "60D", "60I", "60R", "75", "90"};
    for (int i = 0; i < 8; ++i)
        if (type == order[i]) return i;
    return type == "60A" ? 2 : -1;
}

bool NoIcms(const std::string& rate) {
    return rate == "F" || rate == "I" || rate == "N" || rate == "ISS";
}

}  // namespace

Faults CheckSintegra(const std::string& content) {
    Faults faults = CheckLineEnds(content);
    const std::vector<std::string> lines = Lines(content);
    const std::vector<const RecordLayout*> layouts = {&kS10,  &kS11,  &kS60M, &kS60A,
                                                      &kS60D, &kS60I, &kS60R, &kS75};
    using DayRate = std::pair<std::string, std::string>;  // date (or month), rate
    std::map<DayRate, long long> analytic, daily, items, monthlyFromDaily, monthly;
    std::map<std::tuple<std::string, std::string, std::string>, long long> dailyIcms, itemIcms;
    std::map<std::string, int> counts;
    int rank = 0;
    std::string masterDate;
    long long masterGross = 0, masterSum = 0;
    bool hasMaster = false, hasAnalytic = false;
    std::map<long long, std::pair<long long, long long>> grandTotals;  // by CRZ
    std::pair<std::string, std::string> taxpayer;                      // 10's CNPJ and IE
    auto closeMaster = [&]() {
        if (hasMaster && hasAnalytic)
            Expect(faults, masterGross == masterSum,
                   Equation("60M " + masterDate + " gross, its 60A", masterGross, masterSum));
        hasMaster = hasAnalytic = false;
        masterSum = 0;
    };
    for (const std::string& line : lines) {
        Expect(faults, line.size() == 126,
               "record of " + S(static_cast<long long>(line.size())) +
                   " characters: " + line.substr(0, 20));
        const RecordLayout* layout =
            line.compare(0, 2, "90") == 0 ? nullptr : LayoutOf(line, layouts);
        const std::string type = layout ? layout->type : line.substr(0, 2);
        const int here = SintegraRank(type);
        if (here < 0) {
            faults.push_back("unknown record: " + line.substr(0, 20));
            continue;
        }
        Expect(faults, here >= rank, type + " out of order");
        rank = here;
        ++counts[type.substr(0, 2)];
        ++counts["all"];
        if (!layout) continue;
        const Fields f(*layout, line, faults);
        if (type == "10") {
            taxpayer = {f.X("cnpj"), f.X("ie")};
            Expect(faults, ValidCnpj(f.X("cnpj")),
                   "10 CNPJ fails its check digits: " + f.X("cnpj"));
            Expect(faults, ValidIe(f.X("ie"), f.X("uf")),
                   "10 IE " + f.X("ie") + " is no IE of " + f.X("uf"));
            const std::string from = f.X("dateFirst"), to = f.X("dateLast");
            Expect(faults, from <= to && from.substr(0, 6) == to.substr(0, 6),
                   "10 period " + from + " to " + to + " is not within one month");
        } else if (type == "60M") {
            closeMaster();
            hasMaster = true;
            masterDate = f.X("date");
            masterGross = f.N("gross");
            grandTotals[f.N("crz")] = {masterGross, f.N("gt")};
        } else if (type == "60A") {
            Expect(faults, hasMaster && f.X("date") == masterDate, "60A without its 60M");
            hasAnalytic = true;
            masterSum += f.N("amount");
            if (f.X("rate") != "CANC" && f.X("rate") != "DESC")
                analytic[{f.X("date"), f.X("rate")}] += f.N("amount");
        } else if (type == "60D" || type == "60I" || type == "60R") {
            const std::string rate = f.X("rate");
            const long long amount = f.N("amount"), base = f.N("base");
            Expect(faults, base == (NoIcms(rate) ? 0 : amount),
                   type + " " + f.X("code") + " base " + S(base) + " for rate " + rate);
            if (type == "60R") {
                monthly[{f.X("month"), rate + "|" + f.X("code")}] += amount;
                continue;
            }
            const std::string date = f.X("date");
            const std::tuple<std::string, std::string, std::string> product{date, f.X("code"),
                                                                            rate};
            if (type == "60D") {
                daily[{date, rate}] += amount;
                dailyIcms[product] += f.N("icms");
                monthlyFromDaily[{date.substr(4, 2) + date.substr(0, 4),
                                  rate + "|" + f.X("code")}] += amount;
            } else {
                items[{date, rate}] += amount;
                itemIcms[product] += f.N("icms");
                if (!NoIcms(rate))
                    Expect(faults, f.N("icms") == base * std::stoll(rate) / 10000,
                           "60I COO " + f.X("coo") + " item " + f.X("item") + " ICMS");
            }
        }
    }
    closeMaster();
    ExpectGrandTotalGrowth(faults, "60M", grandTotals);
    // Per day and rate: the 60A, the 60D and the 60I tell the same sale.
    auto same = [&](const std::map<DayRate, long long>& a, const std::map<DayRate, long long>& b,
                    const char* what) {
        if (a.empty() || b.empty()) return;
        std::set<DayRate> keys;
        for (const auto& e : a) keys.insert(e.first);
        for (const auto& e : b) keys.insert(e.first);
        for (const DayRate& key : keys) {
            const long long left = a.count(key) ? a.at(key) : 0,
                            right = b.count(key) ? b.at(key) : 0;
            Expect(faults, left == right,
                   Equation(std::string(what) + " " + key.first + " " + key.second, left, right));
        }
    };
    // ISS has no 60D or 60I lines of its own apart from the items, and rates with nothing sold
    // none.
    std::map<DayRate, long long> sold = analytic;
    for (auto it = sold.begin(); it != sold.end();)
        it = it->second == 0 ? sold.erase(it) : std::next(it);
    same(sold, daily, "60A / 60D");
    same(sold, items, "60A / 60I");
    same(daily, items, "60D / 60I");
    same(monthlyFromDaily, monthly, "60D / 60R");
    if (!dailyIcms.empty() && !itemIcms.empty())
        for (const auto& e : dailyIcms)
            Expect(faults, itemIcms[e.first] == e.second,
                   "60D ICMS " + std::get<0>(e.first) + " " + std::get<1>(e.first));
    // Record 90: the counts of the 60 and 75 records and of the whole file.
    for (const std::string& line : lines) {
        if (line.compare(0, 2, "90") != 0) continue;
        Expect(faults, line.back() == '1', "90 count of records 90");
        Expect(faults,
               simcommon::Trim(line.substr(2, 14)) == taxpayer.first &&
                   simcommon::Trim(line.substr(16, 14)) == taxpayer.second,
               "90 names another taxpayer than 10: " + line.substr(2, 28));
        for (size_t at = 30; at + 10 <= 125 && line[at] != ' '; at += 10) {
            const std::string type = line.substr(at, 2);
            const long long count = Counter(line.substr(at + 2, 8));
            const long long expected = type == "99" ? counts["all"] : counts[type];
            Expect(faults, count == expected, Equation("90 count of " + type, count, expected));
        }
    }
    return faults;
}

// ---------------------------------------------------------------- SPED

namespace {

std::vector<std::string> Pipes(const std::string& line) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return {};
    return Split(line.substr(1, line.size() - 2), '|');
}

// "1234,56" in cents; "-1,00" keeps its sign; empty or anything else is nullopt.
std::optional<long long> Cents(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const size_t comma = digits.find(',');
    if (comma == std::string::npos || digits.size() - comma != 3 ||
        !AllDigits(digits.substr(0, comma)) || !AllDigits(digits.substr(comma + 1)))
        return std::nullopt;
    const long long value =
        std::stoll(digits.substr(0, comma)) * 100 + std::stoll(digits.substr(comma + 1));
    return negative ? -value : value;
}

}  // namespace

namespace {

// C420's totalizer as the EFD guide's table of the Z reduction's partial
// totalizers names it: "T1800" (ICMS) or "S0500" (ISSQN) with the
// totalizer's number ("01") in NR_TOT; "F1", "I1", "N1" (ICMS), "FS1", "IS1",
// "NS1" (ISSQN), "OPNF", "DT", "DS", "AT", "AS", "Can-T", "Can-S" without one.
enum class SpedTotal { Icms, Iss, Other, Unknown };

SpedTotal SpedTotalOf(const std::string& code, const std::string& number) {
    const bool numbered = number.size() == 2 && AllDigits(number);
    if (code.size() == 5 && (code[0] == 'T' || code[0] == 'S') && AllDigits(code.substr(1)))
        return !numbered ? SpedTotal::Unknown : code[0] == 'T' ? SpedTotal::Icms : SpedTotal::Iss;
    if (!number.empty()) return SpedTotal::Unknown;
    const size_t letters = code.size() >= 2 && code[1] == 'S' ? 2 : 1;
    if (code.size() > letters && (code[0] == 'F' || code[0] == 'I' || code[0] == 'N') &&
        AllDigits(code.substr(letters)))
        return letters == 2 ? SpedTotal::Iss : SpedTotal::Icms;
    static const std::set<std::string> kOthers = {"OPNF", "DT", "DS", "AT", "AS", "Can-T", "Can-S"};
    return kOthers.count(code) ? SpedTotal::Other : SpedTotal::Unknown;
}

// The records a profile's words name ("C400, C405, C410 ..."); every record
// for "Todos os registros"; nullopt when there is no profile to hold to.
std::optional<std::set<std::string>> ProfileRecords(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::set<std::string> named = {"C001", "C990"};
    if (text.find("Todos") != std::string::npos) {
        for (const char* reg :
             {"C400", "C405", "C410", "C420", "C425", "C460", "C465", "C470", "C490", "C495"})
            named.insert(reg);
        return named;
    }
    for (size_t at = text.find('C'); at != std::string::npos; at = text.find('C', at + 1))
        if (at + 4 <= text.size() && AllDigits(text.substr(at + 1, 3)))
            named.insert(text.substr(at, 4));
    return named;
}

}  // namespace

Faults CheckSped(const std::string& content, const SpedProfileRule& profile) {
    Faults faults = CheckLineEnds(content);
    const std::vector<std::string> lines = Lines(content);
    auto money = [&](const std::vector<std::string>& f, size_t i) {
        const std::optional<long long> value = i < f.size() ? Cents(f[i]) : std::nullopt;
        if (!value)
            faults.push_back(f[0] + " field " + S(static_cast<long long>(i + 1)) + " is not money");
        return value.value_or(0);
    };
    static const std::map<std::string, size_t> kFields = {
        {"C001", 2},  {"C400", 5}, {"C405", 7},  {"C410", 3}, {"C420", 5},  {"C425", 7},
        {"C460", 10}, {"C465", 3}, {"C470", 11}, {"C490", 8}, {"C495", 15}, {"C990", 2}};
    const std::optional<std::set<std::string>> allowed = ProfileRecords(profile.text);
    // A profile that names C470 has them under every live C460 with ICMS items.
    const bool itemsExpected = !allowed || allowed->count("C470");
    struct Day {
        std::string what;
        long long gross = 0, declared = 0, icmsTotals = 0, pis = 0, cofins = 0;
        long long documentPis = 0, documentCofins = 0, summaryPis = 0, summaryCofins = 0;
        long long analytic = 0, itemValues = 0;
        bool contributions = false, detailed = false, itemised = false, summarised = false;
        std::map<std::string, long long> totalizers, summaries;
    };
    std::vector<Day> days;
    std::map<long long, std::pair<long long, long long>> grandTotals;  // by CRZ
    long long periodBase = 0, periodIcms = 0, summaryBase = 0, summaryIcms = 0;
    bool summaryOfPeriod = false;
    std::set<std::string> seen;
    // A C460 and the C465 and C470 after it.
    struct Receipt {
        std::string what;
        long long value = 0, pis = 0, cofins = 0, items = 0, itemPis = 0, itemCofins = 0;
        bool cancelled = false, open = false, hasItems = false, hasCfe = false;
    } document;
    auto closeDocument = [&]() {
        if (!document.open) return;
        if (!document.cancelled && (document.hasItems || itemsExpected)) {
            Expect(faults, document.value == document.items,
                   Equation(document.what + " VL_DOC, its C470", document.value, document.items));
            Expect(faults,
                   document.pis == document.itemPis && document.cofins == document.itemCofins,
                   document.what + " PIS/COFINS, its C470");
        }
        document.open = false;
    };
    std::string lastTotalizer;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = Pipes(lines[i]);
        const auto expected = f.empty() ? kFields.end() : kFields.find(f[0]);
        if (expected == kFields.end()) {
            faults.push_back("unknown line: " + lines[i].substr(0, 20));
            continue;
        }
        if (f.size() != expected->second) {
            faults.push_back(f[0] + " has " + S(static_cast<long long>(f.size())) + " fields");
            continue;
        }
        const std::string& reg = f[0];
        if (allowed && !allowed->count(reg) && seen.insert(reg).second)
            faults.push_back(reg + " is not in the profile \"" + profile.text + "\"");
        if (summaryOfPeriod && reg != "C495" && reg != "C990")
            faults.push_back(reg + " after the C495");
        if (reg != "C470" && reg != "C465") closeDocument();
        if (reg == "C405") {
            days.push_back(Day());
            days.back().what = "C405 CRZ " + f[3];
            days.back().gross = money(f, 6);
            grandTotals[Counter(f[3])] = {days.back().gross, money(f, 5)};
        } else if (reg == "C990") {
            Expect(faults, Counter(f[1]) == static_cast<long long>(lines.size()),
                   Equation("C990 count", Counter(f[1]), static_cast<long long>(lines.size())));
        } else if (reg == "C495") {
            summaryOfPeriod = true;
            const std::string what = "C495 " + f[2] + " at " + f[1];
            Expect(faults, simcommon::Trim(profile.uf) == "BA",
                   what + ": a record of Bahia's, the UF is \"" + profile.uf + "\"");
            // VL_ITEM - VL_DESC - VL_CANC + VL_ACMO = VL_BC_ICMS + VL_ISEN + VL_NT + VL_ICMS_ST
            const long long left = money(f, 6) - money(f, 7) - money(f, 8) + money(f, 9);
            const long long right = money(f, 10) + money(f, 12) + money(f, 13) + money(f, 14);
            Expect(faults, left == right,
                   Equation(what + ": item - discount - cancel + surcharge, its destinations", left,
                            right));
            summaryBase += money(f, 10);
            summaryIcms += money(f, 11);
        } else if (days.empty()) {
            continue;
        } else if (reg == "C410") {
            days.back().contributions = true;
            days.back().pis = money(f, 1);
            days.back().cofins = money(f, 2);
        } else if (reg == "C420") {
            const SpedTotal kind = SpedTotalOf(f[1], f[3]);
            Expect(faults, kind != SpedTotal::Unknown,
                   "C420 COD_TOT_PAR \"" + f[1] + "\" NR_TOT \"" + f[3] +
                       "\" is no totalizer of the table");
            lastTotalizer = f[1] + "/" + f[3];
            const long long amount = money(f, 2);
            days.back().totalizers[lastTotalizer] += amount;
            if (kind == SpedTotal::Icms || kind == SpedTotal::Iss || f[1] == "Can-T" ||
                f[1] == "Can-S" || f[1] == "DT" || f[1] == "DS")
                days.back().declared += amount;
            if (kind == SpedTotal::Icms) days.back().icmsTotals += amount;
        } else if (reg == "C425") {
            days.back().summarised = true;
            days.back().summaries[lastTotalizer] += money(f, 4);
            days.back().summaryPis += money(f, 5);
            days.back().summaryCofins += money(f, 6);
        } else if (reg == "C460") {
            days.back().detailed = true;
            document = Receipt();
            document.open = true;
            document.what = "C460 COO " + f[3];
            document.cancelled = f[2] == "02";
            if (document.cancelled) {
                bool onlyIdentity = true;
                for (size_t k = 4; k < f.size(); ++k) onlyIdentity = onlyIdentity && f[k].empty();
                Expect(faults, onlyIdentity, document.what + " is cancelled but carries values");
                continue;
            }
            Expect(faults, f[8].empty() || ValidCpfOrCnpj(f[8]),
                   document.what + " buyer's CPF/CNPJ fails its check digits: " + f[8]);
            document.value = money(f, 5);
            document.pis = money(f, 6);
            document.cofins = money(f, 7);
            days.back().documentPis += document.pis;
            days.back().documentCofins += document.cofins;
        } else if (reg == "C465") {
            const bool under =
                document.open && !document.cancelled && !document.hasItems && !document.hasCfe;
            Expect(faults, under, "C465 not right after a live C460");
            // 44 digits, the issuer's CNPJ and the key's check digit.
            Expect(faults, ValidAccessKey(f[1]), "C465 CHV_CFE is no access key: " + f[1]);
            Expect(faults, !f[2].empty() && AllDigits(f[2]), "C465 NUM_CCF: " + f[2]);
            document.hasCfe = true;
        } else if (reg == "C470") {
            if (!document.open || document.cancelled) {
                faults.push_back("C470 without a live C460 before it");
                continue;
            }
            document.hasItems = true;
            days.back().itemised = true;
            document.items += money(f, 5);
            document.itemPis += money(f, 9);
            document.itemCofins += money(f, 10);
            days.back().itemValues += money(f, 5);
        } else if (reg == "C490") {
            days.back().analytic += money(f, 4);
            const long long base = money(f, 5);
            Expect(faults, base == (f[1] == "000" ? money(f, 4) : 0), "C490 CST " + f[1] + " base");
            periodBase += base;
            periodIcms += money(f, 6);
        }
    }
    closeDocument();
    ExpectGrandTotalGrowth(faults, "C405", grandTotals);
    if (summaryOfPeriod) {
        Expect(faults, summaryBase == periodBase,
               Equation("C495 VL_BC_ICMS, the C490", summaryBase, periodBase));
        Expect(faults, summaryIcms == periodIcms,
               Equation("C495 VL_ICMS, the C490", summaryIcms, periodIcms));
    }
    for (const Day& day : days) {
        Expect(faults, day.gross == day.declared,
               Equation(day.what + " VL_BRT, C420 tax totalizers + cancels + discounts", day.gross,
                        day.declared));
        Expect(faults, day.analytic == day.icmsTotals,
               Equation(day.what + " C490, the ICMS tax totalizers", day.analytic, day.icmsTotals));
        if (day.itemised)
            Expect(faults, day.itemValues == day.analytic,
                   Equation(day.what + " C470 of the day, C490", day.itemValues, day.analytic));
        if (day.contributions && day.detailed)
            Expect(faults, day.pis == day.documentPis && day.cofins == day.documentCofins,
                   day.what + " C410, the C460 PIS/COFINS");
        else if (day.contributions && day.summarised)
            Expect(faults, day.pis == day.summaryPis && day.cofins == day.summaryCofins,
                   day.what + " C410, the C425 PIS/COFINS");
        for (const auto& summary : day.summaries)
            Expect(faults, summary.second == day.totalizers.at(summary.first),
                   Equation(day.what + " C425 of " + summary.first, summary.second,
                            day.totalizers.at(summary.first)));
    }
    return faults;
}

}  // namespace fiscal
