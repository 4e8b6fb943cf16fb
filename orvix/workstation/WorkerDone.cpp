#include "WorkerDone.h"

#include <mutex>

std::atomic<unsigned char> g_bWorkerDone{0};

namespace {
// Guards the check of the token and the store of the flag as one step, so a
// run that begins in between is never ended by its predecessor.
std::mutex g_runLock;
unsigned g_nCurrentRun = 0;
}  // namespace

unsigned BeginWorkerRun() {
    std::lock_guard<std::mutex> guard(g_runLock);
    g_bWorkerDone.store(0, std::memory_order_release);
    return ++g_nCurrentRun;
}

void EndWorkerRun(unsigned run) {
    std::lock_guard<std::mutex> guard(g_runLock);
    if (run == g_nCurrentRun) g_bWorkerDone.store(1, std::memory_order_release);
}

bool IsWorkerDone() { return g_bWorkerDone.load(std::memory_order_acquire) != 0; }
