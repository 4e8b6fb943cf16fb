#include <windows.h>

#include <gtest/gtest.h>

TEST(CrashGuard, AccessViolationFailsTheProcess) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST(WatchdogGuard, ForgottenModalBoxIsClosedAndFailsTheTest) {
    // Bypasses the seam on purpose: a real box that nobody answers.
    ::MessageBoxA(nullptr, "Esta caixa nunca é respondida.", "Guarda", MB_OK);
}
