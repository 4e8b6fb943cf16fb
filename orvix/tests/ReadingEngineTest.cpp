// The reading engine over the simulated printer: what each request sends to the
// DLL, where the outputs go, the data folder and the runs' life.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "WorkerDone.h"

using winui::test::ScriptedMessageBoxes;
using Args = std::vector<std::string>;

namespace {

std::string Quoted(const std::string& text) { return tirelsim::JournalArgument(text.c_str()); }

class ReadingEngine : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPrinterDll()); }
    void TearDown() override { ReleasePrinterDll(); }

    ExtractionJob Job(int rangeType, const char* start, const char* end, int documents, int memories, int files) {
        ExtractionJob job = {};
        job.nRangeType = rangeType;
        std::strcpy(job.szStart, start);
        std::strcpy(job.szEnd, end);
        job.nDocumentFlags = documents;
        job.nMemoryFlags = memories;
        job.nFileFlags = files;
        EXPECT_TRUE(BuildOutputPrefix(outputs_.Path().c_str(), job.szOutputPrefix));
        std::strcpy(job.sintegraParams.szRazaoSocial, "MERCADO EXEMPLO");
        std::strcpy(job.sintegraParams.szContato, "ANA");
        std::strcpy(job.spedParams.szCfop, "5102");
        std::strcpy(job.spedParams.szAliquotaPis, "1,65");
        std::strcpy(job.spedParams.szAliquotaCofins, "7,60");
        std::strcpy(job.spedParams.szUf, "SP");
        std::strcpy(job.pafEcfParams.szCnpj, "12345678000195");
        std::strcpy(job.pafEcfParams.szVersaoPaf, "1.0");
        std::strcpy(job.pafEcfParams.szVersaoEr, "2.1");
        return job;
    }

    static bool WaitDone(const ExtractionRun& run, DWORD timeoutMs = 15000) {
        const DWORD start = ::GetTickCount();
        while (!run.IsDone()) {
            if (::GetTickCount() - start > timeoutMs) return false;
            winui::test::PumpMessages(10);
        }
        return true;
    }

    // Runs a job to its end and gives the worker's record.
    ExtractionJob RunToEnd(const ExtractionJob& job, ExtractionRun::Kind kind) {
        auto run = ExtractionRun::Start(job, kind);
        EXPECT_NE(run, nullptr);
        if (!run) return job;
        EXPECT_TRUE(WaitDone(*run));
        return run->Job();
    }

    std::string Prefix() { return outputs_.File("TempDocs___"); }

    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder outputs_{"reading"};
};

TEST_F(ReadingEngine, EachRequestSendsExactlyItsConfigurationAndReading) {
    struct Case {
        const char* name;
        ExtractionRun::Kind kind;
        int rangeType;
        const char* start;
        const char* end;
        int documents, memories, files;
        bool sintegra, sped, pafEcf;
    };
    const auto Advanced = ExtractionRun::Kind::Advanced;
    const auto Wizard = ExtractionRun::Kind::Extraction;
    const Case cases[] = {
        {"by date, Ato COTEPE", Advanced, 0, "11032024", "14032024", 0, kMemoryBoth, 0, false, false, false},
        {"by CRZ, mirror", Advanced, 1, "1", "3", kDocAll, 0, 0, false, false, false},
        {"by COO, 60M only", Advanced, 2, "5", "40", 0, 0, kFileSintegra60M, false, false, false},
        {"everything", Wizard, 3, "000001", "999999", kDocAll, kMemoryBoth | kMemoryPafEcf,
         kFileSintegraAll | kFileSpedAll, true, true, true},
        {"SPED profile A", Wizard, 0, "11032024", "11032024", 0, 0, kFileSpedProfileA, false, true, false},
        {"Sintegra taxpayer", Advanced, 0, "11032024", "12032024", 0, 0, kFileSintegraTaxpayer, true, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearJournal();
        const ExtractionJob job = Job(test.rangeType, test.start, test.end, test.documents, test.memories, test.files);
        EXPECT_EQ(RunToEnd(job, test.kind).nResult, 0);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_Sintegra").size(), test.sintegra ? 1u : 0u);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").size(), test.sped ? 1u : 0u);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").size(), test.pafEcf ? 1u : 0u);
        const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].args, (Args{Quoted(test.start), Quoted(test.end), std::to_string(test.rangeType),
                                       std::to_string(test.documents), std::to_string(test.memories),
                                       std::to_string(test.files), Quoted(Prefix()), "OUT"}));
        const auto journal = printer_.Sim().Journal();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front().name, "TIREL_Serial_Fechar_Porta");  // a run starts by closing the port
        EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    }
    // The configuration fields go in the DLL's order.
    printer_.Sim().ClearJournal();
    RunToEnd(Job(0, "11032024", "11032024", 0, kMemoryBoth | kMemoryPafEcf, kFileSintegraTaxpayer | kFileSpedAll),
             ExtractionRun::Kind::Advanced);
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_Sintegra").at(0).args,
              (Args{"\"MERCADO EXEMPLO\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"ANA\""}));
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").at(0).args,
              (Args{"\"5102\"", "\"1,65\"", "\"7,60\"", "\"\"", "\"SP\""}));
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").at(0).args,
              (Args{"\"12345678000195\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"1.0\"", "\"\"", "\"2.1\""}));
}

