// The reading engine over the simulated printer: what each request sends to the
// DLL, where the outputs go, the data folder and the runs' life.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TemporaryOutputs.h"
#include "TestFolders.h"
#include "WorkerDone.h"

using winui::test::PumpUntil;
using winui::test::ScriptedMessageBoxes;
using Args = std::vector<std::string>;

namespace {

// Wraps text through the simulator's own journal formatting, so an expected argument is written in
// the form the journal records a string in: quoted, with backslashes doubled, as the dump paths in
// the file-mode test show.
std::string Quoted(const std::string& text) { return tirelsim::JournalArgument(text.c_str()); }

// Each test gets a fresh simulated printer and output folder. Both are members, so they are built
// before SetUp loads the DLL. TearDown releases the DLL even when the load assertion failed.
class ReadingEngine : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against an unloaded
    // DLL.
    void SetUp() override { ASSERT_TRUE(LoadPrinterDll()); }
    void TearDown() override { ReleasePrinterDll(); }

    // Builds a zero-filled job, so nResult, nPort and bFromFiles start at 0 unless a test sets
    // them. start and end are copied with strcpy and must fit the job's buffers. A failed prefix
    // only marks the test; the job is still returned.
    ExtractionJob Job(int rangeType, const char* start, const char* end, int documents, int memories, int files) {
        ExtractionJob job = {};
        job.nRangeType = rangeType;
        std::strcpy(job.szStart, start);
        std::strcpy(job.szEnd, end);
        job.nDocumentFlags = documents;
        job.nMemoryFlags = memories;
        job.nFileFlags = files;
        EXPECT_TRUE(BuildOutputPrefix(outputs_.Path().c_str(), job.szOutputPrefix));
        // Every field distinct: a field sent in another's place shows.
        SintegraParams& sintegra = job.sintegraParams;
        std::strcpy(sintegra.szRazaoSocial, "MERCADO EXEMPLO");
        std::strcpy(sintegra.szLogradouro, "RUA DAS FLORES");
        std::strcpy(sintegra.szNumero, "120");
        std::strcpy(sintegra.szComplemento, "LOJA 2");
        std::strcpy(sintegra.szBairro, "CENTRO");
        std::strcpy(sintegra.szMunicipio, "CAMPINAS");
        std::strcpy(sintegra.szUf, "SP");
        std::strcpy(sintegra.szTelefone, "1932345678");
        // Phone and fax differ only in their last digit. The expected Sintegra call sends fax
        // before phone, and CEP before UF, so a swap of these fields changes the compared
        // arguments.
        std::strcpy(sintegra.szFax, "1932345679");
        std::strcpy(sintegra.szContato, "ANA");
        std::strcpy(sintegra.szCep, "13010000");
        SpedParams& sped = job.spedParams;
        std::strcpy(sped.szCfop, "5102");
        std::strcpy(sped.szAliquotaPis, "1,65");
        std::strcpy(sped.szAliquotaCofins, "7,60");
        std::strcpy(sped.szCodigoObs, "OBS001");
        std::strcpy(sped.szUf, "MG");
        PafEcfParams& paf = job.pafEcfParams;
        std::strcpy(paf.szCnpj, "12345678000195");
        std::strcpy(paf.szIe, "110042490114");
        std::strcpy(paf.szIm, "98765432");
        std::strcpy(paf.szRazaoSocial, "SOFTWARE EXEMPLO LTDA");
        std::strcpy(paf.szNomeComercial, "CAIXA FACIL");
        std::strcpy(paf.szVersaoPaf, "1.0");
        // A 32-character hex text, so the PAF-ECF call's MD5 argument is checked character for
        // character.
        std::strcpy(paf.szMd5, "0123456789abcdef0123456789abcdef");
        std::strcpy(paf.szVersaoEr, "2.1");
        return job;
    }

    // Waits until the last worker has ended and let the DLL go.
    static bool WaitWorkersEnded() { return WaitUntilPrinterDllFree(15000); }

