// Start-up of the desktop program, run as a separate process as a user starts it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DisplayMode.h"
#include "ProgramDriver.h"
#include "StartupFolder.h"
#include "TestFolders.h"

using testsupport::MessageBoxIcon;
using testsupport::MessageBoxText;
using testsupport::PressButton;
using testsupport::Program;

namespace {

// Every registry helper below reads under this key of HKEY_CURRENT_USER, and the first-start test
// deletes the whole tree so that the program must write its defaults again.
const char kSettingsKey[] = "Software\\Tirel\\Orvix\\Settings";
// The second instance's box must show this text whole, line break included, for both a bare start
// and a start with arguments.
const char kSecondInstanceText[] =
    "Você já está executando este aplicativo.\nPor favor, feche o outro programa antes de executá-lo novamente.";

// Ends a run the way a user would: it waits for the main window, posts WM_CLOSE and expects exit
// code 0. An ASSERT inside this void helper returns only from the helper, so the calling test
// carries on after a missing window.
void CloseMainWindow(const Program& program) {
    HWND frame = program.WaitForWindow("Orvix");
    ASSERT_NE(frame, nullptr);
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// True only on ERROR_SUCCESS, and RRF_RT_REG_DWORD makes a value of any other type fail the read.
bool ReadDword(const char* name, DWORD* value) {
    DWORD size = sizeof(*value);
    return ::RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

// The text goes through a zeroed 256-byte buffer. A longer value fails the read, and *value is
// then left as it was.
bool ReadText(const char* name, std::string* value) {
    char text[256] = {};
    DWORD size = sizeof(text);
    if (::RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return false;
    *value = text;
    return true;
}

// The result of EnumDisplaySettingsA is not checked, so a failed query hands back the zeroed mode
// with only dmSize set; which is ENUM_CURRENT_SETTINGS or ENUM_REGISTRY_SETTINGS.
DEVMODEA CurrentMode(DWORD which) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    ::EnumDisplaySettingsA(nullptr, which, &mode);
    return mode;
}

// Each test of this fixture runs while printer_ exists.
class OrvixStartup : public testing::Test {
protected:
    orvixtest::SimulatedPrinter printer_;
};

// The first instance stays open throughout. Every later start must show the error box, open no
// main window and exit with 0 once OK is pressed.
TEST_F(OrvixStartup, SecondInstanceIsRefusedWithOrWithoutArguments) {
    Program first("orvix.exe");
    ASSERT_NE(first.WaitForWindow("Orvix"), nullptr);
    // The argument string starts with a space because it is appended directly to the program name.
    for (const char* arguments : {"", " 1 01032024 31032024 0 0 3 0 saida"}) {
        SCOPED_TRACE(arguments);
        Program second(std::string("orvix.exe") + arguments);
        HWND box = second.WaitForWindow("Aplicativo em Execução");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), kSecondInstanceText);
        EXPECT_EQ(MessageBoxIcon(box), static_cast<UINT>(MB_ICONERROR));
        EXPECT_FALSE(second.HasWindow("Orvix"));
        PressButton(box, IDOK);
        EXPECT_EQ(second.WaitForExit(), 0);
    }
    CloseMainWindow(first);
}

// A copy under another file name opens its own main window beside the first without the refusal
// box. Both runs are closed inside the inner block before the copy's file is deleted.
TEST_F(OrvixStartup, RenamedCopyIsNotRefused) {
    const std::string copy = testsupport::ProgramFolder() + "\\orvix_copia.exe";
    ASSERT_TRUE(::CopyFileA("orvix.exe", copy.c_str(), FALSE));
    {
        Program first("orvix.exe");
        ASSERT_NE(first.WaitForWindow("Orvix"), nullptr);
        Program renamed("orvix_copia.exe");
        EXPECT_NE(renamed.WaitForWindow("Orvix"), nullptr);
        EXPECT_FALSE(renamed.HasWindow("Aplicativo em Execução"));
        CloseMainWindow(renamed);
        CloseMainWindow(first);
    }
    ::DeleteFileA(copy.c_str());
}

// Deleting the key makes this a first start. Its defaults are ScannerPort 8774, empty DatabaseFile
// and DatabasePassword, and Save Database 0.
TEST_F(OrvixStartup, FirstStartWritesRegistryDefaultsAndLaterStartsKeepThem) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    {
        Program program("orvix.exe");
        CloseMainWindow(program);
    }
    // The targets start at values other than the expected defaults, so a read that stored nothing
    // cannot pass.
    DWORD port = 0, save = 1;
    std::string file = "x", password = "x";
    ASSERT_TRUE(ReadDword("ScannerPort", &port));
    EXPECT_EQ(port, 8774u);
    ASSERT_TRUE(ReadText("DatabaseFile", &file));
    EXPECT_EQ(file, "");
    ASSERT_TRUE(ReadText("DatabasePassword", &password));
    EXPECT_EQ(password, "");
    ASSERT_TRUE(ReadDword("Save Database", &save));
    EXPECT_EQ(save, 0u);

