// What the QuorMFD DLLs' SINTEGRA and SPED Fiscal generations ask for, read
// into the fiscal core's options (FiscalFiles.h, SpedFile.h): the month of a
// SINTEGRA file and its taxpayer's data, a SPED file's profile as each family
// names it and its parameters. The arguments come as the program typed them:
// texts trimmed (one blank is none), the numeric fields of the records taken
// by their digits. Pure logic: no Windows calls.
#pragma once

#include <optional>
#include <string>

#include "FiscalFiles.h"
#include "FiscalHistory.h"
#include "SpedFile.h"

namespace quorsim {

// The UF the printer's present user is registered in ("" when none is).
std::string UfOf(const fiscal::History& history);

// A month of a year as a range of dates; nullopt for a month outside 1 to 12
// or a year outside 2000 to 9999.
std::optional<fiscal::Range> MonthRange(int year, int month);

// QuorGeraSintegra's taxpayer's data, in the order it takes them.
struct SintegraTaxpayer {
    std::string companyName, address;
    int number = 0;
    std::string complement, district, postcode, town, telephone, fax, contact;
};
// Records 10 and 11 (the taxpayer), 90 (the totals) and those of the mask
// (1 60M, 2 60A, 4 60D, 8 60I, 16 60R, 32 75); nullopt for a mask without
// 60M or with other bits, or a number of more than five digits.
std::optional<fiscal::SintegraOptions> SintegraOptionsOf(const SintegraTaxpayer& taxpayer,
                                                         const std::string& uf, int recordMask);

// The profile a family's window calls "A", "B" or "T" (every record);
// nullopt for any other code.
std::optional<fiscal::SpedProfile> SpedProfileOf(int family, const std::string& code);

// QuorGeraSpedFiscalECF's and QuorGeraSpedFiscalCompleto's parameters past
// the files, the dates and the profile.
struct SpedRequest {
    std::string cfop, remarkCode, pisRate, cofinsRate;
    std::string establishment, ibgeTown;  // the complete file's
};
// nullopt when a rate is no number of at most two decimals from 0 to 100 (an
// empty one is 0) or, for the complete file, the IBGE code is not 7 digits.
// The complete file names the accountant of every simulated printer's user.
std::optional<fiscal::SpedFileOptions> SpedOptionsOf(fiscal::SpedProfile profile,
                                                     const SpedRequest& request,
                                                     const std::string& uf, bool complete);

}  // namespace quorsim
