// What the command logic of the simulated DLL asks of its host: the state
// under lock, the port, the current call's switches and the file system.
// The Win32 layer (SimRuntimeWin.cpp) implements it; nothing here needs windows.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "SimControl.h"
#include "SimHost.h"
#include "TirelModel.h"

namespace tirelsim {

// Runs fn on the printer state with the state folder locked: loads the state
// (a fresh printer when there is none), runs fn and saves what it changed.
// Returns fn's result.
int WithState(const std::function<int(PrinterState&, const Hardware&)>& fn);

// The port is the process's own: a new process starts with it closed.
bool PortOpen();
void SetPortOpen(bool open);

// Switches of the export being run by this thread.
using simcommon::CurrentSwitches;
// Records a parameter fault of the current call for the status text.
void ReportParam(int code, int field);

using simcommon::FileExists;
using simcommon::Pause;
using simcommon::ReadFileLimited;
using simcommon::WriteFileReplacing;
// The state folder, without a final separator.
std::string StateFolder();

}  // namespace tirelsim
