#pragma once
// A suite's base: the frame open on the simulated printer, its data folder a
// temporary folder of the suite's own (taken from the DLL's "Path"), and a
// second folder for the files the user chooses.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "DataFolder.h"
#include "TestFolders.h"
#include "TestFrame.h"

namespace orvixtest {

class FrameOnPrinterData : public testing::Test {
protected:
    explicit FrameOnPrinterData(const std::string& name) : data_(name + "-data"), output_(name + "-out") {}

    void SetUp() override {
        ::GetCurrentDirectoryA(sizeof(startFolder_), startFolder_);
        printer_.Sim().Set("state", "setting.Path", data_.Path());
        ASSERT_NE(frame_.Open(), nullptr);
        ASSERT_EQ(std::string(g_szDataFolder), data_.Path());
    }
    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the frame can close.
        printer_.Sim().ClearSwitches();
        frame_.Close();
        ::SetCurrentDirectoryA(startFolder_);
    }

    std::string Out(const std::string& name) const { return output_.File(name); }

    SimulatedPrinter printer_;
    TempFolder data_;
    TempFolder output_;
    TestFrame frame_;
    char startFolder_[MAX_PATH] = {};
};

}  // namespace orvixtest
