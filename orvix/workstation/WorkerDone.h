#pragma once
// The program-wide worker-done flag. One caller at a time starts a run: it
// clears the flag and starts its worker, which sets the flag when it has
// stored its result. Each run has its own token, so a worker abandoned by an
// earlier run cannot end a later run's wait.
#include <atomic>

// 0 while the current run's worker works, 1 once it has finished. Read it
// with IsWorkerDone; it is written only through the two functions below.
extern std::atomic<unsigned char> g_bWorkerDone;

// Clears the flag for a new run and returns the run's token.
unsigned BeginWorkerRun();
// Sets the flag, unless a later run has begun since `run` did.
void EndWorkerRun(unsigned run);
// Whether the flag is set; what the worker stored before setting it is then visible.
bool IsWorkerDone();
