// The program file: initialises the application, creates the main form and runs.
#include <windows.h>

#include <forms/Forms.h>

#include "UnitPrincipal.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application->Initialize(instance);
    Application->Title = "Daxmon2";
    Application->CreateForm(FormPrincipal);
    return Application->Run();
}
