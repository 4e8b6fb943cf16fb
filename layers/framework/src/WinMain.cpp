/*
 * Entry point that passes the instance, command line and show state to AfxWinMain.
 */
#include <windows.h>

#include "framework/WinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    return AfxWinMain(instance, commandLine, show);
}
