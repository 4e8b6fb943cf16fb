// Run-time binding of a printer DLL's exports by name, shared by every DLL's table.
#pragma once

#include <windows.h>

// Loads a DLL by its full path in the folder of the running executable, never
// by bare name (the search path would let a planted copy win). fileName must be
// a plain file name. Returns null when the path does not fit or loading fails.
HMODULE LoadPrinterDllFromProgramFolder(const char* fileName);

// Binds one slot: the export when the DLL has it, else the stub (same
// signature, returns a failure code). A null dll binds the stub.
// GetProcAddress gives a generic pointer; going through void(*)() is the cast
// the compiler accepts between unrelated function types.
template <typename Pointer>
bool BindExport(HMODULE dll, const char* name, Pointer stub, Pointer* slot) {
    const FARPROC found = dll ? ::GetProcAddress(dll, name) : nullptr;
    *slot = found ? reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(found)) : stub;
    return found != nullptr;
}

// Lets a stub name its parameters without using them.
template <typename... T>
void IgnoreArguments(const T&...) {}
