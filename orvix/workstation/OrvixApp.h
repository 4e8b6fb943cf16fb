#pragma once
#include <framework/Framework.h>

class COrvixApp : public CWinApp {
public:
    COrvixApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

extern COrvixApp theApp;
