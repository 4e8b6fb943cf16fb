#pragma once
#include <windows.h>

// A screen mode as the display-settings functions take it.
struct DisplayMode {
    int nBitsPerPixel;
    int nWidth;
    int nHeight;
    int nFrequency;
};

// Reads the screen's mode; 0 (record untouched) when no screen context can be had.
int GetCurrentDisplayMode(DisplayMode* mode);
// Zeroes the structure and sets only the fields whose value is not 0.
void FillDevMode(DEVMODEA* devMode, int bitsPerPixel, int width, int height, int frequency);
// 0 when the mode would work.
LONG TestDisplayMode(const DisplayMode& mode);
// A dynamic change: the mode stored in the registry is left alone.
LONG ApplyDisplayMode(const DisplayMode& mode);
// Back to the mode stored in the registry.
LONG RestoreDisplayMode();