    // A user's values survive later starts...
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "DatabaseFile", REG_SZ, "base.mdb", 9);
    {
        Program program("orvix.exe");
        CloseMainWindow(program);
    }
    ASSERT_TRUE(ReadText("DatabaseFile", &file));
    EXPECT_EQ(file, "base.mdb");

    // ...unless the scanner port reads 0 again.
    const DWORD zero = 0;
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "ScannerPort", REG_DWORD, &zero, sizeof(zero));
    {
        Program program("orvix.exe");
        CloseMainWindow(program);
    }
    // After the port is set to 0, the start rewrites every default, so the DatabaseFile set
    // earlier goes back to empty as well.
    ASSERT_TRUE(ReadDword("ScannerPort", &port));
    EXPECT_EQ(port, 8774u);
    ASSERT_TRUE(ReadText("DatabaseFile", &file));
    EXPECT_EQ(file, "");
}

// The copied exe runs from a fresh folder that holds nothing else. Its error box must appear with
// no main window, and OK ends the run with exit code 0.
TEST_F(OrvixStartup, MissingPrinterDllEndsTheProgramBeforeAnyWindow) {
    orvixtest::TempFolder folder("nodll");
    const std::string exe = folder.File("orvix.exe");
    ASSERT_TRUE(::CopyFileA("orvix.exe", exe.c_str(), FALSE));
    // The path is quoted because the temporary folder's path may hold spaces.
    Program program("\"" + exe + "\"", folder.Path());
    HWND box = program.WaitForWindow("Erro no sistema");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Não foi possível encontrar o arquivo InterfaceTirel.dll.\nO programa será encerrado.");
    EXPECT_EQ(MessageBoxIcon(box), static_cast<UINT>(MB_ICONERROR));
    EXPECT_FALSE(program.HasWindow("Orvix"));
    PressButton(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// One starting screen size, and whether the program is expected to switch it to 1024x768 for the
// run.
struct ScreenCase {
    int width;
    int height;
    bool switched;
};

// Starts the program on a screen of that size and answers the boxes it shows.
void RunOnScreen(const ScreenCase& screen) {
    // The mode a restore returns to is the one stored in the registry; a new Wine prefix
    // may not have stored one yet, so the screen's own is stored first.
    DEVMODEA stored = CurrentMode(ENUM_CURRENT_SETTINGS);
    // Only depth and size are marked, so the stored mode takes the screen's current values of just
    // those three fields.
    stored.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    // CDS_UPDATEREGISTRY makes the mode current and also stores it; the next line checks that the
    // stored width took.
    ASSERT_EQ(::ChangeDisplaySettingsA(&stored, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(CurrentMode(ENUM_REGISTRY_SETTINGS).dmPelsWidth, stored.dmPelsWidth);
    // The start keeps the stored colour depth and takes the case's width and height.
    const DisplayMode start = {static_cast<int>(stored.dmBitsPerPel), screen.width, screen.height, 0};
    ASSERT_EQ(ApplyDisplayMode(start), DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(CurrentMode(ENUM_CURRENT_SETTINGS).dmPelsWidth, static_cast<DWORD>(screen.width));

    Program program("orvix.exe");
    // Only a switched case shows the two boxes, and the mode is checked as 1024x768 while the
    // second box is still open.
    if (screen.switched) {
        HWND box = program.WaitForWindow("Resolução Incompatível");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box),
                  "Para um melhor funcionamento do sistema, seu vídeo deve estar \nconfigurado para 1024x786. O "
                  "sistema tentará alterar a resolução. \nCaso não seja possível, o mesmo será executado na maior "
                  "resolução \ndisponível.");
        EXPECT_EQ(MessageBoxIcon(box), static_cast<UINT>(MB_ICONINFORMATION));
        PressButton(box, IDOK);
        box = program.WaitForWindow("Alterar Resolução");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), "Resolução Alterada com sucesso");
        EXPECT_EQ(MessageBoxIcon(box), static_cast<UINT>(MB_ICONINFORMATION));
        const DEVMODEA during = CurrentMode(ENUM_CURRENT_SETTINGS);
        EXPECT_EQ(during.dmPelsWidth, 1024u);
        EXPECT_EQ(during.dmPelsHeight, 768u);
        PressButton(box, IDOK);
    }
    CloseMainWindow(program);
    EXPECT_FALSE(program.HasWindow("Resolução Incompatível"));
    const DEVMODEA after = CurrentMode(ENUM_CURRENT_SETTINGS);
    // A mode the program changed goes back to the stored one; any other is left as it was.
    EXPECT_EQ(after.dmPelsWidth, screen.switched ? stored.dmPelsWidth : static_cast<DWORD>(screen.width));
}

// 800x600 is switched. 1024x768 and 1280x720 are each left as they are, and both must still show
// no incompatibility box.
TEST_F(OrvixStartup, NarrowScreensAreSwitchedTo1024x768ForTheRun) {
    for (const ScreenCase& screen : {ScreenCase{800, 600, true}, ScreenCase{1024, 768, false},
                                     ScreenCase{1280, 720, false}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        RunOnScreen(screen);
        RestoreDisplayMode();
    }
}

// The folder keeps its trailing backslash. A name without a backslash, or a null title, gives an
// empty folder, and "C:\\" stays whole.
TEST_F(OrvixStartup, StartupFolderIsTheTitleUpToItsLastBackslash) {
    EXPECT_EQ(StartupFolder::FolderOf("C:\\A\\B\\prog.exe"), "C:\\A\\B\\");
    EXPECT_EQ(StartupFolder::FolderOf("prog.exe"), "");
    EXPECT_EQ(StartupFolder::FolderOf(nullptr), "");
    EXPECT_EQ(StartupFolder::FolderOf("C:\\"), "C:\\");
}

// Filling the mode with 0xAB first shows that FillDevMode writes every checked field. A zero depth
// or frequency leaves its flag out of dmFields, while non-zero values add DM_BITSPERPEL and
// DM_DISPLAYFREQUENCY.
TEST_F(OrvixStartup, DevModeCarriesOnlyTheValuesGiven) {
    DEVMODEA mode;
    std::memset(&mode, 0xAB, sizeof(mode));
    FillDevMode(&mode, 0, 1024, 768, 0);
    EXPECT_EQ(mode.dmSize, sizeof(mode));
    EXPECT_EQ(mode.dmFields, static_cast<DWORD>(DM_PELSWIDTH | DM_PELSHEIGHT));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    EXPECT_EQ(mode.dmPelsHeight, 768u);
    EXPECT_EQ(mode.dmBitsPerPel, 0u);
    EXPECT_EQ(mode.dmDisplayFrequency, 0u);
    FillDevMode(&mode, 32, 800, 600, 60);
    EXPECT_EQ(mode.dmFields, static_cast<DWORD>(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY));
}

}  // namespace
