#pragma once
// What the printer state dialog hands its worker, and what the worker reads
// into it. No windows.h: the dialog's text is decoded from it by a window-free
// function (PrinterInfoDecoder).
#include <cstddef>

// The worker's actions.
enum PrinterInfoAction : int {
    kReadPrinterState = 0,    // the day data, the clock and the state text
    kPrintPendingZ = 1,       // the Z reduction of an earlier day
    kCancelOpenDocument = 2,  // ends the document the fiscal word names
};

// Reply buffers, each at least as long as the longest reply the DLL gives.
constexpr std::size_t kStateReplySize = 100;  // the state text, the day data
constexpr std::size_t kClockReplySize = 20;   // DDMMAAAAHHMMSS
constexpr std::size_t kZReplySize = 12;

// Zero-filled before each run. The worker owns its own copy (RunJobInWaitBox),
// so a worker whose wait the user gave up writes only into that copy.
struct PrinterInfoJob {
    int nAction;
    char szStatus[kStateReplySize];   // the 20-character state text (PrinterStatusText)
    char szJornada[kStateReplySize];  // the fiscal day's data; character 65 is "1" while a Z reduction pends
    char szClock[kClockReplySize];
    char szRzReply[kZReplySize];
    // Each query's own result: a failed query is shown as failed, never decoded.
    int nJornadaResult;
    int nClockResult;
    int nStatusResult;
    int nResult;              // preset to 1; then each call's result as it comes, the port's closing left out
    unsigned char bFinished;  // the worker's last act, after the port is closed
};