TEST_F(ReadingEngine, FileModeReadsTheDumpsWithoutOpeningAPort) {
    ExtractionJob job = Job(0, "11032024", "14032024", 0, kMemoryBoth, 0);
    job.bFromFiles = 1;
    std::strcpy(job.szMfFile, "C:\\dumps\\Memoria_Fiscal.mf");
    std::strcpy(job.szMfdFile, "C:\\dumps\\Memoria_Fita_Detalhe.mfd");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);  // the simulated printer has no such dumps
    const ExtractionJob done = RunToEnd(job, ExtractionRun::Kind::Extraction);
    EXPECT_EQ(done.bPortOpened, 1);
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").empty());
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_Arquivos_MF_MFD");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[7], "\"C:\\\\dumps\\\\Memoria_Fiscal.mf\"");
    EXPECT_EQ(reads[0].args[8], "\"C:\\\\dumps\\\\Memoria_Fita_Detalhe.mfd\"");
    EXPECT_EQ(printer_.Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");
    if (done.nResult != 0) {
        EXPECT_EQ(boxes.Last().text, "Erro de leitura, verifique o range de leitura e o arquivo Binário!");
    }
}

TEST_F(ReadingEngine, OutputsAppearUnderThePrefixAndOldOnesAreRemovedFirst) {
    const std::string stale = Prefix() + kSuffixSintegra;
    {
        HANDLE file = ::CreateFileA(stale.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(file);
    }
    const ExtractionJob job = Job(0, "11032024", "14032024", kDocAll, kMemoryBoth | kMemoryPafEcf, kFileSpedProfileA);
    EXPECT_EQ(RunToEnd(job, ExtractionRun::Kind::Advanced).nResult, 0);
    for (const char* suffix : {kSuffixMirror, kSuffixCotepe, kSuffixPafEcf, kSuffixSped})
        EXPECT_TRUE(FileExists((Prefix() + suffix).c_str())) << suffix;
    EXPECT_FALSE(FileExists(stale.c_str()));  // not asked for this time: the old one is gone
}

TEST_F(ReadingEngine, ProgressTextsReadAndShowAsPercentages) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {{"0", "0,00%"},      {"1", "0,01%"},       {"99", "0,99%"},  {"100", "1,00%"},
                          {"1234", "12,34%"}, {"10000", "100,00%"}, {"0%", "0,00%"},  {"lixo", "0,00%"},
                          {"", "0,00%"},      {"-50", "0,00%"},     {"99999", "100,00%"}};
    for (const Case& test : cases) {
        char shown[16] = {};
        FormatProgress(ProgressValue(test.text), shown, sizeof(shown));
        EXPECT_STREQ(shown, test.shown) << test.text;
    }
}

