#pragma once
// What the print dialogs' tests share: the frame opened over a fresh simulated
// printer whose data folder is the test's own, the calls the DLL received in
// order, what the printer recorded of its prints, and the outcome boxes.
#include <framework/Thread.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"

namespace orvixtest {

// The wait box has no caption text.
constexpr char kWaitBoxCaption[] = "";
constexpr char kPortError[] = "Erro na abertura da porta de comunicação!";
constexpr UINT kErrorBox = MB_OK | MB_ICONERROR;
constexpr UINT kInformationBox = MB_OK | MB_ICONINFORMATION;
constexpr UINT kQuestionBox = MB_YESNO | MB_ICONQUESTION;

using Args = std::vector<std::string>;

// One way for a print to go wrong, made with a switch of the simulated printer.
struct PrintFault {
    const char* name;
    std::string target;  // the switch's export, or "printer"
    const char* key;
    const char* value;
    bool stateAsked;  // the call returned 0, so the printer's state was asked
};

// What every print dialog reports as its failure: the call fails, the state's
// return code is not 0, the state cannot be read; and, for a call that writes
// a file, that file half written.
inline std::vector<PrintFault> PrintFaults(const std::string& call, bool writesFile) {
    std::vector<PrintFault> faults = {
        {"call fails", call, "result", "8", false},
        {"return code not 0", "printer", "status", "00000000C08000000010", true},
        {"state not read", "TIREL_Obter_Estado_Impressora", "result", "1", true},
    };
    if (writesFile) faults.push_back({"half written", call, "partial", "50", false});
    return faults;
}

// The calls of one run, from the port's opening to its closing.
inline Args RunCalls(const std::string& call, bool stateAsked = true) {
    Args calls = {"TIREL_Serial_Abrir_PortaEX", call};
    if (stateAsked) calls.push_back("TIREL_Obter_Estado_Impressora");
    calls.push_back("TIREL_Serial_Fechar_Porta");
    return calls;
}

class PrintTest : public testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryA(sizeof(startFolder_), startFolder_);
        printer_.Sim().Set("state", "setting.Path", data_.Path());
        ASSERT_NE(frame_.Open(), nullptr);
        ASSERT_EQ(std::string(g_szDataFolder), data_.Path());
        printer_.Sim().ClearJournal();
    }
    void TearDown() override {
        framework::RefuseThreadStarts(false);
        // A worker a failed test left blocked in the DLL goes on, so that the frame can close.
        printer_.Sim().ClearSwitches();
        frame_.Close();
        ::SetCurrentDirectoryA(startFolder_);
    }

    tirelsim::SimFolder& Sim() { return printer_.Sim(); }
    // Opens a dialog with the frame's `command` and acts on it once; the act closes it.
    void Drive(UINT command, const char* caption, const std::function<void(winui::test::DialogHandle&)>& act) {
        winui::test::UiScript script;
        script.OnWindow(caption, act);
        frame_.Command(command);
        EXPECT_TRUE(script.AllDone());
    }
    // A fresh journal, and the printer failing as `fault` says.
    void Provoke(const PrintFault& fault) {
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        printer_.Sim().Set(fault.target, fault.key, fault.value);
    }
    std::string Out(const std::string& name) const { return output_.File(name); }
    // The temporary name a mirror is written under, beside the user's file, before it replaces it.
    static std::string Temporary(const std::string& target) { return target + ".orvix-parcial"; }

    // The exports called since the journal was cleared, in order.
    std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const auto& call : printer_.Sim().Journal()) names.push_back(call.name);
        return names;
    }
    // An option the printer keeps in its state ("" when it has none), e.g. what it printed last.
    std::string StateOption(const std::string& name) {
        const std::string state = ReadFileText(printer_.Sim().FilePath(tirelsim::kStateFile));
        const std::string key = "\noption." + name + "=";
        const size_t at = state.find(key);
        if (at == std::string::npos) return std::string();
        const size_t from = at + key.size();
        const std::string stored = state.substr(from, state.find('\n', from) - from);
        // The state file writes "|" as "\p" and "\" as "\\".
        std::string value;
        for (size_t i = 0; i < stored.size(); ++i) {
            if (stored[i] == '\\' && i + 1 < stored.size()) {
                ++i;
                value += stored[i] == 'p' ? '|' : stored[i];
            } else {
                value += stored[i];
            }
        }
        return value;
    }
    // Waits until no worker holds the DLL any more.
    static bool WorkersGone() {
        return PumpUntil([] { return !IsPrinterDllInUse(); });
    }

    static std::vector<std::string> BoxTexts(const winui::test::ScriptedMessageBoxes& boxes) {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Calls()) texts.push_back(box.text);
        return texts;
    }
    static void ExpectBox(const winui::MessageBoxCall& box, const std::string& text, const std::string& caption,
                          UINT type) {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.type, type);
    }

    SimulatedPrinter printer_;
    TempFolder data_{"print-data"};
    TempFolder output_{"print-out"};
    TestFrame frame_;
    char startFolder_[MAX_PATH] = {};
};

}  // namespace orvixtest
