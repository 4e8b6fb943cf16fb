#pragma once
// The printer state dialog's reading of what its worker read: the state as
// lines of text, and which of its two actions the state offers. No windows.h.
#include <string>

#include "DetectedPort.h"
#include "PrinterInfoJob.h"

struct PrinterInfoView {
    std::string text;
    bool bZPending;      // a Z reduction pends, the sales period open and no document open
    bool bDocumentOpen;  // the fiscal word leaves a rest
};

// The port line, the clock line and the two state words in lines of their own.
// A failed query is said in place of the state, and then no action is offered.
PrinterInfoView DecodePrinterInfo(const DetectedPort& port, const PrinterInfoJob& job);

// How the open document is ended, chosen by the last digit of the state
// text's fiscal word read as one hexadecimal digit.
enum class DocumentEnd {
    None,
    CancelCheque,     // 9
    CancelNonFiscal,  // 8
    CloseReport,      // 4
    CloseVoucher,     // 3 or 2
    CancelCoupon,     // 1
};
DocumentEnd DocumentEndFor(const char* status);