TEST_F(ReadingEngine, DataFolderIsTheDllPathOrTheFallbackOrNothing) {
    orvixtest::TempFolder good("datafolder");
    const std::string aFile = good.File("not-a-folder");
    HANDLE file = ::CreateFileA(aFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
    const std::string userFile = good.File("teste.txt");
    file = ::CreateFileA(userFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "dados do usuario", 16, &written, nullptr);
    ::CloseHandle(file);
    const std::string tooLong = good.Path() + "\\" + std::string(1020, 'x');

    struct Case {
        const char* name;
        std::string path;   // the DLL's "Path"; "<fail>": the setting cannot be read
        bool fallbackExists;
        BOOL usable;
        std::string folder;
    };
    const Case cases[] = {
        {"good Path", good.Path(), true, TRUE, good.Path()},
        {"empty Path", "", true, TRUE, kFallbackDataFolder},
        {"Path missing", good.File("no-such-folder"), true, TRUE, kFallbackDataFolder},
        {"Path is a file", aFile, true, TRUE, kFallbackDataFolder},
        {"Path too long", tooLong, true, TRUE, kFallbackDataFolder},
        {"setting unreadable", "<fail>", true, TRUE, kFallbackDataFolder},
        {"neither usable", "", false, FALSE, kFallbackDataFolder},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().Reset();
        if (test.path == "<fail>")
            printer_.Sim().Set("TIREL_Obter_Valor_RegistroEX", "result", "1");
        else
            printer_.Sim().Set("state", "setting.Path", test.path);
        if (test.fallbackExists)
            ::SHCreateDirectoryExA(nullptr, kFallbackDataFolder, nullptr);
        else
            orvixtest::RemoveTree("C:\\Tirel");
        char folder[1025];
        std::memset(folder, 'z', sizeof(folder));
        EXPECT_EQ(CheckDataFolder(folder), test.usable);
        EXPECT_EQ(std::string(folder), test.folder);
    }
    orvixtest::RemoveTree("C:\\Tirel");
    // The check never touches a file of the user's.
    EXPECT_EQ(orvixtest::ReadFileText(userFile), "dados do usuario");
}

TEST_F(ReadingEngine, OutputPrefixIsBoundedByItsBuffer) {
    char prefix[1025];
    EXPECT_TRUE(BuildOutputPrefix("C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\", prefix));
    EXPECT_STREQ(prefix, "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\\\TempDocs___");
    EXPECT_FALSE(BuildOutputPrefix(std::string(1020, 'a').c_str(), prefix));
    EXPECT_EQ(std::strlen(prefix), 1024u);
}

TEST_F(ReadingEngine, FoundPortIsCachedExceptUsb) {
    struct Case {
        const char* port;
        int cachedPort;
        const char* secondRunOpens;
    };
    for (const Case& test : {Case{"3", 3, "TIREL_Serial_Abrir_Porta"}, Case{"0", 0, "TIREL_Serial_Abrir_PortaAD"}}) {
        SCOPED_TRACE(test.port);
        printer_.Sim().Reset();
        printer_.Sim().Set("printer", "port", test.port);
        printer_.Sim().Set("printer", "speed", "9600");
        const ExtractionJob first = RunToEnd(Job(0, "11032024", "11032024", 0, kMemoryBoth, 0), ExtractionRun::Kind::Extraction);
        EXPECT_EQ(first.nResult, 0);
        EXPECT_EQ(first.nPort, test.cachedPort);
        EXPECT_EQ(first.bPortOpened, 1);
        ExtractionJob again = Job(0, "11032024", "11032024", 0, kMemoryBoth, 0);
        again.nPort = first.nPort;
        again.nSpeed = first.nSpeed;
        printer_.Sim().ClearJournal();
        EXPECT_EQ(RunToEnd(again, ExtractionRun::Kind::Extraction).nResult, 0);
        EXPECT_EQ(printer_.Sim().CallsTo(test.secondRunOpens).size(), 1u);
        if (test.cachedPort) {
            EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_Porta")[0].args, (Args{"9600", "3"}));
        }
    }
}

TEST_F(ReadingEngine, FailuresAreReportedByTheWorkerWithTheirResult) {
    struct Case {
        const char* name;
        ExtractionRun::Kind kind;
        std::vector<std::pair<const char*, const char*>> forced;  // export, result
        int files;
        int expectedResult;
        const char* caption;
        const char* text;
        bool read;
    };
    const auto Advanced = ExtractionRun::Kind::Advanced;
    const auto Wizard = ExtractionRun::Kind::Extraction;
    const Case cases[] = {
        {"wizard, printer answers", Wizard, {{"TIREL_Obter_Dados_MF_MFD_Progresso", "5"}}, 0, 5, "Erro",
         "Erro de processamento dos arquivos. Verifique o período solicitado!", true},
        {"wizard, printer silent", Wizard,
         {{"TIREL_Obter_Dados_MF_MFD_Progresso", "5"}, {"TIREL_Obter_Estado_Impressora", "1"}}, 0, 5, "Erro",
         "Erro de comunicação com a impressora!", true},
        {"advanced", Advanced, {{"TIREL_Obter_Dados_MF_MFD_Progresso", "6"}}, 0, 6, "Erro",
         "Erro de leitura, verifique o range de leitura e o estado da impressora!", true},
        {"wizard port", Wizard, {{"TIREL_Serial_Abrir_PortaAD", "2"}}, 0, 1, "Orvix",
         "Erro na abertura da porta de comunicação!", false},
        {"advanced port", Advanced, {{"TIREL_Serial_Abrir_PortaEX", "2"}}, 0, 1, "Orvix",
         "Erro na abertura da porta de comunicação!", false},
        {"sintegra data", Advanced, {{"TIREL_Config_Dados_Sintegra", "9"}}, kFileSintegraTaxpayer, 9, "ERRO",
         "Erro ao configurar dados Sintegra", false},
        {"sped data", Wizard, {{"TIREL_Config_Dados_SPED", "9"}}, kFileSpedProfileB, 9, "ERRO",
         "Erro ao configurar dados SPED", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        for (const auto& forced : test.forced) printer_.Sim().Set(forced.first, "result", forced.second);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        const ExtractionJob done = RunToEnd(Job(0, "11032024", "11032024", 0, kMemoryBoth, test.files), test.kind);
        EXPECT_EQ(done.nResult, test.expectedResult);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, test.caption);
        EXPECT_EQ(boxes.Last().text, test.text);
        EXPECT_EQ(boxes.Last().owner, nullptr);
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").size() > 0, test.read);
    }
    // The PAF-ECF failure text differs between the two workers.
    for (const auto& expected : {std::make_pair(ExtractionRun::Kind::Extraction, "Erro ao configurar dados PAF-ECF"),
                                 std::make_pair(ExtractionRun::Kind::Advanced, "Erro ao configurar dados PAFECF")}) {
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set("TIREL_Config_Dados_PAFECF", "result", "4");
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        RunToEnd(Job(0, "11032024", "11032024", 0, kMemoryBoth | kMemoryPafEcf, 0), expected.first);
        EXPECT_EQ(boxes.Last().text, expected.second);
    }
}

TEST_F(ReadingEngine, DoneIsSaidOnlyAfterThePortIsClosed) {
    printer_.Sim().Set("TIREL_Serial_Fechar_Porta", "delay", "300");
    auto run = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, kMemoryBoth, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(WaitDone(*run));
    EXPECT_TRUE(IsWorkerDone());
    const auto journal = printer_.Sim().Journal();
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    EXPECT_EQ(PrinterDllUse::ActiveCount(), 0);
}

TEST_F(ReadingEngine, AnAbandonedRunDoesNotDisturbTheNextOne) {
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "delay", "1500");
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "result", "7");
    ScriptedMessageBoxes boxes;  // no box may appear at all
    auto abandoned = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, kMemoryBoth, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(abandoned, nullptr);
    winui::test::PumpMessages(200);
    abandoned->Abandon();

    printer_.Sim().ClearSwitches();
    auto next = ExtractionRun::Start(Job(0, "12032024", "12032024", kDocAll, 0, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->Job().nResult, 0);
    ASSERT_TRUE(WaitDone(*abandoned));  // it ends in its own record
    EXPECT_TRUE(IsWorkerDone());
    EXPECT_EQ(next->Job().nResult, 0);
    EXPECT_EQ(boxes.Count(), 0u);
    // Only the live run closed the port at its end.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").size(), 3u);
}

}  // namespace
