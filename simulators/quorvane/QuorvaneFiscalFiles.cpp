#include "QuorvaneFiscalFiles.h"

#include "SimText.h"

namespace quorsim {

namespace {

using simcommon::AllDigits;
using simcommon::Trim;

std::string DigitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// A rate in hundredths of a percent: "1,65", "00,00"; none is 0.
bool Rate(const std::string& text) {
    const std::string rate = Trim(text);
    long long value = 0;
    return rate.empty() || (simcommon::ParseDecimal(rate, 2, value) && value >= 0 && value <= 10000);
}

// The accountant of the complete SPED file (0100): the generation's calls
// give none, so the simulated DLLs name this one for every user.
fiscal::SpedAccountant Accountant() {
    fiscal::SpedAccountant a;
    a.name = "CARLOS PEREIRA";
    a.cpf = "11144477735";
    a.crc = "1SP123456O5";
    a.postcode = "01310100";
    a.address = "AVENIDA PAULISTA";
    a.number = "900";
    a.district = "BELA VISTA";
    a.phone = "1132221100";
    a.email = "carlos@escritoriomodelo.com.br";
    a.ibgeTown = "3550308";
    return a;
}

}  // namespace

std::string UfOf(const fiscal::History& history) {
    return history.users.empty() ? std::string() : history.users.back().uf;
}

std::optional<fiscal::Range> MonthRange(int year, int month) {
    if (year < 2000 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    const std::string monthYear = simcommon::Digits(month, 2) + std::to_string(year);
    return fiscal::Range{0, "01" + monthYear,
                         simcommon::Digits(simcommon::DaysInMonth(month, year), 2) + monthYear};
}

std::optional<fiscal::SintegraOptions> SintegraOptionsOf(const SintegraTaxpayer& t,
                                                         const std::string& uf, int recordMask) {
    constexpr int kRecords = 0x3F, k60M = 0x01, kTaxpayerAndTotals = 0x40;
    constexpr int kMaxNumber = 99999;
    if ((recordMask & ~kRecords) != 0 || (recordMask & k60M) == 0) return std::nullopt;
    if (t.number < 0 || t.number > kMaxNumber) return std::nullopt;
    fiscal::SintegraOptions options;
    options.flags = recordMask | kTaxpayerAndTotals;
    options.taxpayer = {Trim(t.companyName), Trim(t.address),     std::to_string(t.number),
                        Trim(t.complement),  Trim(t.district),     Trim(t.town),
                        DigitsOf(t.postcode), uf,                  DigitsOf(t.fax),
                        DigitsOf(t.telephone), Trim(t.contact)};
    return options;
}

std::optional<fiscal::SpedProfile> SpedProfileOf(int family, const std::string& code) {
    using P = fiscal::SpedProfile;
    const bool third = family == 3;
    if (code == "A") return third ? P::Quorvane3A : P::QuorvaneA;
    if (code == "B") return third ? P::Quorvane3B : P::QuorvaneB;
    if (code == "T") return third ? P::Quorvane3All : P::QuorvaneAll;
    return std::nullopt;
}

std::optional<fiscal::SpedFileOptions> SpedOptionsOf(fiscal::SpedProfile profile,
                                                     const SpedRequest& request,
                                                     const std::string& uf, bool complete) {
    if (!Rate(request.pisRate) || !Rate(request.cofinsRate)) return std::nullopt;
    const std::string town = Trim(request.ibgeTown);
    if (complete && (town.size() != 7 || !AllDigits(town))) return std::nullopt;
    fiscal::SpedFileOptions options;
    options.sped.profile = profile;
    options.sped.parameters = {Trim(request.cfop), Trim(request.pisRate), Trim(request.cofinsRate),
                               Trim(request.remarkCode), uf};
    options.name = Trim(request.establishment);
    options.ibgeTown = town;
    options.accountant = Accountant();
    // The taxpayer's EFD profile: B for the summarised records, A for the detailed ones.
    const bool summarised =
        profile == fiscal::SpedProfile::QuorvaneB || profile == fiscal::SpedProfile::Quorvane3B;
    options.taxProfile = summarised ? "B" : "A";
    return options;
}

}  // namespace quorsim
