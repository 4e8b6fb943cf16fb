#pragma once
// A worker still inside the printer DLL, as one whose wait was given up leaves
// it: it has called an export that the simulated printer holds until the test
// lets it go. Every entry to the DLL must wait for it (shown) or refuse.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PrinterDll.h"
#include "ReadingTestSupport.h"
#include "TestFolders.h"

namespace orvixtest {

class WorkerInsideDll {
public:
    // The export the worker is held in; none of the entries calls it.
    static constexpr const char* kHeldExport = "TIREL_Obter_Contadores";

    // Starts the worker and waits until its call has entered the DLL.
    explicit WorkerInsideDll(tirelsim::SimFolder& sim) : sim_(sim) {
        sim_.Set(kHeldExport, "block", "1");
        started_ = StartPrinterWorker(&Work, nullptr);
        EXPECT_TRUE(started_);
        EXPECT_TRUE(PumpUntil([this] { return !sim_.CallsTo(kHeldExport).empty(); }));
    }
    ~WorkerInsideDll() { Release(); }

    // The printer answers: the worker leaves the DLL.
    void Release() {
        sim_.Set(kHeldExport, "block", "0");
    }
    // Releases it and waits until it has left.
    bool ReleaseAndWait() {
        Release();
        return PumpUntil([] { return !IsPrinterDllInUse(); });
    }

private:
    static UINT __cdecl Work(LPVOID) {
        char counters[1025] = {};
        g_Printer.TIREL_Obter_Contadores(counters);
        return 0;
    }

    tirelsim::SimFolder& sim_;
    bool started_ = false;
};

}  // namespace orvixtest
