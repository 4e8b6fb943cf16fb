#pragma once
// What the report-viewer tests share: a folder of their own, which the
// simulated printer names as the data folder, and the current folder put back
// after each test (the viewers' chooser changes it).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "TestFolders.h"

namespace orvixtest {

inline std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(folder), folder);
    return folder;
}

class ViewerTest : public testing::Test {
protected:
    ViewerTest() : folder_("viewers"), startFolder_(CurrentFolder()) {
        printer_.Sim().Set("state", "setting.Path", folder_.Path());
        std::snprintf(g_szDataFolder, sizeof(g_szDataFolder), "%s", folder_.Path().c_str());
        EXPECT_TRUE(LoadPrinterDll());
    }
    ~ViewerTest() override {
        ReleasePrinterDll();
        ::SetCurrentDirectoryA(startFolder_.c_str());
    }

    // Writes the bytes to a file of the test's folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = folder_.File(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Missing() const { return folder_.File("ausente.txt"); }

    TempFolder folder_;
    std::string startFolder_;
    SimulatedPrinter printer_;
};

}  // namespace orvixtest
