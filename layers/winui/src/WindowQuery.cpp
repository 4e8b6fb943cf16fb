#include "winui/WindowQuery.h"

namespace winui {
namespace {

struct IdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<IdSearch*>(param);
    if (::GetDlgCtrlID(hwnd) != search->id) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The first window of each id in the walk's order.
BOOL CALLBACK KeepId(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::map<int, HWND>*>(param)->emplace(::GetDlgCtrlID(hwnd), hwnd);
    return TRUE;
}

}  // namespace

std::string WindowText(HWND hwnd) {
    if (!hwnd) return std::string();
    const int length = ::GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND FindControl(HWND window, int id) {
    if (!window) return nullptr;
    if (HWND item = ::GetDlgItem(window, id)) return item;
    IdSearch search{id, nullptr};
    ::EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::map<int, HWND> ControlsById(HWND window) {
    std::map<int, HWND> controls;
    if (window) ::EnumChildWindows(window, KeepId, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

}  // namespace winui
