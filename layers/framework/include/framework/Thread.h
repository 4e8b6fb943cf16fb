#pragma once
#include <windows.h>

// A worker's entry: gets the parameter handed to AfxBeginThread; its return
// value is the thread's exit code.
typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

// Starts proc(param) on a new thread at normal priority with the default
// stack, running at once. Returns the thread's id, 0 when it could not be
// created. No handle is kept: a worker is never suspended, stopped or joined.
DWORD AfxBeginThread(AFX_THREADPROC proc, LPVOID param);

namespace framework {
// For tests of what follows a failed start: while refused, AfxBeginThread
// creates no thread and returns 0, as when the system cannot create one.
// Returns the previous setting.
bool RefuseThreadStarts(bool refuse);
// For tests of what a starter has done before its worker runs: a thread that
// AfxBeginThread creates while starts are held exists, but calls its procedure
// only once the hold ends. Returns the previous setting.
bool HoldThreadStarts(bool hold);
}  // namespace framework
