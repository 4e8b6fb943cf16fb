#pragma once
// The program's start-up: the splash, the windows made once, the message loop.
#include <windows.h>

// What the program ends with when start-up failed (the error was shown).
constexpr int kFalhaInicio = 1;

// The fifteen windows made at start-up, in their order; the first, the main
// window, runs its start-up settings while it is made.
void CriaFormulariosFixos();

// The whole program: the splash while the windows are made and for three
// seconds, then the main window until it closes; its result is the exit code.
int ExecutaPrograma(HINSTANCE instance);
