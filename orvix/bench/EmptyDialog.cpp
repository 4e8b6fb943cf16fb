// A program that only shows an empty dialog: the yardstick of startup_bench.
// Built twice: bare (empty_dialog), and with ORVIX_SAME_LIBRARIES
// (same_libraries_dialog), where it imports the same system libraries as Orvix
// and initialises the common controls and OLE as Orvix does before it shows
// the dialog, so that what the platform costs Orvix at start is told apart
// from what Orvix itself does.
#include <windows.h>

#ifdef ORVIX_SAME_LIBRARIES
#include <commctrl.h>
#include <ole2.h>
#endif

namespace {

#ifdef ORVIX_SAME_LIBRARIES
// One function of each library Orvix imports that this program calls nothing
// of; read at start, so that the linker keeps the imports.
using AnyFunction = void (*)();
AnyFunction volatile kLinked[] = {
    reinterpret_cast<AnyFunction>(&::GetStockObject),  // gdi32
    reinterpret_cast<AnyFunction>(&::RegCloseKey),     // advapi32
};
#endif

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef ORVIX_SAME_LIBRARIES
    for (AnyFunction linked : kLinked) {
        if (!linked) return 1;
    }
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (FAILED(::OleInitialize(nullptr))) return 1;
#endif
    const int result = static_cast<int>(::DialogBoxParamA(instance, MAKEINTRESOURCEA(1), nullptr, DialogProc, 0));
#ifdef ORVIX_SAME_LIBRARIES
    ::OleUninitialize();
#endif
    return result;
}
