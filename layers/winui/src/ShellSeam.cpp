/*
 * Opens a target through the shell's ShellExecuteA, or through a handler installed for tests,
 * which receives the same verb, target and show value the real call would use.
 */
#include "winui/ShellSeam.h"

#include <shellapi.h>

#include <mutex>

#include "winui/SystemLibrary.h"

namespace winui {
namespace {
std::mutex g_lock;
ShellOpenHandler g_handler;
// ShellExecute reports success as a value above 32.
const INT_PTR kShellExecuteSucceeded = 32;
}  // namespace

bool ShellOpen(HWND owner, const std::string& target) {
    ShellOpenHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    ShellOpenCall call;
    call.owner = owner;
    call.verb = "open";
    call.target = target;
    if (handler) return handler(call);
    static const auto execute = SystemFunction<decltype(&::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    if (!execute) return false;
    const HINSTANCE started = execute(owner, call.verb.c_str(), call.target.c_str(), nullptr, nullptr, call.show);
    // Values of 32 or below are the shell's error codes, so only a larger value counts as started;
    // a missing function also gives false.
    return reinterpret_cast<INT_PTR>(started) > kShellExecuteSucceeded;
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
    std::lock_guard<std::mutex> guard(g_lock);
    ShellOpenHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

}  // namespace winui
