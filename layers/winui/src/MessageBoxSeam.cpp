/*
 * Shows a message box, or hands the request to a handler installed for tests; the handler is
 * copied under a lock and called outside it.
 */
#include "winui/MessageBoxSeam.h"

#include <mutex>

namespace winui {
namespace {
std::mutex g_lock;
MessageBoxHandler g_handler;
}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    if (!handler) return ::MessageBoxA(owner, text, caption, type);
    MessageBoxCall call;
    call.owner = owner;
    // Null texts reach the handler as empty strings; the real box gets the pointers unchanged.
    call.text = text ? text : "";
    call.caption = caption ? caption : "";
    call.type = type;
    call.threadId = ::GetCurrentThreadId();
    return handler(call);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> guard(g_lock);
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

}  // namespace winui
