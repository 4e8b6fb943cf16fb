// Run-time binding of "InterfaceTirel.dll" into PrinterDllTable.
#pragma once

#include <windows.h>

#include "DllBinding.h"
#include "InterfaceTirel.h"

// What a slot whose export the DLL lacks returns: the call fails instead of
// jumping to nothing, and callers treat any non-zero result as a failure.
constexpr int kTirelMissingExport = -1;

// Fills every slot of the table by export name. A missing export gets a stub
// with the same signature that returns kTirelMissingExport. A null dll binds
// every slot to its stub. Returns how many exports were found.
int BindPrinterDllTable(HMODULE dll, PrinterDllTable* table);
