// Orvix run with arguments: one extraction from the command line, no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "TestFolders.h"

using testsupport::Program;

namespace {

using Words = std::vector<std::string>;

// Each test gets its own simulated printer and its own temporary output folder. Run sends the
// program's console output to console.txt in that folder, and Console reads that file back once
// the process has exited.
class CommandLine : public testing::Test {
protected:
    // Runs orvix.exe with these arguments, its output going to a file; gives the exit code.
    long Run(const std::string& arguments, const std::string& folder = std::string(),
             const std::string& exe = "orvix.exe") {
        // The executable is quoted so that a copied path with blanks still reads as one token. The
        // second argument is the working folder handed to Program, and the third names the file
        // that receives the program's output.
        Program program("\"" + exe + "\" " + arguments, folder, output_.File("console.txt"));
        // The wait is capped at 60,000 ms. The tests compare the returned code with 0 for a done
        // run, 1 for a run that failed after starting, and 2 for arguments refused outright.
        return program.WaitForExit(60000);
    }
    // Console reads console.txt again on every call. It therefore shows only the last run, as each
    // run writes that same file anew.
    std::string Console() { return orvixtest::ReadFileText(output_.File("console.txt")); }
    // Prefix is a full path inside the output folder. The program appends suffixes such as
    // _CTP.TXT and _ESP.TXT to it, so the files it writes land next to console.txt.
    std::string Prefix() { return output_.File("Leitura"); }

