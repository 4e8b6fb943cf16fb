#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "ScriptedUi.h"
#include "TextLineReader.h"
#include "ViewerTestSupport.h"
#include "c_COTEPEview.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kDefaultCaption[] = "Visualização Retatório";

class TextViewer : public orvixtest::ViewerTest {
protected:
    // Runs a viewer on `path` and returns the text it shows.
    std::string Shown(const std::string& path) {
        c_COTEPEview viewer;
        SetPath(viewer, path);
        std::string text;
        UiScript script;
        script.OnWindow(kDefaultCaption, [&](DialogHandle& d) {
            EXPECT_TRUE(d.IsVisible(IDC_REPORT_TEXT));
            EXPECT_FALSE(d.IsVisible(IDC_REPORT_PROGRESS));
            text = d.Text(IDC_REPORT_TEXT);
            d.Close();
        });
        viewer.DoModal();
        EXPECT_TRUE(script.AllDone());
        return text;
    }
};

}  // namespace

TEST_F(TextViewer, ShowsTheFileWithCrLfAfterEveryLine) {
    const std::string longLine(1100, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"E01\r\nE02\r\n", "E01\r\nE02\r\n"},
        {"E01\nE02", "E01\r\nE02\r\n"},  // LF only, and no line end at the end
        {"", ""},
        {longLine + "\r\n", std::string(1023, 'x') + "\r\n" + std::string(77, 'x') + "\r\n"},
        {"Redução Z\r\n", "Redução Z\r\n"},
    };
    for (const auto& [content, shown] : cases) {
        SCOPED_TRACE(content.substr(0, 20));
        EXPECT_EQ(Shown(Write("relatorio.txt", content)), shown);
    }
}

TEST_F(TextViewer, LoadsALargeFileWholeWithTheBarOverItsSize) {
    std::string content;
    size_t lines = 0;
    for (; content.size() < 100 * 1024; ++lines) content += "E2" + std::to_string(1000000 + lines) + "\r\n";
    c_COTEPEview viewer;
    SetPath(viewer, Write("grande.txt", content));
    UiScript script;
    script.OnWindow(kDefaultCaption, [&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_REPORT_TEXT), content);
        // The range holds the size beyond 16 bits; the bar went by the characters, line ends not counted.
        HWND bar = d.Item(IDC_REPORT_PROGRESS);
        EXPECT_EQ(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0), static_cast<LRESULT>(content.size()));
        EXPECT_EQ(::SendMessageA(bar, PBM_GETPOS, 0, 0), static_cast<LRESULT>(content.size() - 2 * lines));
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(script.AllDone());
}