    // Polls IsDone and pumps this thread's messages between checks, so work posted to the test
    // thread can proceed. Returns false once more than timeoutMs has passed, 15000 by default.
    static bool WaitDone(const ExtractionRun& run, DWORD timeoutMs = 15000) {
        const DWORD start = ::GetTickCount();
        while (!run.IsDone()) {
            // The unsigned DWORD subtraction still gives the elapsed time when GetTickCount wraps
            // around.
            if (::GetTickCount() - start > timeoutMs) return false;
            winui::test::PumpMessages(10);
        }
        return true;
    }

    // Runs a job to its end and gives the worker's record.
    ExtractionJob RunToEnd(const ExtractionJob& job, ExtractionRun::Kind kind) {
        // Start gives nullptr when it refuses to begin a run. In that case the job is returned as
        // given, with nResult still 0, but the EXPECT_NE above has already failed the test.
        auto run = ExtractionRun::Start(job, kind);
        EXPECT_NE(run, nullptr);
        if (!run) return job;
        EXPECT_TRUE(WaitDone(*run));
        // The worker's copy of the job after the run, carrying the nResult, nPort, nSpeed and
        // bPortOpened it wrote.
        return run->Job();
    }

    // The path the read call receives as its output prefix. Each output file is this plus a suffix
    // such as _CTP.TXT.
    std::string Prefix() { return outputs_.File("TempDocs___"); }

    // Records every DLL call with its arguments in a journal, and takes switches that force an
    // export's result, delay it or block it.
    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder outputs_{"reading"};
};

// For each case: exactly one read call, with start, end, range type, the three flag sets in
// decimal, the quoted prefix and "OUT", and each configuration call sent once or not at all. For
// example, files 0x40 brings the Sintegra configuration, while 0x3F alone does not.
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
    // The wizard's run is the Extraction kind.
    const auto Advanced = ExtractionRun::Kind::Advanced;
    const auto Wizard = ExtractionRun::Kind::Extraction;
    const Case cases[] = {
        {"by date, Ato COTEPE", Advanced, 0, "11032024", "14032024", 0, 3, 0, false, false, false},
        {"by CRZ, mirror", Advanced, 1, "1", "3", 0xFFFF, 0, 0, false, false, false},
        {"by COO, 60M only", Advanced, 2, "5", "40", 0, 0, 0x01, false, false, false},
        {"everything", Wizard, 3, "000001", "999999", 0xFFFF, 11, 0x7F | 0x400, true, true, true},
        {"SPED profile A", Wizard, 0, "11032024", "11032024", 0, 0, 0x100, false, true, false},
        {"SPED profile B", Advanced, 0, "11032024", "11032024", 0, 0, 0x200, false, true, false},
        {"SPED Perfil C", Wizard, 0, "11032024", "11032024", 0, 0, 0x300, false, true, false},
        {"Sintegra taxpayer", Advanced, 0, "11032024", "12032024", 0, 0, 0x40, true, false, false},
        {"Sintegra but 10, 11 and 90", Advanced, 0, "11032024", "12032024", 0, 0, 0x3F, false, false, false},
        {"Ato COTEPE of the MF only", Wizard, 0, "11032024", "12032024", 0, 1, 0, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared per case, so each count and each order check below covers only this case's run.
        printer_.Sim().ClearJournal();
        const ExtractionJob job = Job(test.rangeType, test.start, test.end, test.documents, test.memories, test.files);
        EXPECT_EQ(RunToEnd(job, test.kind).nResult, 0);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_Sintegra").size(), test.sintegra ? 1u : 0u);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").size(), test.sped ? 1u : 0u);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").size(), test.pafEcf ? 1u : 0u);
        // For "by COO, 60M only" the expected arguments are "\"5\"", "\"40\"", "2", "0", "0", "1",
        // the quoted prefix and "OUT".
        const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].args, (Args{Quoted(test.start), Quoted(test.end), std::to_string(test.rangeType),
                                       std::to_string(test.documents), std::to_string(test.memories),
                                       std::to_string(test.files), Quoted(Prefix()), "OUT"}));
        const auto journal = printer_.Sim().Journal();
        ASSERT_FALSE(journal.empty());
        // The first and last journal entries are both a port close, for every kind and range.
        EXPECT_EQ(journal.front().name, "TIREL_Serial_Fechar_Porta");  // a run starts by closing the port
        EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    }
    // The configuration fields go in the DLL's order, each in its own place.
    for (const ExtractionRun::Kind kind : {Advanced, Wizard}) {
        printer_.Sim().ClearJournal();
        RunToEnd(Job(0, "11032024", "11032024", 0, 11, 0x40 | 0x400), kind);
        // The order the DLL takes: name, street, number, complement, district, city, CEP, UF, fax,
        // phone, contact. This differs from the order the fixture fills the fields in.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_Sintegra").at(0).args,
                  (Args{"\"MERCADO EXEMPLO\"", "\"RUA DAS FLORES\"", "\"120\"", "\"LOJA 2\"", "\"CENTRO\"",
                        "\"CAMPINAS\"", "\"13010000\"", "\"SP\"", "\"1932345679\"", "\"1932345678\"", "\"ANA\""}));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").at(0).args,
                  (Args{"\"5102\"", "\"1,65\"", "\"7,60\"", "\"OBS001\"", "\"MG\""}));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").at(0).args,
                  (Args{"\"12345678000195\"", "\"110042490114\"", "\"98765432\"", "\"SOFTWARE EXEMPLO LTDA\"",
                        "\"CAIXA FACIL\"", "\"1.0\"", "\"0123456789abcdef0123456789abcdef\"", "\"2.1\""}));
    }
}

