#pragma once
// Temporary folders and the simulated printer's state folder for Orvix tests.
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
