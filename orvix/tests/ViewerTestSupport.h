#pragma once
// What the report-viewer tests share: a folder of their own, which the
// simulated printer names as the data folder, the current folder put back
// after each test (the viewers' chooser changes it), and the checks of how a
// viewer asks for an earlier reading.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DataFolder.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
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
        EXPECT_TRUE(WriteFileText(path, bytes)) << path;
        return path;
    }
    std::string Missing() const { return folder_.File("ausente.txt"); }

    // Points the viewer at `path`, as its callers do before DoModal.
    template <class Viewer>
    static void SetPath(Viewer& viewer, const std::string& path) {
        std::snprintf(viewer.m_szFilePath, sizeof(viewer.m_szFilePath), "%s", path.c_str());
    }

    // A viewer whose file is missing asks (under `caption`) for an earlier
    // reading; on Yes the chooser opens, and a chosen file that does not open
    // either is reported.
    static void ExpectEarlierReadingAsked(const winui::test::ScriptedMessageBoxes& boxes,
                                          const winui::test::ScriptedFileDialogs& choosers, const char* caption,
                                          bool answeredYes, bool secondFailure) {
        const auto calls = boxes.Calls();
        ASSERT_GE(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, "Leitura não encontrada. Deseja abrir uma leitura anterior?");
        EXPECT_EQ(calls[0].caption, caption);
        EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        ASSERT_EQ(calls.size(), secondFailure ? 2u : 1u);
        if (secondFailure) {
            EXPECT_EQ(calls[1].text, "Leitura não encontrada!");
            EXPECT_EQ(calls[1].caption, "Erro");
            EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        const auto requests = choosers.Requests();
        ASSERT_EQ(requests.size(), answeredYes ? 1u : 0u);
        if (!requests.empty()) {
            EXPECT_TRUE(requests[0].open);
            EXPECT_EQ(requests[0].flags, 0x1006u);
            EXPECT_EQ(requests[0].defaultExt, "*.txt");
            EXPECT_EQ(requests[0].initialName, "");
            EXPECT_EQ(requests[0].filter, "Arquivos Texto (*.txt)|*.txt||");
        }
    }

    TempFolder folder_;
    std::string startFolder_;
    SimulatedPrinter printer_;
};

}  // namespace orvixtest
