#pragma once
// Long printer-DLL calls run on a worker thread while the interface thread
// keeps handling messages, with the program's windows disabled but `manter`
// (the wait box), so that the box animates and shows the progress line. The
// user sees the same sequence as if the call blocked the interface.
#include <windows.h>

#include <functional>

// Runs `chamada` on a worker and returns its result once it has ended. The
// worker is always waited for (a printer DLL call cannot be stopped): a
// close of the program meanwhile takes effect after it. An exception raised
// by the call is raised again here. Raises Exception when no worker can start.
int ExecutaEmSegundoPlano(const std::function<int()>& chamada, HWND manter);