// In file mode the dumps' paths reach the file-reading export as its eighth and ninth arguments.
// No AD port open is made, yet the job still reports bPortOpened as 1 and the run still ends with
// a port close.
TEST_F(ReadingEngine, FileModeReadsTheDumpsWithoutOpeningAPort) {
    ExtractionJob job = Job(0, "11032024", "14032024", 0, 3, 0);
    job.bFromFiles = 1;
    std::strcpy(job.szMfFile, "C:\\dumps\\Memoria_Fiscal.mf");
    std::strcpy(job.szMfdFile, "C:\\dumps\\Memoria_Fita_Detalhe.mfd");
    std::shared_ptr<ExtractionRun> run;
    {
        ScriptedMessageBoxes none;  // the worker itself shows nothing
        run = ExtractionRun::Start(job, ExtractionRun::Kind::Extraction);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(WaitDone(*run));
    }
    // Copied once the run is done, so the checks read a record the worker no longer writes.
    const ExtractionJob done = run->Job();
    EXPECT_EQ(done.bPortOpened, 1);
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").empty());
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_Arquivos_MF_MFD");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[7], "\"C:\\\\dumps\\\\Memoria_Fiscal.mf\"");
    EXPECT_EQ(reads[0].args[8], "\"C:\\\\dumps\\\\Memoria_Fita_Detalhe.mfd\"");
    EXPECT_EQ(printer_.Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");
    // The simulated printer has no such dumps: the dialog says so.
    if (done.nResult != 0) {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        run->ShowFailure(nullptr);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro de leitura, verifique o range de leitura e o arquivo Binário!");
    }
}