    // The simulator records each DLL call the program makes. Tests read its journal through Sim()
    // after the process has exited.
    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder output_{"cmdline"};
};

// The process writes kWait once it has accepted the argument count, and kEnd as its last text. A
// run refused for a wrong argument count writes neither, as the "invalid" cases below show.
const char kWait[] = "\nAguarde execucao do comando, nao desligue o PC e o ECF.\n";
const char kEnd[] = "\nProcesso encerrado. [ENTER] para sair.\n";

TEST_F(CommandLine, ReadsTheRangeIntoFilesNamedFromThePrefix) {
    // The arguments in order are a first value of 1, a start date, an end date, two numbers, 3, 0
    // and the quoted output prefix.
    EXPECT_EQ(Run("1 11032024 14032024 0 65535 3 0 \"" + Prefix() + "\""), 0);
    EXPECT_EQ(Console(), std::string(kWait) + kEnd);
    EXPECT_NE(orvixtest::ReadFileText(Prefix() + "_CTP.TXT").find("E01"), std::string::npos);
    EXPECT_NE(orvixtest::ReadFileText(Prefix() + "_ESP.TXT").find("COO:"), std::string::npos);
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
    ASSERT_EQ(reads.size(), 1u);
    // Dates reach the DLL as quoted strings and the four numbers unquoted, as typed. The prefix
    // takes the journal's string form, and the trailing "OUT" is the call's output argument.
    EXPECT_EQ(reads[0].args, (Words{"\"11032024\"", "\"14032024\"", "0", "65535", "3", "0",
                                    tirelsim::JournalArgument(Prefix().c_str()), "OUT"}));
    // A done reading closes the port exactly once.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").size(), 1u);
}

TEST_F(CommandLine, FailuresAreWrittenAndEndWithANonZeroCode) {
    struct Case {
        const char* name;
        const char* failingExport;
        std::string arguments;
        std::string console;
        long exitCode;
    };
    // The good line differs from the first test only in its second number, which is 0 here.
    const std::string good = "1 11032024 14032024 0 0 3 0 \"" + Prefix() + "\"";
    // A printer or port failure still writes kWait and kEnd and exits with 1. A wrong argument
    // count exits with 2 and writes only the refusal. An end date of 12 characters passes the
    // count check, so it writes kWait and then the length refusal, exiting with 1.
    const Case cases[] = {
        {"reading fails", "TIREL_Obter_Dados_MF_MFD_Progresso", good,
         std::string(kWait) + "\nErro ao efetuar leitura. Verifique os parametros e a conectividade com o ECF.\n" + kEnd, 1},
        {"port fails", "TIREL_Serial_Abrir_PortaEX", good,
         std::string(kWait) + "\nNao foi possivel comunicar com a impressora.\n" + kEnd, 1},
        {"invalid", nullptr, "2", "\nArgumentos invalidos, programa sera encerrado.\n", 2},
        {"one missing", nullptr, "1 11032024 14032024 0 0 3 0", "\nArgumentos invalidos, programa sera encerrado.\n", 2},
        {"too long", nullptr, "1 11032024 140320241234 0 0 3 0 p",
         std::string(kWait) + "\nArgumento longo demais, programa sera encerrado.\n" + kEnd, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clearing the switches undoes the failing export set by the previous case, so each case
        // fails only where its own row says.
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        // A result of 3 makes that one export fail. Cases with no export leave the simulator
        // answering normally.
        if (test.failingExport) printer_.Sim().Set(test.failingExport, "result", "3");
        EXPECT_EQ(Run(test.arguments), test.exitCode);
        EXPECT_EQ(Console(), test.console);
    }
    // A failed reading leaves the port as it was.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").empty());
}

// The executable is copied alone into a fresh folder and run from there, so the DLL it loads at
// start cannot be found beside it.
TEST_F(CommandLine, MissingDllIsReported) {
    orvixtest::TempFolder alone("cmdline-nodll");
    const std::string exe = alone.File("orvix.exe");
    // Passing FALSE for the last argument lets CopyFileA replace a copy left by an earlier run.
    ASSERT_TRUE(::CopyFileA("orvix.exe", exe.c_str(), FALSE));
    // Exit code 1 and the text between kWait and kEnd show that the missing DLL is found only
    // after the arguments were accepted.
    EXPECT_EQ(Run("1 11032024 14032024 0 0 3 0 x", alone.Path(), exe), 1);
    EXPECT_EQ(Console(), std::string(kWait) + "\nNao foi possivel encontrar o arquivo InterfaceTirel.dll.\n" + kEnd);
}

TEST_F(CommandLine, SecondInstanceIsRefusedWithoutWritingAnything) {
    // Started without arguments, the program opens its window. The test waits for the frame before
    // starting the second instance.
    Program desktop("orvix.exe");
    HWND frame = desktop.WaitForWindow("Orvix");
    ASSERT_NE(frame, nullptr);
    Program second("orvix.exe 1 11032024 14032024 0 0 3 0 \"" + Prefix() + "\"", std::string(),
                   output_.File("console.txt"));
    // The second instance shows a message box instead of reading. Pressing OK ends it with exit
    // code 0, an empty console and no reading call.
    HWND box = second.WaitForWindow("Aplicativo em Execução");
    ASSERT_NE(box, nullptr);
    testsupport::PressButton(box, IDOK);
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_EQ(Console(), "");
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    // The first instance, closed with WM_CLOSE, also ends with exit code 0.
    EXPECT_EQ(desktop.WaitForExit(), 0);
}

}  // namespace

namespace {

// Both unnamed namespaces are the same namespace of this file. The fixture, kWait and kEnd above
// can therefore be used here.
const char kTooLong[] = "\nArgumento longo demais, programa sera encerrado.\n";

TEST_F(CommandLine, OverLongLineIsRefusedAndWritesNothing) {
    // Blanks between the arguments push the line past 2,048 characters, so that
    // the last 25 would be lost: the end of the prefix and its closing quote.
    const std::string head = "\"orvix.exe\" 1 11032024 14032024 0 0 3 0 ";
    // The 40 extra characters lengthen the prefix so that the 25 characters lost past the limit
    // fall entirely inside the prefix and its closing quote.
    const std::string tail = "\"" + Prefix() + std::string(40, 'x') + "\"";
    // The target is 2,048 + 25 = 2,073 characters for the whole command line, including the quoted
    // executable that Run adds.
    const size_t line = 2048 + 25;
    // This check keeps the size_t subtraction on the next line from wrapping around to a huge
    // count of blanks.
    ASSERT_GT(line, head.size() + tail.size());
    // substr(12) drops `"orvix.exe" ` (quote, nine characters, quote, blank), which Run puts back.
    // The full line is then head + blanks + tail = 2,073 characters.
    const std::string arguments = head.substr(12) + std::string(line - head.size() - tail.size(), ' ') + tail;
    EXPECT_EQ(Run(arguments), 1);
    EXPECT_EQ(Console(), std::string(kWait) + kTooLong + kEnd);
    // Only console.txt exists in the folder, so no output file was created from the cut prefix.
    EXPECT_EQ(orvixtest::FilesIn(output_.Path()), Words{"console.txt"});
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
}

TEST_F(CommandLine, NumberTooLargeForItsFieldIsRefused) {
    const std::string prefix = " \"" + Prefix() + "\"";
    // Each line overflows one field. 4294967296 is 2^32, one past the unsigned 32-bit range,
    // placed in the fifth argument. 2147483648 is 2^31, one past the signed range, in the seventh.
    // The twenty digits in the fourth exceed any 64-bit value.
    for (const char* flags : {"0 4294967296 3 0", "0 0 3 2147483648", "99999999999999999999 0 3 0"}) {
        SCOPED_TRACE(flags);
        // Only the journal is cleared between cases. No switch is set, so nothing but the range
        // check can refuse the line.
        printer_.Sim().ClearJournal();
        EXPECT_EQ(Run(std::string("1 11032024 14032024 ") + flags + prefix), 1);
        EXPECT_EQ(Console(), std::string(kWait) + kTooLong + kEnd);
        EXPECT_EQ(orvixtest::FilesIn(output_.Path()), Words{"console.txt"});
        EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
    }
    // The largest number that fits is passed as it is.
    Run("1 11032024 14032024 0 2147483647 3 0" + prefix);
    // args[3] is the fourth argument of the reading call, the second of the two numbers, passed
    // through unchanged.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").at(0).args[3], "2147483647");
}

}  // namespace
