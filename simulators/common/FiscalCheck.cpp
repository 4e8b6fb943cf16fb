#include "FiscalCheck.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "FiscalHistory.h"
#include "FiscalRecords.h"
#include "SimSwitches.h"
#include "SimText.h"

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

struct CouponRecord {
    long long coo = 0, subtotal = 0, discount = 0, surcharge = 0, total = 0;
    std::string date;
    bool cancelled = false;
    // From its items.
    long long itemTotals = 0, itemDiscounts = 0, liveSurcharges = 0, itemCancels = 0;
    bool hasItems = false;
};

struct DayRecord {
    long long crz = 0, coo = 0, gross = 0;
    std::string date;
    std::map<std::string, long long> totals;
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
            if (IsTaxTotalizer(total.first)) sum += total.second;
        return sum;
    }
};

}  // namespace

Faults CheckCotepe(const std::string& content, bool pafEcf) {
    Faults faults = CheckLineEnds(content);
    const RecordLayout& reductions = pafEcf ? kR02 : kE12;
    const RecordLayout& totalizers = pafEcf ? kR03 : kE13;
    const RecordLayout& couponLayout = pafEcf ? kR04 : kE14;
    const RecordLayout& items = pafEcf ? kR05 : kE15;
    const RecordLayout& payments = pafEcf ? kR07 : kE21;
    const std::vector<const RecordLayout*> layouts =
        pafEcf ? std::vector<const RecordLayout*>{&kR01, &kR02, &kR03, &kR04, &kR05, &kR06, &kR07}
               : std::vector<const RecordLayout*>{&kE01, &kE02, &kE12, &kE13,
                                                  &kE14, &kE15, &kE16, &kE21};
    std::map<long long, DayRecord> days;        // by CRZ
    std::map<long long, CouponRecord> coupons;  // by COO
    std::map<long long, long long> paid;
    for (const auto& record : Records(content, layouts, "EAD", faults)) {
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
        } else if (&layout == &couponLayout) {
            CouponRecord& c = coupons[f.N("coo")];
            c.coo = f.N("coo");
            c.date = f.X("date");
            c.subtotal = f.N("subtotal");
            c.discount = f.N("discount");
            c.surcharge = f.N("surcharge");
            c.total = f.N("total");
            c.cancelled = f.X("cancelled") == "S";
            const std::string what = layout.type + " COO " + S(c.coo);
            Expect(faults, c.total == c.subtotal - c.discount + c.surcharge,
                   Equation(what + " total, subtotal - discount + surcharge", c.total,
                            c.subtotal - c.discount + c.surcharge));
            Expect(faults, f.N("surchargeCancelled") == (c.cancelled ? c.surcharge : 0),
                   what + " cancelled surcharge");
        } else if (&layout == &items) {
            CouponRecord& c = coupons[f.N("coo")];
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
        } else if (&layout == &payments) {
            paid[f.N("coo")] += f.N("amount");
        }
    }
    // What the coupons of each CRZ add up to.
    std::map<long long, long long> dayCancels, daySurcharges, dayTotals, dayDiscounts;
    std::set<long long> dayHasCoupons;
    for (const auto& entry : coupons) {
        const CouponRecord& c = entry.second;
        const std::string what = couponLayout.type + " COO " + S(c.coo);
        if (c.hasItems)
            Expect(faults, c.subtotal == c.itemTotals,
                   Equation(what + " subtotal, its items", c.subtotal, c.itemTotals));
        if (!c.cancelled && !c.date.empty())
            Expect(faults, paid[c.coo] >= c.total, what + " is not paid in full");
        // Its day: the Z reduction of its date that comes after it.
        const DayRecord* day = nullptr;
        for (const auto& d : days)
            if (!day && d.second.date == c.date && d.second.coo > c.coo) day = &d.second;
        if (!day) continue;
        dayHasCoupons.insert(day->crz);
        dayDiscounts[day->crz] += c.discount + c.itemDiscounts;
        dayCancels[day->crz] += c.itemCancels + (c.cancelled ? c.total : 0);
        if (!c.cancelled) {
            dayTotals[day->crz] += c.total;
            daySurcharges[day->crz] += c.surcharge + c.liveSurcharges;
        }
    }
    for (const auto& entry : days) {
        const DayRecord& day = entry.second;
        if (day.totals.empty()) continue;
        const std::string what = reductions.type + " CRZ " + S(day.crz);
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
        if (type == "60M") {
            closeMaster();
            hasMaster = true;
            masterDate = f.X("date");
            masterGross = f.N("gross");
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

Faults CheckSped(const std::string& content) {
    Faults faults = CheckLineEnds(content);
    const std::vector<std::string> lines = Lines(content);
    auto money = [&](const std::vector<std::string>& f, size_t i) {
        const std::optional<long long> value = i < f.size() ? Cents(f[i]) : std::nullopt;
        if (!value)
            faults.push_back(f[0] + " field " + S(static_cast<long long>(i + 1)) + " is not money");
        return value.value_or(0);
    };
    static const std::map<std::string, size_t> kFields = {
        {"C001", 2}, {"C400", 5},  {"C405", 7},  {"C410", 3}, {"C420", 5},
        {"C425", 7}, {"C460", 10}, {"C470", 11}, {"C490", 8}, {"C990", 2}};
    struct Day {
        std::string what;
        long long gross = 0, declared = 0, icmsTotals = 0, pis = 0, cofins = 0;
        long long documentPis = 0, documentCofins = 0, summaryPis = 0, summaryCofins = 0;
        long long analytic = 0, itemValues = 0;
        bool detailed = false, summarised = false;
        std::map<std::string, long long> totalizers, summaries;
    };
    std::vector<Day> days;
    // A C460 and the C470 after it.
    struct Receipt {
        std::string what;
        long long value = 0, pis = 0, cofins = 0, items = 0, itemPis = 0, itemCofins = 0;
        bool cancelled = false, open = false;
    } document;
    auto closeDocument = [&]() {
        if (!document.open) return;
        if (!document.cancelled) {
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
        if (reg != "C470") closeDocument();
        if (reg == "C405") {
            days.push_back(Day());
            days.back().what = "C405 CRZ " + f[3];
            days.back().gross = money(f, 6);
        } else if (days.empty()) {
            if (reg == "C990")
                Expect(faults, Counter(f[1]) == static_cast<long long>(lines.size()), "C990 count");
            continue;
        } else if (reg == "C410") {
            days.back().pis = money(f, 1);
            days.back().cofins = money(f, 2);
        } else if (reg == "C420") {
            lastTotalizer = f[1];
            const long long amount = money(f, 2);
            days.back().totalizers[f[1]] += amount;
            if (IsTaxTotalizer(f[1]) || f[1] == "Can-T" || f[1] == "Can-S" || f[1] == "DT" ||
                f[1] == "DS")
                days.back().declared += amount;
            if (IsTaxTotalizer(f[1]) && !IsIss(f[1])) days.back().icmsTotals += amount;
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
            document.value = money(f, 5);
            document.pis = money(f, 6);
            document.cofins = money(f, 7);
            days.back().documentPis += document.pis;
            days.back().documentCofins += document.cofins;
        } else if (reg == "C470") {
            if (!document.open || document.cancelled) {
                faults.push_back("C470 without a live C460 before it");
                continue;
            }
            document.items += money(f, 5);
            document.itemPis += money(f, 9);
            document.itemCofins += money(f, 10);
            days.back().itemValues += money(f, 5);
        } else if (reg == "C490") {
            days.back().analytic += money(f, 4);
            const long long base = money(f, 5);
            Expect(faults, base == (f[1] == "000" ? money(f, 4) : 0), "C490 CST " + f[1] + " base");
        } else if (reg == "C990") {
            Expect(faults, Counter(f[1]) == static_cast<long long>(lines.size()),
                   Equation("C990 count", Counter(f[1]), static_cast<long long>(lines.size())));
        }
    }
    closeDocument();
    for (const Day& day : days) {
        Expect(faults, day.gross == day.declared,
               Equation(day.what + " VL_BRT, C420 tax totalizers + cancels + discounts", day.gross,
                        day.declared));
        Expect(faults, day.analytic == day.icmsTotals,
               Equation(day.what + " C490, the ICMS tax totalizers", day.analytic, day.icmsTotals));
        if (day.detailed) {
            Expect(faults, day.itemValues == day.analytic,
                   Equation(day.what + " C470 of the day, C490", day.itemValues, day.analytic));
            Expect(faults, day.pis == day.documentPis && day.cofins == day.documentCofins,
                   day.what + " C410, the C460 PIS/COFINS");
        } else if (day.summarised) {
            Expect(faults, day.pis == day.summaryPis && day.cofins == day.summaryCofins,
                   day.what + " C410, the C425 PIS/COFINS");
        }
        for (const auto& summary : day.summaries)
            Expect(faults, summary.second == day.totalizers.at(summary.first),
                   Equation(day.what + " C425 of " + summary.first, summary.second,
                            day.totalizers.at(summary.first)));
    }
    return faults;
}

}  // namespace fiscal
