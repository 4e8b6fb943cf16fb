#pragma once
// The printer state dialog's worker.
#include "PrinterInfoJob.h"

// The worker's work on the port its dialog opened: the job's action, then the
// port closed. Runs on the worker thread behind the wait box.
void PrinterInfoThreadProc(PrinterInfoJob& job);