// An empty _SIN.TXT is left from an earlier run. This job asks for the mirror, memories 11 and
// SPED profile 0x100. Its four outputs must appear, and the Sintegra file must be gone because
// Sintegra was not asked for.
TEST_F(ReadingEngine, OutputsAppearUnderThePrefixAndOldOnesAreRemovedFirst) {
    const std::string stale = Prefix() + "_SIN.TXT";
    {
        HANDLE file = ::CreateFileA(stale.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(file);
    }
    const ExtractionJob job = Job(0, "11032024", "14032024", 0xFFFF, 11, 0x100);
    EXPECT_EQ(RunToEnd(job, ExtractionRun::Kind::Advanced).nResult, 0);
    for (const char* suffix : {"_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SPED.TXT"})
        EXPECT_TRUE(FileExists((Prefix() + suffix).c_str())) << suffix;
    EXPECT_FALSE(FileExists(stale.c_str()));  // not asked for this time: the old one is gone
}

// When an earlier output cannot be deleted, Start returns nullptr and writes that file's path to
// its third argument. It leaves the DLL free and uncalled, and the file's content untouched.
TEST_F(ReadingEngine, LeftoverThatCannotBeRemovedKeepsTheRunFromStarting) {
    struct Case {
        const char* name;
        std::function<HANDLE(const std::string&)> hold;  // makes the leftover undeletable; a handle to close after
    };
    const Case cases[] = {
        {"read-only", [](const std::string& path) {
             ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         }},
        {"in use", [](const std::string& path) {
             // Opened without FILE_SHARE_DELETE, so Windows refuses to delete the file while this
             // handle stays open.
             return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearJournal();
        const std::string stale = Prefix() + "_CTP.TXT";
        orvixtest::WriteFileText(stale, "antigo");
        HANDLE held = test.hold(stale);
        std::string leftover;
        EXPECT_EQ(ExtractionRun::Start(Job(0, "11032024", "14032024", 0, 3, 0), ExtractionRun::Kind::Advanced, &leftover),
                  nullptr);
        EXPECT_EQ(leftover, stale);
        EXPECT_FALSE(IsPrinterDllInUse());
        // Undoing both holds lets the next case, and the closing run, delete the file.
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
        ::SetFileAttributesA(stale.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(orvixtest::ReadFileText(stale), "antigo");
        EXPECT_TRUE(printer_.Sim().Journal().empty()) << "the DLL was called";
    }
    // Once it can go, the run starts.
    EXPECT_EQ(RunToEnd(Job(0, "11032024", "14032024", 0, 3, 0), ExtractionRun::Kind::Advanced).nResult, 0);
    EXPECT_EQ(orvixtest::ReadFileText(Prefix() + "_CTP.TXT").substr(0, 3), "E01");
}

// CheckDataFolder writes the DLL's Path setting when it names an existing folder, and the fallback
// otherwise. It returns FALSE only when the fallback folder is also absent, and writes the
// fallback text even then.
TEST_F(ReadingEngine, DataFolderIsTheDllPathOrTheFallbackOrNothing) {
    // Unlike a good Path, which is expected back as given, the fallback is expected with its
    // trailing backslash.
    const char kFallback[] = "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\";
    orvixtest::TempFolder good("datafolder");
    // An existing plain file, so "Path is a file" fails as a folder even though the path exists.
    const std::string aFile = good.File("not-a-folder");
    HANDLE file = ::CreateFileA(aFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
    // Sixteen bytes of user data. The last check proves the folder checks neither removed nor
    // rewrote them.
    const std::string userFile = good.File("teste.txt");
    file = ::CreateFileA(userFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "dados do usuario", 16, &written, nullptr);
    ::CloseHandle(file);
    // At least 1021 characters plus the folder's own path, too long to fit the 1025-byte buffer
    // with its terminator, so it must give the fallback.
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
        {"empty Path", "", true, TRUE, kFallback},
        {"Path missing", good.File("no-such-folder"), true, TRUE, kFallback},
        {"Path is a file", aFile, true, TRUE, kFallback},
        {"Path too long", tooLong, true, TRUE, kFallback},
        {"setting unreadable", "<fail>", true, TRUE, kFallback},
        {"neither usable", "", false, FALSE, kFallback},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().Reset();
        // Forcing result 1 on the registry export stands for a setting that cannot be read. Every
        // other case sets the DLL's Path directly.
        if (test.path == "<fail>")
            printer_.Sim().Set("TIREL_Obter_Valor_RegistroEX", "result", "1");
        else
            printer_.Sim().Set("state", "setting.Path", test.path);
        // The fallback lives in a fixed folder on drive C. The test creates or deletes it per case
        // and removes it at the end.
        if (test.fallbackExists)
            ::SHCreateDirectoryExA(nullptr, kFallback, nullptr);
        else
            orvixtest::RemoveTree("C:\\Tirel");
        char folder[1025];
        // Filled with 'z' first, so a buffer the call never wrote cannot pass for an expected
        // folder.
        std::memset(folder, 'z', sizeof(folder));
        EXPECT_EQ(CheckDataFolder(folder), test.usable);
        EXPECT_EQ(std::string(folder), test.folder);
    }
    orvixtest::RemoveTree("C:\\Tirel");
    // The check never touches a file of the user's.
    EXPECT_EQ(orvixtest::ReadFileText(userFile), "dados do usuario");
}

// On serial port 3 the first run reports port 3, and a second run given that port and speed opens
// it directly with speed then port ("9600", "3"). On USB the reported port is 0, and the second
// run searches again with the AD open.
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
        const ExtractionJob first = RunToEnd(Job(0, "11032024", "11032024", 0, 3, 0), ExtractionRun::Kind::Extraction);
        EXPECT_EQ(first.nResult, 0);
        EXPECT_EQ(first.nPort, test.cachedPort);
        EXPECT_EQ(first.bPortOpened, 1);
        ExtractionJob again = Job(0, "11032024", "11032024", 0, 3, 0);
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

// The worker stores the DLL's result and shows nothing. ShowFailure later shows one
// MB_OK|MB_ICONERROR box with the given owner, and its caption and text depend on the kind and the
// failing call.
TEST_F(ReadingEngine, FailuresAreLeftByTheWorkerForItsDialogToSay) {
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
    // A failed port open is reported as 1 whatever the DLL returned (forced 2 here). A failed
    // configuration keeps the DLL's code (9) and stops before the read, as the last column says.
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
        {"sintegra data", Advanced, {{"TIREL_Config_Dados_Sintegra", "9"}}, 0x40, 9, "ERRO",
         "Erro ao configurar dados Sintegra", false},
        {"sped data", Wizard, {{"TIREL_Config_Dados_SPED", "9"}}, 0x200, 9, "ERRO",
         "Erro ao configurar dados SPED", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Switches and journal are both cleared, so one case's forced result and calls never reach
        // the next.
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        for (const auto& forced : test.forced) printer_.Sim().Set(forced.first, "result", forced.second);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        auto run = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 3, test.files), test.kind);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(WaitDone(*run));
        EXPECT_EQ(run->Job().nResult, test.expectedResult);
        // Waiting until the DLL is free means a box the worker showed late would already be
        // counted.
        EXPECT_TRUE(WaitWorkersEnded());
        EXPECT_EQ(boxes.Count(), 0u) << "the worker itself shows nothing";
        // The dialog says it, in a box of its own.
        const HWND owner = ::GetDesktopWindow();
        run->ShowFailure(owner);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, test.caption);
        EXPECT_EQ(boxes.Last().text, test.text);
        EXPECT_EQ(boxes.Last().owner, owner);
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").size() > 0, test.read);
    }
    // A run that succeeded has nothing to say.
    printer_.Sim().ClearSwitches();
    // A successful run's ShowFailure shows no box at all.
    ScriptedMessageBoxes none;
    auto good = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 3, 0), Wizard);
    ASSERT_NE(good, nullptr);
    ASSERT_TRUE(WaitDone(*good));
    EXPECT_EQ(good->Job().nResult, 0);
    good->ShowFailure(::GetDesktopWindow());
    EXPECT_EQ(none.Count(), 0u);
    // The PAF-ECF failure text differs between the two workers.
    for (const auto& expected : {std::make_pair(ExtractionRun::Kind::Extraction, "Erro ao configurar dados PAF-ECF"),
                                 std::make_pair(ExtractionRun::Kind::Advanced, "Erro ao configurar dados PAFECF")}) {
        printer_.Sim().ClearSwitches();
        // Memories 11 with files 0 is enough to bring the PAF-ECF configuration, which fails here
        // with 4.
        printer_.Sim().Set("TIREL_Config_Dados_PAFECF", "result", "4");
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        auto run = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 11, 0), expected.first);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(WaitDone(*run));
        run->ShowFailure(nullptr);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, expected.second);
    }
}

