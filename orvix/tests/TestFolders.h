#pragma once
// What every Orvix test shares: temporary folders, whole-file reads and writes
// (from tests/support) and a fresh simulated printer. Windows, message boxes and
// file choosers are driven with layers/winui/testkit; the reading dialogs' and
// viewers' suites share more in the support headers beside this one. A helper a
// second suite needs goes into one of these, not into the suite.
#include <windows.h>

#include <SimControl.h>
#include <TestFiles.h>

#include <string>

namespace orvixtest {

using testsupport::ReadFileText;
using testsupport::RemoveTree;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using testsupport::FilesIn;

// A fresh simulated printer for this process and the programs it starts.
class SimulatedPrinter {
public:
    SimulatedPrinter();
    tirelsim::SimFolder& Sim() { return sim_; }

private:
    TempFolder folder_;
    tirelsim::SimFolder sim_;
};

}  // namespace orvixtest
