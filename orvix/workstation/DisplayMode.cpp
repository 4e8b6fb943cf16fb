/*
 * Reads, tests, applies and undoes screen modes through ChangeDisplaySettingsA. Every mode passes
 * through FillDevMode, so a DisplayMode field left at 0 is kept out of dmFields and the call is
 * not asked to change it. TestDisplayMode only checks a mode (CDS_TEST). ApplyDisplayMode switches
 * for the session only, and RestoreDisplayMode returns to the mode stored in the registry.
 */
#include "DisplayMode.h"

#include <cstring>

int GetCurrentDisplayMode(DisplayMode* mode) {
    HDC screen = ::GetDC(nullptr);
    // GetDC(nullptr) is the whole screen's context. It is released right after the four values are
    // read.
    if (!screen) return 0;
    mode->nBitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL);
    mode->nWidth = ::GetDeviceCaps(screen, HORZRES);
    mode->nHeight = ::GetDeviceCaps(screen, VERTRES);
    mode->nFrequency = ::GetDeviceCaps(screen, VREFRESH);
    ::ReleaseDC(nullptr, screen);
    return 1;
}

void FillDevMode(DEVMODEA* devMode, int bitsPerPixel, int width, int height, int frequency) {
    std::memset(devMode, 0, sizeof(*devMode));
    // dmSize tells the API which structure version it is given. dmFields starts at 0 from the
    // memset and gains one bit for each nonzero value: width 1024, height 768 and the rest 0 gives
    // DM_PELSWIDTH | DM_PELSHEIGHT only.
    devMode->dmSize = sizeof(*devMode);
    if (bitsPerPixel) {
        devMode->dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
        devMode->dmFields |= DM_BITSPERPEL;
    }
    if (width) {
        devMode->dmPelsWidth = static_cast<DWORD>(width);
        devMode->dmFields |= DM_PELSWIDTH;
    }
    if (height) {
        devMode->dmPelsHeight = static_cast<DWORD>(height);
        devMode->dmFields |= DM_PELSHEIGHT;
    }
    if (frequency) {
        devMode->dmDisplayFrequency = static_cast<DWORD>(frequency);
        devMode->dmFields |= DM_DISPLAYFREQUENCY;
    }
}

LONG TestDisplayMode(const DisplayMode& mode) {
    DEVMODEA devMode;
    FillDevMode(&devMode, mode.nBitsPerPixel, mode.nWidth, mode.nHeight, mode.nFrequency);
    return ::ChangeDisplaySettingsA(&devMode, CDS_TEST);
}

LONG ApplyDisplayMode(const DisplayMode& mode) {
    DEVMODEA devMode;
    FillDevMode(&devMode, mode.nBitsPerPixel, mode.nWidth, mode.nHeight, mode.nFrequency);
    // Flags 0 means a dynamic change; DISP_CHANGE_SUCCESSFUL (0) is returned when it worked.
    return ::ChangeDisplaySettingsA(&devMode, 0);
}

LONG RestoreDisplayMode() { return ::ChangeDisplaySettingsA(nullptr, 0); }