// The port close is delayed 300 ms. IsDone and IsWorkerDone must still become true only once that
// close has returned and is the journal's last entry.
TEST_F(ReadingEngine, DoneIsSaidOnlyAfterThePortIsClosed) {
    printer_.Sim().Set("TIREL_Serial_Fechar_Porta", "delay", "300");
    auto run = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 3, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(WaitDone(*run));
    EXPECT_TRUE(IsWorkerDone());
    const auto journal = printer_.Sim().Journal();
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    EXPECT_TRUE(WaitWorkersEnded());
}

// The block on the port close keeps the worker inside the DLL. The use count is already 1 right
// after Start, and the DLL stays held until the switches are cleared and the worker ends.
TEST_F(ReadingEngine, TheDllIsHeldFromTheStartUntilTheWorkerHasEnded) {
    for (const ExtractionRun::Kind kind : {ExtractionRun::Kind::Advanced, ExtractionRun::Kind::Extraction}) {
        printer_.Sim().Set("TIREL_Serial_Fechar_Porta", "block", "1");
        auto run = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 3, 0), kind);
        ASSERT_NE(run, nullptr);
        // Held by the starter already, before the worker may even have begun.
        EXPECT_EQ(PrinterDllUse::ActiveCount(), 1);
        EXPECT_FALSE(WaitUntilPrinterDllFree(200));
        printer_.Sim().ClearSwitches();
        ASSERT_TRUE(WaitDone(*run));
        EXPECT_TRUE(WaitWorkersEnded());
        EXPECT_EQ(PrinterDllUse::ActiveCount(), 0);
    }
}

