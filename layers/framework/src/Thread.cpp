#include "framework/Thread.h"

#include <process.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<bool> g_refuseStarts{false};
std::mutex g_holdLock;
std::condition_variable g_holdEnded;
bool g_holdStarts = false;
unsigned g_holdsEnded = 0;  // a thread waits for the end of the hold it was created in, not a later one

struct ThreadStart {
    AFX_THREADPROC proc;
    LPVOID param;
    bool held;  // created while starts were held
    unsigned hold;
};

unsigned __stdcall ThreadEntry(void* raw) {
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    if (start.held) {
        std::unique_lock<std::mutex> guard(g_holdLock);
        g_holdEnded.wait(guard, [&start] { return g_holdsEnded != start.hold; });
    }
    return start.proc(start.param);
}

}  // namespace

DWORD AfxBeginThread(AFX_THREADPROC proc, LPVOID param) {
    if (g_refuseStarts) return 0;
    auto* start = new ThreadStart{proc, param, false, 0};
    {
        std::lock_guard<std::mutex> guard(g_holdLock);
        start->held = g_holdStarts;
        start->hold = g_holdsEnded;
    }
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

bool framework::HoldThreadStarts(bool hold) {
    bool previous;
    {
        std::lock_guard<std::mutex> guard(g_holdLock);
        previous = g_holdStarts;
        if (previous && !hold) ++g_holdsEnded;
        g_holdStarts = hold;
    }
    g_holdEnded.notify_all();
    return previous;
}
