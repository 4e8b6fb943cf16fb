// The program file: everything starts in ExecutaPrograma.
#include <windows.h>

#include "Programa.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return ExecutaPrograma(instance); }
