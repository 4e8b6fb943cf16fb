// The fiscal files of a reading: Ato COTEPE/ICMS 17/04 (E-records with the EAD
// line), PAF-ECF (R-records), SINTEGRA (type 10, 11, 60 and 75 records) and
// SPED EFD ICMS/IPI block C (C400 to C490). Every total adds up in every file:
// a day's gross sale is its tax totalizers plus its cancels and discounts; a
// document's items carry their share of a subtotal discount or surcharge.
// Pure logic.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TirelReports.h"

namespace tirelsim {

struct ReadingContext {
    const PrinterState& memory;
    const Hardware& hardware;
    const ReadingRequest& request;
    const Selection& selection;

    // The days covered: the dates asked for, else the first and last found (AAAAMMDD).
    std::pair<std::string, std::string> Period() const;
    std::vector<const Document*> Coupons() const;
};

std::string CotepeFile(const ReadingContext& c);
std::string PafFile(const ReadingContext& c);
std::string SintegraFile(const ReadingContext& c);
std::string SpedFile(const ReadingContext& c);

}  // namespace tirelsim
