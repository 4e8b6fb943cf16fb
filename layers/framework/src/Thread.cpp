#include "framework/Thread.h"

#include <process.h>

#include <atomic>

namespace {

std::atomic<bool> g_refuseStarts{false};

struct ThreadStart {
    AFX_THREADPROC proc;
    LPVOID param;
};

unsigned __stdcall ThreadEntry(void* raw) {
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    return start.proc(start.param);
}

}  // namespace

DWORD AfxBeginThread(AFX_THREADPROC proc, LPVOID param) {
    if (g_refuseStarts) return 0;
    auto* start = new ThreadStart{proc, param};
    unsigned id = 0;
    // _beginthreadex rather than CreateThread: the worker may use the C runtime.
    const uintptr_t handle = ::_beginthreadex(nullptr, 0, &ThreadEntry, start, 0, &id);
    if (!handle) {
        delete start;
        return 0;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));
    return id;
}

bool framework::RefuseThreadStarts(bool refuse) { return g_refuseStarts.exchange(refuse); }
