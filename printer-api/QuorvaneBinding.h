// Run-time binding of the Quorvane DLLs into their tables: "QUORFI32.DLL",
// "QuorMFD.dll" / "QuorMFD2.dll" (one table) and "QuorMFD3.dll".
#pragma once

#include <windows.h>

#include "DllBinding.h"
#include "QuorMFD.h"
#include "QuorMFD3.h"
#include "Quorfi32.h"

// What a slot whose export the DLL lacks returns: an execution error for
// QUORFI32, and for the QuorMFD DLLs the result callers know as "missing DLL
// or function".
constexpr int kQuorMissingExport = -1;

// Each fills every slot of its table by export name; a missing export gets a
// stub with the same signature that returns kQuorMissingExport (a null dll
// binds every slot to its stub). Each returns how many exports were found.
int BindQuorfi32Table(HMODULE dll, quorfi32::Table* table);
int BindQuorMfdTable(HMODULE dll, quormfd::Table* table);
int BindQuorMfd3Table(HMODULE dll, quormfd3::Table* table);
