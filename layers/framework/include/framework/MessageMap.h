#pragma once
// Message maps: each class lists the messages and commands it handles, one
// line per entry, and chains to its base for the rest. Ids are used by the
// names the resource header gives them, never as numbers.
//
//   BEGIN_MSG_MAP(CMainFrame)
//       MESSAGE_HANDLER(WM_PAINT, OnPaint)                 // LRESULT OnPaint(WPARAM, LPARAM)
//       COMMAND_ID_HANDLER(ID_FILE_OPEN, OnFileOpen)       // void OnFileOpen()
//       COMMAND_CODE_HANDLER(IDC_CODE, EN_CHANGE, F)       // void F()
//       COMMAND_RANGE_HANDLER(ID_FIRST, ID_LAST, OnItem)   // void OnItem(UINT id)
//       NOTIFY_HANDLER(IDC_LIST, NM_CLICK, OnClick)        // LRESULT OnClick(NMHDR*)
//       CHAIN_MSG_MAP(CFrameWnd)
//   END_MSG_MAP()
#include <windows.h>

#define BEGIN_MSG_MAP(ThisClass)                                                                     \
public:                                                                                              \
    bool ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override { \
        (void)uMsg;                                                                                  \
        (void)wParam;                                                                                \
        (void)lParam;                                                                                \
        (void)lResult;

// Menu items (code 0), accelerators (1) and button clicks (BN_CLICKED, 0) are commands.
#define FW_IS_COMMAND_(id) (uMsg == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) <= 1)

#define MESSAGE_HANDLER(msg, func)            \
    if (uMsg == (msg)) {                      \
        lResult = this->func(wParam, lParam); \
        return true;                          \
    }

#define COMMAND_ID_HANDLER(id, func) \
    if (FW_IS_COMMAND_(id)) {        \
        this->func();                \
        lResult = 0;                 \
        return true;                 \
    }

#define COMMAND_CODE_HANDLER(id, code, func)                                                  \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == (code)) { \
        this->func();                                                                         \
        lResult = 0;                                                                          \
        return true;                                                                          \
    }

#define COMMAND_RANGE_HANDLER(first, last, func)                                             \
    if (uMsg == WM_COMMAND && HIWORD(wParam) <= 1 && LOWORD(wParam) >= (first) && \
        LOWORD(wParam) <= (last)) {                                                           \
        this->func(LOWORD(wParam));                                                           \
        lResult = 0;                                                                          \
        return true;                                                                          \
    }

#define NOTIFY_HANDLER(id, notifyCode, func)                                                \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == (UINT_PTR)(id) && \
        reinterpret_cast<NMHDR*>(lParam)->code == (UINT)(notifyCode)) {                     \
        lResult = this->func(reinterpret_cast<NMHDR*>(lParam));                            \
        return true;                                                                        \
    }

#define CHAIN_MSG_MAP(Base) \
    if (Base::ProcessWindowMessage(uMsg, wParam, lParam, lResult)) return true;

#define END_MSG_MAP() \
    return false;     \
    }