TEST_F(TextViewer, CaptionFromSetTitle) {
    const std::string path = Write("relatorio.txt", "E01\r\n");
    const std::string longTitle = std::string(120, 'T') + "0123456789" + std::string(70, 'x');
    struct Case {
        const char* what;
        std::vector<const char*> titles;
        std::string caption;
    } const cases[] = {
        {"default", {}, kDefaultCaption},
        {"200 characters keep 127", {longTitle.c_str()}, longTitle.substr(0, 127)},
        {"null changes nothing", {"Leitura X", nullptr}, "Leitura X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c_COTEPEview viewer;
        SetPath(viewer, path);
        for (const char* title : c.titles) viewer.SetTitle(title);
        UiScript script;
        script.OnWindow(c.caption, [](DialogHandle& d) {
            EXPECT_TRUE(::IsZoomed(d.Hwnd()));
            // The text fills the window below the button.
            RECT client = {}, text = {};
            ::GetClientRect(d.Hwnd(), &client);
            ::GetWindowRect(d.Item(IDC_REPORT_TEXT), &text);
            ::MapWindowPoints(nullptr, d.Hwnd(), reinterpret_cast<POINT*>(&text), 2);
            EXPECT_EQ(text.left, 10);
            EXPECT_EQ(text.top, 30);
            EXPECT_EQ(text.right, client.right - 10);
            EXPECT_EQ(text.bottom, client.bottom);
            d.Close();
        });
        viewer.DoModal();
        EXPECT_TRUE(script.AllDone());
    }
}

TEST_F(TextViewer, MissingFileAsksForAnEarlierReading) {
    const std::string other = Write("anterior.txt", "E01 ANTERIOR\r\n");
    struct Case {
        const char* what;
        int answer;
        const char* chosen;  // null: the chooser is cancelled
        bool textShown;
    } const cases[] = {
        {"No ends the viewer", IDNO, nullptr, false},
        {"cancelled chooser: the bar and no text", IDYES, nullptr, false},
        {"chosen file missing too", IDYES, "outra.txt", false},
        {"chosen file shown", IDYES, "anterior.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetCurrentDirectoryA(startFolder_.c_str());
        const bool secondFailure = c.chosen && folder_.File(c.chosen) != other;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        if (secondFailure) boxes.Answer(IDOK);
        ScriptedFileDialogs choosers;
        if (c.chosen)
            choosers.Choose(folder_.File(c.chosen));
        else if (c.answer == IDYES)
            choosers.Cancel();
        c_COTEPEview viewer;
        SetPath(viewer, Missing());
        bool barShown = false, textShown = false;
        std::string text;
        UiScript script;
        if (c.answer == IDYES)
            script.OnWindow(kDefaultCaption, [&](DialogHandle& d) {
                barShown = d.IsVisible(IDC_REPORT_PROGRESS);
                textShown = d.IsVisible(IDC_REPORT_TEXT);
                text = d.Text(IDC_REPORT_TEXT);
                d.Close();
            });
        EXPECT_EQ(viewer.DoModal(), IDCANCEL);
        EXPECT_EQ(textShown, c.textShown);
        EXPECT_EQ(barShown, c.answer == IDYES && !c.textShown);
        EXPECT_EQ(text, c.textShown ? "E01 ANTERIOR\r\n" : "");

        ASSERT_NO_FATAL_FAILURE(
            ExpectEarlierReadingAsked(boxes, choosers, "Abrir Ato COTEPE 17/04", c.answer == IDYES, secondFailure));
        EXPECT_EQ(orvixtest::CurrentFolder() == folder_.Path(), c.chosen != nullptr);
    }
}

TEST_F(TextViewer, OpensAnotherReading) {
    c_COTEPEview viewer;
    SetPath(viewer, Write("primeira.txt", "E01\r\n"));
    const std::string other = Write("segunda.txt", "E02\r\n");
    ScriptedFileDialogs choosers;
    choosers.Cancel().Choose(other);
    UiScript script;
    script.OnWindow(kDefaultCaption, [&](DialogHandle& d) {
        d.Click(IDC_REPORT_ABRIR);  // cancelled: the text comes back
        EXPECT_TRUE(d.IsVisible(IDC_REPORT_TEXT));
        EXPECT_FALSE(d.IsVisible(IDC_REPORT_PROGRESS));
        EXPECT_EQ(d.Text(IDC_REPORT_TEXT), "E01\r\n");
        d.Click(IDC_REPORT_ABRIR);
        EXPECT_TRUE(d.IsVisible(IDC_REPORT_TEXT));
        EXPECT_EQ(d.Text(IDC_REPORT_TEXT), "E02\r\n");
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(viewer.m_szFilePath, other);
}

TEST_F(TextViewer, FileTooLargeForMemoryIsReportedAndTheViewerStaysEmpty) {
    // A sparse file larger than all the memory the system could give.
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof(memory);
    ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
    const int64_t size = static_cast<int64_t>(memory.ullTotalPageFile + memory.ullTotalPhys) + (int64_t{1} << 30);
    const std::string path = folder_.File("enorme.txt");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(SeekFile(file, size - 5));
    std::fputs("E01\r\n", file);
    std::fclose(file);

    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool empty = false;
    c_COTEPEview viewer;
    SetPath(viewer, path);
    UiScript script;
    script.OnWindow(kDefaultCaption, [&](DialogHandle& d) {
        empty = d.IsVisible(IDC_REPORT_TEXT) && !d.IsVisible(IDC_REPORT_PROGRESS) && d.Text(IDC_REPORT_TEXT).empty();
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(empty);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Não há memória suficiente para mostrar o arquivo:\n" + path);
    EXPECT_EQ(boxes.Last().caption, "Erro");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    ::DeleteFileA(path.c_str());
}
