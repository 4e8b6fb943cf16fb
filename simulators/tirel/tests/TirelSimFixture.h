// The simulated InterfaceTirel.dll as the programs see it: loaded by full path,
// bound through BindPrinterDllTable, driven through its switches and journal.
// Every test of the suite starts from a fresh printer in an empty folder.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "SimControl.h"
#include "TirelBinding.h"

namespace tirelsimtest {

extern const char kFolder[];  // "tirel_sim_tests"
extern const char kPrefix[];  // kFolder + "\TempDocs___"

std::string Read(const std::string& path);
bool Exists(const std::string& path);
void Write(const std::string& path, const std::string& text);
// A file of the test folder.
std::string InFolder(const std::string& name);

}  // namespace tirelsimtest

class TirelSimulator : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    int Open() { return t_.TIREL_Serial_Abrir_PortaEX(); }
    std::string Status();
    // Reads everything the printer holds into the temporary outputs.
    int ReadAll(int documentFlags, int memoryFlags, int fileFlags);
    // The same over a range by date ("DDMMAAAA").
    int ReadDays(const char* start, const char* end, int documentFlags, int memoryFlags,
                 int fileFlags);

    // 15 March 2024 after the four days of history: every kind of document,
    // closed by its Z reduction (CRZ 5).
    void SellRichDay();
    // A call that must succeed; a refused one fails the test where it happened.
    void Ok(int result, const char* what);

    static HMODULE dll_;
    static int found_;
    static PrinterDllTable t_;
    tirelsim::SimFolder sim_{tirelsimtest::kFolder};
};
