#pragma once
// The DaxmonSettings suite's fixture: the application set up as the program
// does, and no Daxmon registry key, program-folder "quorfi32.ini" or log left
// from before or after a test.
#include <forms/Forms.h>
#include <gtest/gtest.h>

class DaxmonSettings : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