// The read blocks and will fail with 7. Waiting until the read call appears puts the worker inside
// the DLL before the run is abandoned.
TEST_F(ReadingEngine, AnAbandonedRunDoesNotDisturbTheNextOne) {
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "block", "1");
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "result", "7");
    ScriptedMessageBoxes boxes;  // no box may appear at all
    auto abandoned = ExtractionRun::Start(Job(0, "11032024", "11032024", 0, 3, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(abandoned, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty(); }));
    abandoned->Abandon();
    // The printer answers, with the failure; the next run starts only once the
    // worker has left the DLL (its dialog waits for that first).
    printer_.Sim().Release("TIREL_Obter_Dados_MF_MFD_Progresso");
    // The next run may start only once the abandoned worker has left the DLL.
    ASSERT_TRUE(WaitWorkersEnded());
    printer_.Sim().ClearSwitches();
    ASSERT_TRUE(abandoned->IsDone());  // it ended in its own record
    // The abandoned worker still writes its result, 7, into its own record.
    EXPECT_EQ(abandoned->Job().nResult, 7);
    // It closed the port it opened: the next run finds it closed.
    const auto journal = printer_.Sim().Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");

    printer_.Sim().ClearJournal();
    auto next = ExtractionRun::Start(Job(0, "12032024", "12032024", 0xFFFF, 0, 0), ExtractionRun::Kind::Advanced);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_TRUE(IsWorkerDone());
    EXPECT_EQ(next->Job().nResult, 0);
    // A run given up shows no box, even though its record holds a failure.
    abandoned->ShowFailure(nullptr);  // a run given up has no outcome to tell
    EXPECT_EQ(boxes.Count(), 0u);
    // The journal was cleared before the next run, so both closes are that run's own, at its start
    // and at its end.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").size(), 2u);
    EXPECT_TRUE(WaitWorkersEnded());
}

}  // namespace
