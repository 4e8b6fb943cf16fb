// The simulated Quorvane DLLs as Daxmon sees them: "QUORFI32.DLL" linked through
// its import library, the QuorMFD DLLs loaded by full path and bound by name,
// all driven through the switches and read back through the journal.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "FiscalCheck.h"
#include "FiscalRecords.h"
#include "QuorvaneBinding.h"
#include "QuorvaneCfeXml.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneEadKey.h"
#include "QuorvaneFiscalFiles.h"
#include "QuorvaneImage.h"
#include "QuorvaneModel.h"
#include "QuorvanePdf417.h"
#include "QuorvaneSimControl.h"
#include "SampleHistory.h"
#include "ScannerPackets.h"
#include "SimSwitches.h"
#include "SimText.h"
#include "SpedFileCheck.h"
#include "TestFiles.h"

namespace {

using quorsim::SimFolder;

const char kFolder[] = "quorvane_sim_tests";
const char kIni[] = "quorfi32.ini";

std::string InFolder(const std::string& name) { return std::string(kFolder) + "\\" + name; }

std::string Read(const std::string& path) {
    std::string text;
    simcommon::ReadWholeFile(path, text);
    return text;
}

void Write(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string SystemIni() {
    char folder[MAX_PATH] = {};
    ::GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + kIni;
}

// The settings file; a null port leaves "Porta" out.
std::string Settings(const char* port, const std::string& protocol, const std::string& path = "") {
    return "[Sistema]\r\n" + (port ? "Porta=" + std::string(port) + "\r\n" : std::string()) +
           "ControlePorta=1\r\nProtocoloUnico=" + protocol + "\r\nPath=" + path + "\r\n";
}

// A caller's text of n blanks followed by canary bytes where its terminator
// would be, so that even a terminator written past the n characters shows.
struct Blanks {
    explicit Blanks(size_t n) : size(n), bytes(n + 64, '\xCD') { std::memset(bytes.data(), ' ', n); }
    char* data() { return bytes.data(); }
    std::string Text() const { return std::string(bytes.data(), strnlen(bytes.data(), size)); }
    // Nothing written past the n characters.
    bool Untouched() const {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != '\xCD') return false;
        return true;
    }
    size_t size;
    std::vector<char> bytes;
};

template <typename R, typename... A>
constexpr int StackBytes(R(__stdcall*)(A...)) {
    return static_cast<int>(sizeof...(A)) * 4;
}

class QuorvaneSimulator : public testing::Test {
protected:
    static void SetUpTestSuite() {
        SimFolder(kFolder).Reset();
        SimFolder(kFolder).UseInThisProcess();
        mfd1_ = LoadPrinterDllFromProgramFolder("QuorMFD.dll");
        mfd2_ = LoadPrinterDllFromProgramFolder("QuorMFD2.dll");
        mfd3_ = LoadPrinterDllFromProgramFolder("QuorMFD3.dll");
        BindQuorMfdTable(mfd1_, &f1_);
        BindQuorMfd3Table(mfd3_, &f3_);
    }

    static void TearDownTestSuite() {
        ::DeleteFileA(kIni);
        ::DeleteFileA(SystemIni().c_str());
    }

    void SetUp() override {
        // Every test starts from a fresh printer in an empty folder, on COM1.
        WIN32_FIND_DATAA entry;
        HANDLE find = ::FindFirstFileA(InFolder("*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    ::DeleteFileA(InFolder(entry.cFileName).c_str());
            } while (::FindNextFileA(find, &entry));
            ::FindClose(find);
        }
        sim_.Reset();
        UseSettings(Settings("COM1", "0"));
    }

    void TearDown() override { _putenv_s(quorsim::kControlVariable, ""); }

    // The same settings in the program folder and in the system folder.
    static void UseSettings(const std::string& text) {
        Write(kIni, text);
        Write(SystemIni(), text);
        Quorvane_FI_ReloadINIFile();
    }

    static std::string Coo() {
        Blanks coo(6);
        return Quorvane_FI_NumeroCupom(coo.data()) == 1 ? coo.Text() : "failed";
    }

    static int Answer() {
        Blanks coo(6);
        return Quorvane_FI_NumeroCupom(coo.data());
    }

    static quorsim::Image ImageOf(const std::string& path) {
        const std::optional<quorsim::Image> image = quorsim::ReadImage(Read(path));
        EXPECT_TRUE(image.has_value()) << path;
        return image.value_or(quorsim::Image());
    }

    // The bitmaps of printed tapes in the state folder, by name.
    static std::vector<std::string> TapeBitmaps() {
        std::vector<std::string> names;
        WIN32_FIND_DATAA entry;
        HANDLE find = ::FindFirstFileA(InFolder("fita-*.bmp").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do names.push_back(entry.cFileName);
            while (::FindNextFileA(find, &entry));
            ::FindClose(find);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<int> CoosOf(const quorsim::Image& image) {
        std::vector<int> coos;
        for (const fiscal::Document& doc : image.history.documents) coos.push_back(doc.coo);
        return coos;
    }

    static HMODULE mfd1_, mfd2_, mfd3_;
    static quormfd::Table f1_;
    static quormfd3::Table f3_;
    SimFolder sim_{kFolder};
};

HMODULE QuorvaneSimulator::mfd1_ = nullptr;
HMODULE QuorvaneSimulator::mfd2_ = nullptr;
HMODULE QuorvaneSimulator::mfd3_ = nullptr;
quormfd::Table QuorvaneSimulator::f1_ = {};
quormfd3::Table QuorvaneSimulator::f3_ = {};

// First, while the program folder's copy has not been selected in this process.
TEST_F(QuorvaneSimulator, SettingsComeFromTheProgramFolderOnlyOnceSelectedAndOnReload) {
    Write(SystemIni(), Settings("COM1", "0"));
    Write(kIni, Settings("COM7", "0"));
    Quorvane_FI_ReloadINIFile();
    EXPECT_EQ(Answer(), 1) << "the system folder's copy";

    EXPECT_EQ(Quorvane_FI_SelecionaIniLocal(), 1);
    EXPECT_EQ(Answer(), 1) << "read again only on reload";
    EXPECT_EQ(Quorvane_FI_ReloadINIFile(), 1);
    EXPECT_EQ(Answer(), 0) << "the program folder's copy: no printer on COM7";

    Write(kIni, Settings("COM1", "0"));
    EXPECT_EQ(Answer(), 0);
    Quorvane_FI_ReloadINIFile();
    EXPECT_EQ(Answer(), 1);

    // Without the program folder's copy the system folder's is used; without both, -4.
    ::DeleteFileA(kIni);
    Write(SystemIni(), Settings("COM4", "0"));
    Quorvane_FI_ReloadINIFile();
    EXPECT_EQ(Answer(), 0);
    ::DeleteFileA(SystemIni().c_str());
    Quorvane_FI_ReloadINIFile();
    EXPECT_EQ(Answer(), -4);
}

TEST_F(QuorvaneSimulator, BindsEachDllsExportsWithTheirArgumentSizes) {
    quorfi32::Table fi = {};
    quormfd::Table two = {};
    EXPECT_EQ(BindQuorfi32Table(::GetModuleHandleA("QUORFI32.DLL"), &fi), 27);
    EXPECT_EQ(BindQuorMfdTable(mfd1_, &two), 25);
    EXPECT_EQ(BindQuorMfdTable(mfd2_, &two), 25);
    quormfd3::Table three = {};
    EXPECT_EQ(BindQuorMfd3Table(mfd3_, &three), 19);

    // Family-3-only exports are absent from the other two, and the other way round.
    for (const char* name : {"QuorValidate", "QuorValidaCFe", "QuorGeraXmlCfePorData",
                             "QuorGeraSqliteDBTotal", "QuorGeraTxtMFPorCRZ"}) {
        EXPECT_EQ(::GetProcAddress(mfd1_, name), nullptr) << name;
        EXPECT_EQ(::GetProcAddress(mfd2_, name), nullptr) << name;
        EXPECT_NE(::GetProcAddress(mfd3_, name), nullptr) << name;
    }
    for (const char* name : {"QuorGeraMdbTotal", "QuorDLLGeraRegistroEAD", "QuorAddBmpFile"})
        EXPECT_EQ(::GetProcAddress(mfd3_, name), nullptr) << name;

    // The bytes a 32-bit stdcall caller pushes (the "@n" the names leave out).
    struct Case {
        const char* name;
        int bytes, expected;
    };
    const std::vector<Case> cases = {
        {"Quorvane_FI_DownloadMFD", StackBytes(fi.Quorvane_FI_DownloadMFD), 20},
        {"Quorvane_FI_ImpressaoFitaDetalhe", StackBytes(fi.Quorvane_FI_ImpressaoFitaDetalhe), 16},
        {"Quorvane_FI_ModeloNumeroSerieArquivoDownload",
         StackBytes(fi.Quorvane_FI_ModeloNumeroSerieArquivoDownload), 12},
        {"Quorvane_FI_CheckEADSignatureEECFC", StackBytes(fi.Quorvane_FI_CheckEADSignatureEECFC),
         12},
        {"Quorvane_FI_LeituraXSerial", StackBytes(fi.Quorvane_FI_LeituraXSerial), 0},
        {"QuorGeraRegistrosTipoE (1, 2)", StackBytes(two.QuorGeraRegistrosTipoE), 84},
        {"QuorGeraRegistrosTipoE (3)", StackBytes(three.QuorGeraRegistrosTipoE), 28},
        {"QuorGeraTxtTotal (1, 2)", StackBytes(two.QuorGeraTxtTotal), 8},
        {"QuorGeraTxtTotal (3)", StackBytes(three.QuorGeraTxtTotal), 12},
        {"QuorGeraTxtPorCOO (1, 2)", StackBytes(two.QuorGeraTxtPorCOO), 20},
        {"QuorGeraSintegra (3)", StackBytes(three.QuorGeraSintegra), 60},
        {"QuorGeraSpedFiscalCompleto (1, 2)", StackBytes(two.QuorGeraSpedFiscalCompleto), 44},
        {"QuorGeraSpedFiscalCompleto (3)", StackBytes(three.QuorGeraSpedFiscalCompleto), 48},
        {"QuorGeraSpedFiscalECF (3)", StackBytes(three.QuorGeraSpedFiscalECF), 40},
        {"QuorGeraXmlCfePorCOO", StackBytes(three.QuorGeraXmlCfePorCOO), 20},
        {"QuorClosePdf417ToMfd", StackBytes(two.QuorClosePdf417ToMfd), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;

    // A missing DLL binds every slot to a stub that fails.
    quormfd3::Table none = {};
    EXPECT_EQ(BindQuorMfd3Table(nullptr, &none), 0);
    EXPECT_EQ(none.QuorValidate("a", "b"), -1);
}

TEST_F(QuorvaneSimulator, PortAndProtocolDecideWhetherThePrinterAnswers) {
    struct Case {
        const char* port;
        const char* protocol;
        const char* printerPort;  // switch; nullptr: the default COM1
        const char* model;        // seed; nullptr: the default family-1 model
        bool connected;
        int expected;
    };
    const std::vector<Case> cases = {
        {"COM1", "0", nullptr, nullptr, true, 1},
        {"com1", "", nullptr, nullptr, true, 1},
        {"USB", "0", nullptr, nullptr, true, 0},
        {"USB", "0", "USB", nullptr, true, 1},
        {"COM2", "0", nullptr, nullptr, true, 0},
        {"LPT1", "0", nullptr, nullptr, true, -5},
        {"", "0", nullptr, nullptr, true, -5},
        // No port named at all: COM1, as a fresh installation (and Daxmon) has it.
        {nullptr, "0", nullptr, nullptr, true, 1},
        {nullptr, "0", "COM2", nullptr, true, 0},
        {"COM1", "1", nullptr, nullptr, true, -13},
        {"COM1", "0", nullptr, nullptr, false, -13},
        {"COM1", "1", nullptr, "QR570FIII", true, 1},
        {"COM1", "0", nullptr, "QR570FI", true, -13},
    };
    for (const Case& c : cases) {
        SetUp();
        UseSettings(Settings(c.port, c.protocol));
        if (c.printerPort) sim_.Set("printer", "port", c.printerPort);
        if (c.model) sim_.Set("state", "model", c.model);
        if (!c.connected) sim_.Set("printer", "connected", "0");
        EXPECT_EQ(Answer(), c.expected) << (c.port ? c.port : "(no Porta)") << " " << c.protocol << " "
                                        << (c.model ? c.model : "");
    }
}

TEST_F(QuorvaneSimulator, DownloadsWriteTheirImageAndProgressLines) {
    sim_.Set("state", "model", "QR570FIII");
    UseSettings(Settings("COM1", "1"));
    ::CreateDirectoryA(InFolder("mfd").c_str(), nullptr);
    struct Case {
        const char* what;
        const char* file;
        char kind;  // the container's byte 10
        const char* line;
        std::function<int(const char*)> call;
    };
    const std::vector<Case> cases = {
        {"MFD", "mfd\\fita.mfd", 1, "Download da MFD: ",
         [](const char* f) { return Quorvane_FI_DownloadMFD(f, "0", "0", "0", "1"); }},
        {"TDM", "mfd\\fita.tdm", 2, "Download da TDM: ",
         [](const char* f) { return Quorvane_FI_DownloadTDM(f, "0", "0", "0", "1"); }},
        {"MF", "memoria.mf", 3, "Download da Memória Fiscal: ",
         [](const char* f) { return Quorvane_FI_DownloadMF(f); }},
        {"SB", "sb.bin", 6, "Download do Software Básico: ",
         [](const char* f) { return Quorvane_FI_DownloadSB(f); }},
    };
    sim_.Set("*", "progress_ms", "600");
    for (const Case& c : cases) {
        const std::string target = InFolder(c.file);
        const std::string progress = target.substr(0, target.rfind('\\') + 1) + "progresso.txt";
        ::DeleteFileA(progress.c_str());
        auto run = std::async(std::launch::async, [&] { return c.call(target.c_str()); });
        std::set<std::string> seen;
        while (run.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) {
            const std::string text = Read(progress);
            if (!text.empty()) seen.insert(text);
        }
        ASSERT_EQ(run.get(), 1) << c.what;
        EXPECT_EQ(Read(progress), c.line + std::string("100%\r\n")) << c.what;
        EXPECT_GE(seen.size(), 3u) << c.what << ": the line changes while the download runs";
        for (const std::string& line : seen) EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;

        // The MFD in the scanner's layout around its container, the others bare.
        const std::string image = Read(target);
        const std::optional<std::string> data = fiscal::MfdData(image);
        EXPECT_EQ(data.has_value(), c.kind == 1) << c.what;
        const std::string container = data.value_or(image);
        ASSERT_GE(container.size(), fiscal::kImageHeaderSize) << c.what;
        EXPECT_EQ(container.substr(0, 8), std::string("QVIMAGE\0", 8)) << c.what;
        EXPECT_EQ(container[10], c.kind) << c.what;
        EXPECT_EQ(container.substr(48, 20), "QV051000000000012345") << c.what;
        Blanks model(26), serial(26);
        ASSERT_EQ(Quorvane_FI_ModeloNumeroSerieArquivoDownload(target.c_str(), model.data(),
                                                               serial.data()),
                  1)
            << c.what;
        EXPECT_EQ(model.Text(), "QR570FIII                 ");
        EXPECT_EQ(serial.Text(), "QV051000000000012345      ");
    }
    const quorsim::Image mf = ImageOf(InFolder("memoria.mf"));
    EXPECT_TRUE(mf.history.documents.empty()) << "the Z reductions only";
    std::vector<int> reductions;
    for (const fiscal::ZReduction& z : mf.history.reductions) reductions.push_back(z.coo);
    EXPECT_EQ(reductions, (std::vector<int>{5, 10, 14}));
    EXPECT_EQ(ImageOf(InFolder("mfd\\fita.mfd")).history.documents.size(), 14u);
    const quorsim::Image sb = ImageOf(InFolder("sb.bin"));
    EXPECT_EQ(sb.identity.swVersion, "01.03.02");
    EXPECT_EQ(sb.software.size(), 8u);

    // Not an image: no model or serial.
    Write(InFolder("other.txt"), "texto qualquer\r\n");
    Blanks model(26), serial(26);
    EXPECT_EQ(Quorvane_FI_ModeloNumeroSerieArquivoDownload(InFolder("other.txt").c_str(),
                                                           model.data(), serial.data()),
              -1);
}

TEST_F(QuorvaneSimulator, RangeDownloadHoldsExactlyTheDocumentsOfTheRange) {
    struct Case {
        bool tdm;
        const char* kind;
        const char* start;
        const char* end;
        const char* user;
        int result;
        std::vector<int> coos;
    };
    const std::vector<Case> cases = {
        {false, "0", "0", "0", "1", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {false, "1", "040625", "040625", " ", 1, {6, 7, 8, 9, 10}},
        {false, "1", "010625", "030625", nullptr, 1, {1, 2, 3, 4, 5}},
        {false, "2", "3", "7", "1", 1, {3, 4, 5, 6, 7}},
        {false, "2", "000012", "000020", "1", 1, {12, 13, 14}},
        {true, "2", "2", "3", "1", 1, {6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {false, "2", "3", "7", "2", -2, {}},
        {false, "1", "050625", "040625", "1", -2, {}},
        {false, "1", "310225", "310325", "1", -2, {}},
        {false, "1", "070625", "080625", "1", -2, {}},
        {false, "2", "0", "5", "1", -2, {}},
        {false, "2", "10", "9", "1", -2, {}},
        {false, "3", "1", "2", "1", -2, {}},
        {false, nullptr, "1", "2", "1", -2, {}},
    };
    sim_.Set("state", "model", "QR570FIII");
    UseSettings(Settings("COM1", "1"));
    for (const Case& c : cases) {
        const std::string target = InFolder("faixa.mfd");
        ::DeleteFileA(target.c_str());
        const int result = c.tdm ? Quorvane_FI_DownloadTDM(target.c_str(), c.kind, c.start, c.end, c.user)
                                 : Quorvane_FI_DownloadMFD(target.c_str(), c.kind, c.start, c.end, c.user);
        ASSERT_EQ(result, c.result) << c.kind << " " << c.start << "-" << c.end;
        if (result != 1) {
            EXPECT_FALSE(Exists(target));
            continue;
        }
        const quorsim::Image image = ImageOf(target);
        EXPECT_EQ(CoosOf(image), c.coos) << c.kind << " " << c.start << "-" << c.end;
        EXPECT_EQ(image.rangeStart, c.start);
    }
    // The TDM download is a generation-3 printer's.
    SetUp();
    EXPECT_EQ(Quorvane_FI_DownloadTDM(InFolder("f.tdm").c_str(), "0", "0", "0", "1"), -1);
}

TEST_F(QuorvaneSimulator, CountersAgreeWithTheImage) {
    const std::string target = InFolder("tudo.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(target.c_str(), "0", "0", "0", "1"), 1);
    const quorsim::Image image = ImageOf(target);
    struct Case {
        const char* name;
        size_t size;
        int(__stdcall* call)(char*);
        const char* expected;
        long long fromImage;
    };
    const quorsim::Counters ct = quorsim::CountersOf(image.history);
    const std::vector<Case> cases = {
        {"CRZ", 4, Quorvane_FI_NumeroReducoes, "0003", ct.crz},
        {"CRO", 4, Quorvane_FI_NumeroIntervencoes, "0001", ct.cro},
        {"COO", 6, Quorvane_FI_NumeroCupom, "000014", ct.coo},
        {"GNF", 6, Quorvane_FI_NumeroOperacoesNaoFiscais, "000005", ct.gnf},
        {"CCF", 6, Quorvane_FI_ContadorCupomFiscalMFD, "000005", ct.ccf},
        {"GRG", 6, Quorvane_FI_ContadorRelatoriosGerenciaisMFD, "000001", ct.grg},
        {"CFD", 6, Quorvane_FI_ContadorFitaDetalheMFD, "000000", ct.cfd},
        // The grand total grew by each day's gross sale, the cancelled included.
        {"GT", 18, Quorvane_FI_GrandeTotal, "000000000000012334", ct.grandTotal},
        {"CBP", 6, Quorvane_FI_ContadorBilhetePassagem, "000000", ct.cbp},
    };
    for (const Case& c : cases) {
        Blanks buffer(c.size);
        ASSERT_EQ(c.call(buffer.data()), 1) << c.name;
        EXPECT_EQ(buffer.Text(), c.expected) << c.name;
        EXPECT_EQ(std::stoll(buffer.Text()), c.fromImage) << c.name;
    }
    // The documents say the same: the last COO, one Z reduction per CRZ, the
    // coupons, and the grand total of the last reduction.
    EXPECT_EQ(image.history.documents.back().coo, 14);
    int reductions = 0, coupons = 0;
    for (const fiscal::Document& doc : image.history.documents) {
        reductions += quorsim::DocumentCode(doc.kind) == 5;
        coupons += quorsim::DocumentCode(doc.kind) == 0;
    }
    EXPECT_EQ(reductions, 3);
    EXPECT_EQ(coupons, 5);
    EXPECT_EQ(image.history.reductions.back().grandTotal, 12334);

    Blanks cash(4);
    ASSERT_EQ(Quorvane_FI_NumeroCaixa(cash.data()), 1);
    EXPECT_EQ(cash.Text(), "0003");
    int kind = -1;
    ASSERT_EQ(Quorvane_FI_VerificaTipoImpressora(&kind), 1);
    EXPECT_EQ(kind, 1);
    Blanks maker(15), model(20), printerKind(7);
    ASSERT_EQ(Quorvane_FI_MarcaModeloTipoImpressoraMFD(maker.data(), model.data(), printerKind.data()), 1);
    EXPECT_EQ(maker.Text(), "QUORVANE       ");
    EXPECT_EQ(model.Text(), "QR510FI             ");
    EXPECT_EQ(printerKind.Text(), "ECF-IF ");
}

TEST_F(QuorvaneSimulator, TapePrintIsRecordedWhenTheModeAllowsIt) {
    Blanks mode(1);
    ASSERT_EQ(Quorvane_FI_VerificaModoOperacao(mode.data()), 1);
    EXPECT_EQ(mode.Text(), "0");
    EXPECT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("2", "3", "5", "1"), 1);
    EXPECT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("1", "040625", "050625", " "), 1);
    EXPECT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("2", "20", "30", "1"), -2);
    Blanks cfd(6);
    ASSERT_EQ(Quorvane_FI_ContadorFitaDetalheMFD(cfd.data()), 1);
    EXPECT_EQ(cfd.Text(), "000002");
    // Each print in the history with the COO it held and when it was made.
    const std::string state = Read(InFolder("quorvane_state.txt"));
    EXPECT_NE(state.find("\ntapeprint=1|06062025|080000|3|5\n"), std::string::npos);
    EXPECT_NE(state.find("\ntapeprint=2|06062025|080000|6|14\n"), std::string::npos);

    SetUp();
    sim_.Set("state", "mode", "1");
    ASSERT_EQ(Quorvane_FI_VerificaModoOperacao(mode.data()), 1);
    EXPECT_EQ(mode.Text(), "1");
    EXPECT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("0", "0", "0", "1"), -1);
    ASSERT_EQ(Quorvane_FI_ContadorFitaDetalheMFD(cfd.data()), 1);
    EXPECT_EQ(cfd.Text(), "000000");
    EXPECT_TRUE(TapeBitmaps().empty()) << "nothing printed, no barcodes";
}

// Each print leaves its tape's barcodes in the state folder, as a scanner
// application saves them: one bitmap a barcode, named after the print's
// detail-tape counter and the barcode's place. Read back in any order, they
// are the image a download of the same range gives at the time of the print.
TEST_F(QuorvaneSimulator, ThePrintedTapesBarcodesAreLeftAsBitmapsOfItsImage) {
    ASSERT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("2", "3", "5", "1"), 1);
    const std::string part = InFolder("parte.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(part.c_str(), "2", "3", "5", "1"), 1);
    EXPECT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("2", "20", "30", "1"), -2);
    ASSERT_EQ(Quorvane_FI_ImpressaoFitaDetalhe("0", "0", "0", "1"), 1);
    const std::string whole = InFolder("inteira.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(whole.c_str(), "0", "0", "0", "1"), 1);

    std::vector<std::string> expected;
    std::vector<std::string> images;
    for (const auto& [cfd, file] : {std::pair{"000001", part}, std::pair{"000002", whole}}) {
        images.push_back(Read(file));
        const std::optional<std::string> data = fiscal::MfdData(images.back());
        ASSERT_TRUE(data.has_value());
        const size_t blocks = (data->size() - fiscal::kScannerTail + fiscal::kScannerBlock - 1) /
                              fiscal::kScannerBlock;
        for (size_t place = 1; place <= blocks; ++place) {
            const std::string number = std::to_string(place);
            expected.push_back("fita-" + std::string(cfd) + "-" +
                               std::string(3 - number.size(), '0') + number + ".bmp");
        }
    }
    const std::vector<std::string> bitmaps = TapeBitmaps();
    ASSERT_EQ(bitmaps, expected) << "a set for each print, in the tape's order";
    EXPECT_GE(bitmaps.size(), 4u);

    for (size_t print = 0; print < images.size(); ++print) {
        SCOPED_TRACE(print + 1);
        const std::string prefix = print == 0 ? "fita-000001-" : "fita-000002-";
        std::vector<std::string> set;
        for (const std::string& name : bitmaps)
            if (name.rfind(prefix, 0) == 0) set.push_back(name);
        fiscal::ScannedImage scanned;
        for (size_t place = set.size(); place-- > 0;) {
            const std::optional<fiscal::GreyPicture> picture =
                fiscal::ReadBitmap(Read(InFolder(set[place])));
            ASSERT_TRUE(picture.has_value()) << set[place];
            const std::optional<std::string> symbol = quorsim::ReadPdf417(*picture);
            ASSERT_TRUE(symbol.has_value()) << set[place];
            const std::optional<fiscal::ScannerPacket> packet = fiscal::ReadPacket(*symbol);
            ASSERT_TRUE(packet.has_value()) << set[place];
            EXPECT_EQ(packet->position, place * fiscal::kScannerBlock) << "not in the tape's order";
            EXPECT_EQ(scanned.Add(*packet), fiscal::ScannedImage::Outcome::Placed) << set[place];
        }
        EXPECT_TRUE(scanned.Complete());
        EXPECT_TRUE(scanned.Image() == images[print]) << "not the image of the print's range";
    }
}

TEST_F(QuorvaneSimulator, SerialReadingsWriteRetornoIntoThePathFolder) {
    const std::string folder = InFolder("leituras");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    UseSettings(Settings("COM1", "0", folder + "\\"));
    const std::string retorno = folder + "\\retorno.txt";

    ASSERT_EQ(Quorvane_FI_LeituraXSerial(), 1);
    std::string text = Read(retorno);
    EXPECT_NE(text.find("LEITURA X\r\n"), std::string::npos);
    EXPECT_NE(text.find("COO: 000014  CRZ: 0003"), std::string::npos);
    EXPECT_NE(text.find("GRANDE TOTAL: 123,34"), std::string::npos);

    struct Case {
        bool byCrz;
        const char* first;
        const char* last;
        int result;
        std::vector<const char*> crz;  // reductions in the reading
    };
    const std::vector<Case> cases = {
        {true, "2", "3", 1, {"CRZ: 0002", "CRZ: 0003"}},
        {true, "000001", "000001", 1, {"CRZ: 0001"}},
        {false, "03062025", "04062025", 1, {"CRZ: 0001", "CRZ: 0002"}},
        {true, "4", "9", -2, {}},
        {true, "3", "2", -2, {}},
        {false, "030625", "040625", -2, {}},
    };
    for (const Case& c : cases) {
        ::DeleteFileA(retorno.c_str());
        const int result = c.byCrz ? Quorvane_FI_LeituraMemoriaFiscalSerialReducao(c.first, c.last)
                                   : Quorvane_FI_LeituraMemoriaFiscalSerialData(c.first, c.last);
        ASSERT_EQ(result, c.result) << c.first << "-" << c.last;
        text = Read(retorno);
        int lines = 0;
        for (size_t at = text.find("CRZ: "); at != std::string::npos; at = text.find("CRZ: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<int>(c.crz.size())) << c.first << "-" << c.last;
        for (const char* crz : c.crz) EXPECT_NE(text.find(crz), std::string::npos) << crz;
    }
    // A "Path" that names no folder: the result file cannot be written.
    UseSettings(Settings("COM1", "0", InFolder("nenhuma")));
    EXPECT_EQ(Quorvane_FI_LeituraXSerial(), -8);
}

// The EAD record is the maker's: the key the programs carry checks it, and
// no printer's own file key does.
TEST_F(QuorvaneSimulator, EadSignatureRoundTripWithTheMakersPublicKey) {
    const std::string modulus = std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond;
    const std::string exponent = kQuorvaneEadExponent;
    // The key the programs carry is the simulator's: the constants in
    // printer-api/QuorvaneEadKey.h are the public half of its pair.
    const quorsim::PublicKey maker = quorsim::MakerEadKey();
    ASSERT_EQ(modulus, maker.modulus) << "the halves:\n    \"" << maker.modulus.substr(0, 64)
                                      << "\"\n    \"" << maker.modulus.substr(64, 64)
                                      << "\"\n    \"" << maker.modulus.substr(128, 64)
                                      << "\"\n    \"" << maker.modulus.substr(192, 64) << "\"";
    ASSERT_EQ(exponent, maker.exponent);

    const std::string file = InFolder("registros.txt");
    const std::string content = "E01QV051000000000012345\r\nE02PADARIA MODELO LTDA\r\n";
    Write(file, content);
    ASSERT_EQ(f1_.QuorDLLGeraRegistroEAD(file.c_str()), 0);
    const std::string signedFile = Read(file);
    ASSERT_EQ(signedFile.size(), content.size() + 3 + 256 + 2);
    EXPECT_EQ(signedFile.compare(0, content.size(), content), 0);
    EXPECT_EQ(signedFile.compare(content.size(), 3, "EAD"), 0);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(file.c_str(), modulus.c_str(), exponent.c_str()), 1);
    EXPECT_EQ(fiscal::CheckEad(signedFile, modulus, exponent), fiscal::Faults{}) << "a validator's own check";

    // Signing again replaces the record.
    ASSERT_EQ(f1_.QuorDLLGeraRegistroEAD(file.c_str()), 0);
    EXPECT_EQ(Read(file), signedFile);

    // One changed byte, in the content or in the record, and the check fails.
    for (size_t at : {size_t(5), content.size() + 10}) {
        std::string changed = signedFile;
        changed[at] = changed[at] == '1' ? '2' : '1';
        Write(file, changed);
        EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(file.c_str(), modulus.c_str(),
                                                     exponent.c_str()),
                  0)
            << "byte " << at;
    }
    Write(file, content);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(file.c_str(), modulus.c_str(), exponent.c_str()), 0)
        << "no EAD record";
    Write(file, signedFile);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(file.c_str(), modulus.substr(2).c_str(),
                                                 exponent.c_str()),
              -2);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(InFolder("none.txt").c_str(), modulus.c_str(),
                                                 exponent.c_str()),
              -1);

    // The printer's own file key is another: it does not check the record,
    // and it is what signs the printer's images.
    Blanks key(1025);
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(key.data()), 1);
    const std::string text = key.Text();
    const size_t bar = text.find('|');
    ASSERT_EQ(bar, 256u);
    const std::string printerKey = text.substr(0, bar);
    EXPECT_EQ(text.substr(bar + 1), "03");
    EXPECT_NE(printerKey, modulus);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(file.c_str(), printerKey.c_str(), "03"), 0);
    const std::string image = InFolder("assinada.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    const quorsim::Image parsed = ImageOf(image);
    EXPECT_TRUE(quorsim::VerifyHex(parsed.signedBody, printerKey, "03", parsed.signature));
    EXPECT_FALSE(quorsim::VerifyHex(parsed.signedBody, modulus, "03", parsed.signature));

    // Another printer has another file key, and the same maker's record.
    SetUp();
    sim_.Set("state", "key_seed", "outra impressora");
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(key.data()), 1);
    EXPECT_NE(key.Text().substr(0, 256), printerKey);
    Write(file, content);
    ASSERT_EQ(f1_.QuorDLLGeraRegistroEAD(file.c_str()), 0);
    EXPECT_EQ(Read(file), signedFile);
}

TEST_F(QuorvaneSimulator, GeneratorsCheckTheirArgumentsBeforeWriting) {
    sim_.Set("*", "progress_ms", "0");
    const std::string image = InFolder("fita.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    Write(InFolder("texto.txt"), "nao e uma imagem\r\n");
    const char* src = image.c_str();
    const std::string destination = InFolder("relatorio.txt");
    const char* dst = destination.c_str();
    const std::string bad = InFolder("texto.txt");
    const std::string none = InFolder("nada.mfd");
    // The reports that are built write here.
    const std::string written = InFolder("escrito.txt");
    const char* rep = written.c_str();
    // The printer's key, and another printer's.
    const quorsim::PublicKey own = quorsim::PublicKeyOf("QV051000000000012345");
    const quorsim::PublicKey other = quorsim::PublicKeyOf("outra impressora");
    const std::string ownKey = own.modulus + "|" + own.exponent;
    const std::string otherKey = other.modulus + "|" + other.exponent;
    struct Case {
        const char* what;
        std::function<int()> call;
        int expected;
    };
    const std::vector<Case> cases = {
        {"text, whole", [&] { return f1_.QuorGeraTxtTotal(src, rep); }, 0},
        {"missing source", [&] { return f1_.QuorGeraTxtTotal(none.c_str(), dst); }, 1},
        {"not an image", [&] { return f1_.QuorGeraRtfTotal(bad.c_str(), dst); }, 1},
        {"null source", [&] { return f1_.QuorGeraXmlTotal(nullptr, dst); }, 1},
        {"no destination", [&] { return f1_.QuorGeraTxtTotal(src, nullptr); }, 4},
        {"database without destination", [&] { return f1_.QuorGeraMdbTotal(src, ""); }, 5},
        {"dates", [&] { return f1_.QuorGeraTxtPorData(src, rep, "03/06/2025", "05/06/2025"); }, 0},
        {"dates without a document", [&] { return f1_.QuorGeraRtfPorData(src, dst, "01/07/2025", "02/07/2025"); }, 6},
        {"dates reversed", [&] { return f1_.QuorGeraTxtPorData(src, dst, "05/06/2025", "03/06/2025"); }, 3},
        {"date format", [&] { return f1_.QuorGeraMdbPorData(src, dst, "03062025", "05062025"); }, 3},
        {"COO", [&] { return f1_.QuorGeraXmlPorCOO(src, rep, 1, 2, 9); }, 0},
        {"another user's COO", [&] { return f1_.QuorGeraTxtPorCOO(src, dst, 2, 2, 9); }, 6},
        {"COO reversed", [&] { return f1_.QuorGeraRtfPorCOO(src, dst, 1, 9, 2); }, 9},
        {"COO user", [&] { return f1_.QuorGeraTxtPorCOO(src, dst, 0, 2, 9); }, 9},
        {"MF report by CRZ", [&] { return f1_.QuorRelatorioMFTxt(src, rep, "C", "000001", "000003"); }, 0},
        {"MF report beyond the reductions", [&] { return f1_.QuorRelatorioMFRtf(src, dst, "c", "000004", "000009"); }, 6},
        {"MF report kind", [&] { return f1_.QuorRelatorioMFRtf(src, dst, "x", "000001", "000003"); }, 9},
        {"MF report date", [&] { return f1_.QuorRelatorioMFRtf(src, dst, "d", "320625", "010725"); }, 3},
        {"SINTEGRA month", [&] { return f1_.QuorGeraSintegra(src, dst, 2025, 13, nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1); }, 3},
        {"SINTEGRA mask without 60M", [&] { return f1_.QuorGeraSintegra(src, dst, 2025, 6, nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2); }, 9},
        {"Tipo E command", [&] { return f1_.QuorGeraRegistrosTipoE_CAT52_V2(src, dst, "030625", "030625", nullptr, nullptr, nullptr, "9", nullptr, nullptr, nullptr, nullptr, nullptr, "000000", nullptr, nullptr, "000000", nullptr, nullptr, nullptr, nullptr); }, 9},
        // The CAT 52 files are made day by day: the day "ddmmyy" twice.
        {"CAT 52 day as a Tipo E date", [&] { return f1_.QuorGeraRegistrosTipoE_CAT52(src, dst, "04/06/2025", "04/06/2025", nullptr, nullptr, nullptr, "2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }, 3},
        {"Tipo E day as a CAT 52 day", [&] { return f1_.QuorGeraRegistrosTipoE(src, dst, "040625", "040625", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }, 3},
        {"SPED profile", [&] { return f1_.QuorGeraSpedFiscalECF(src, dst, "03/06/2025", "05/06/2025", "Z", "5929", " ", " ", " "); }, 9},
        // The PDF417 decoding is built (daxmon's Pdf417Bitmaps): a file in a
        // folder that is not there cannot be opened; no close without an open.
        {"PDF417 open in no folder", [&] { return f1_.QuorOpenPdf417ToMfd((none + "\\fita.mfd").c_str()); }, 1},
        {"PDF417 close without open", [&] { return f1_.QuorClosePdf417ToMfd(); }, 7},
        {"3: text without key", [&] { return f3_.QuorGeraTxtTotal(src, rep, "|"); }, 0},
        {"3: text with the printer's key", [&] { return f3_.QuorGeraTxtPorCOO(src, rep, 1, 14, ownKey.c_str()); }, 0},
        {"3: text with another key", [&] { return f3_.QuorGeraTxtTotal(src, dst, otherKey.c_str()); }, 10},
        {"3: malformed key", [&] { return f3_.QuorGeraTxtPorData(src, dst, "03/06/2025", "05/06/2025", "ABC|03"); }, 9},
        {"3: SQLite, MF missing", [&] { return f3_.QuorGeraSqliteDBTotal(src, none.c_str(), dst); }, 1},
        {"3: Tipo E token", [&] { return f3_.QuorGeraRegistrosTipoE_V2(src, nullptr, dst, "03/06/2025", "05/06/2025", "RZ", nullptr); }, 9},
        // From the fiscal memory the MF file is the source: none is a missing file.
        {"3: Tipo E from MF without its file", [&] { return f3_.QuorGeraRegistrosTipoE(nullptr, nullptr, dst, "03/06/2025", "05/06/2025", "MF", nullptr); }, 1},
        {"3: Tipo E from MF, an MFD image", [&] { return f3_.QuorGeraRegistrosTipoE(nullptr, src, dst, "03/06/2025", "05/06/2025", "MF", nullptr); }, 6},
        {"3: SPED without its IBGE code", [&] { return f3_.QuorGeraSpedFiscalCompleto(src, dst, "03/06/2025", "05/06/2025", "T", "5929", " ", "00,00", "00,00", "PADARIA", " ", nullptr); }, 9},
        {"3: CF-e by COO", [&] { return f3_.QuorGeraXmlCfePorCOO(src, kFolder, -1, -1, nullptr); }, 9},
        {"3: validate without key", [&] { return f3_.QuorValidate(src, nullptr); }, 9},
        {"3: MF report complete", [&] { return f3_.QuorGeraTxtMFPorCRZ(src, dst, 1, 3, 2); }, 9},
        {"3: MF report by CRZ", [&] { return f3_.QuorGeraTxtMFPorCRZ(src, rep, 2, 3, 0); }, 0},
        // The fiscal-memory reports take their days as "ddmmyy".
        {"3: MF report by dates", [&] { return f3_.QuorGeraTxtMFPorData(src, rep, "030625", "040625", 1); }, 0},
        {"3: MF report by slashed dates", [&] { return f3_.QuorGeraTxtMFPorData(src, dst, "03/06/2025", "04/06/2025", 1); }, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_FALSE(Exists(destination)) << "nothing is generated but by what is built";
    EXPECT_TRUE(Exists(written));
    // The database reports are built: a SQLite file, without an MF file too.
    const std::string database = InFolder("relatorio.sqlite");
    EXPECT_EQ(f3_.QuorGeraSqliteDBPorCOO(src, nullptr, database.c_str(), 1, 14), 0);
    EXPECT_EQ(Read(database).substr(0, 16), std::string("SQLite format 3", 16));
    const std::string access = InFolder("relatorio.mdb");
    EXPECT_EQ(f1_.QuorGeraMdbTotal(src, access.c_str()), 0);
    EXPECT_EQ(Read(access).substr(0, 16), std::string("SQLite format 3", 16));
}

// The databases are built in the temporary folder, whatever its name (SQLite
// takes UTF-8 names); one whose build fails is 5, and no file is left, on
// the destination (an old one stays) nor in the temporary folder.
TEST_F(QuorvaneSimulator, DatabasesAreBuiltInATemporaryFolderOfAnyNameAndAFailedOneLeavesNoFile) {
    sim_.Set("*", "progress_ms", "0");
    const std::string image = InFolder("fita.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    char full[MAX_PATH] = {};
    ASSERT_NE(::GetFullPathNameA(InFolder("João").c_str(), MAX_PATH, full, nullptr), 0u);
    const std::string temporary = full;
    ASSERT_TRUE(::CreateDirectoryA(temporary.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const testsupport::ProcessTempFolder temporaryOfTheDlls(temporary);
    const auto leftOver = [&temporary] {
        WIN32_FIND_DATAA entry;
        HANDLE find = ::FindFirstFileA((temporary + "\\*.tmp").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
        return find != INVALID_HANDLE_VALUE;
    };
    struct Case {
        const char* what;
        std::string destination;
        std::function<int(const char*)> call;
    };
    const Case cases[] = {
        {"Access", InFolder("relatorio.mdb"), [&](const char* d) { return f1_.QuorGeraMdbTotal(image.c_str(), d); }},
        {"SQLite", InFolder("relatorio.sqlite"),
         [&](const char* d) { return f3_.QuorGeraSqliteDBTotal(image.c_str(), nullptr, d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_.ClearSwitches();
        sim_.Set("*", "progress_ms", "0");
        ASSERT_EQ(c.call(c.destination.c_str()), 0);
        const std::string database = Read(c.destination);
        EXPECT_EQ(database.substr(0, 16), std::string("SQLite format 3", 16));
        EXPECT_NE(database.find("QV051000000000012345"), std::string::npos) << "the printer's documents are there";
        EXPECT_FALSE(leftOver());
        sim_.Set("database", "fail", "1");
        EXPECT_EQ(c.call(c.destination.c_str()), 5);
        EXPECT_EQ(Read(c.destination), database) << "the old file stays";
        const std::string fresh = c.destination + ".novo";
        EXPECT_EQ(c.call(fresh.c_str()), 5);
        EXPECT_FALSE(Exists(fresh));
        EXPECT_FALSE(leftOver());
    }
    EXPECT_TRUE(::RemoveDirectoryA(temporary.c_str())) << "nothing left in the temporary folder";
}

// SINTEGRA and SPED Fiscal are built: the month's records or the period's
// block C (or whole file) of the image, read back by the fiscal core's
// checker; a month without a day is no data; family 3's key must be the one
// that signed the image; a rate that is no percentage is refused.
TEST_F(QuorvaneSimulator, SintegraAndSpedAreWrittenFromTheImage) {
    sim_.Set("*", "progress_ms", "0");
    const std::string image = InFolder("fita.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    const char* src = image.c_str();
    const std::string output = InFolder("fiscal.txt");
    const char* dst = output.c_str();
    Blanks key(1025);
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(key.data()), 1);
    const std::string printerKey = key.Text();

    ASSERT_EQ(f1_.QuorGeraSintegra(src, dst, 2025, 6, "PADARIA", "RUA A", 12, " ", "CENTRO", "01310-100", "SAO PAULO", " ", " ", "ANA", 63), 0);
    EXPECT_EQ(fiscal::CheckSintegra(Read(output)), fiscal::Faults{});
    EXPECT_NE(Read(output).find("PADARIA"), std::string::npos);
    DeleteFileA(dst);
    EXPECT_EQ(f1_.QuorGeraSintegra(src, dst, 2025, 5, "PADARIA", "RUA A", 12, " ", " ", " ", " ", " ", " ", " ", 63), 6)
        << "May has no day";
    EXPECT_EQ(f1_.QuorGeraSpedFiscalECF(src, dst, "03/06/2025", "05/06/2025", "A", "5929", " ", "1,65", "7,60"), 0);
    EXPECT_EQ(fiscal::CheckSped(Read(output), {"Perfil A (C400, C405, C410, C420, C460, C470 e C490)", "SP"}),
              fiscal::Faults{});
    EXPECT_EQ(f3_.QuorGeraSpedFiscalCompleto(src, dst, "03/06/2025", "05/06/2025", "B", "5929", " ", "00,00", "00,00", "PADARIA", "3550308", printerKey.c_str()), 0);
    EXPECT_EQ(fiscal::CheckSpedFile(Read(output), "Perfil B (C400, C405, C420 e C490)"), fiscal::Faults{});
    DeleteFileA(dst);
    const std::string otherKey = printerKey.substr(0, 10) + (printerKey[10] == '1' ? "2" : "1") + printerKey.substr(11);
    EXPECT_EQ(f3_.QuorGeraSpedFiscalECF(src, dst, "03/06/2025", "05/06/2025", "T", "5929", " ", " ", " ", otherKey.c_str()), 10)
        << "a key that did not sign the image";
    EXPECT_EQ(f1_.QuorGeraSpedFiscalECF(src, dst, "03/06/2025", "05/06/2025", "T", "5929", " ", "101,00", " "), 9);
    EXPECT_FALSE(Exists(output));
}

// The Registros Tipo E and CAT 52 files are the Ato COTEPE records of the
// image for the memories and the days asked, in the version asked, with the
// user's data; families 1 and 2 leave the EAD record to QuorDLLGeraRegistroEAD,
// family 3's files carry it and take no image its key did not sign.
TEST_F(QuorvaneSimulator, TipoEFilesAreTheImagesRecordsForTheDaysAsked) {
    sim_.Set("*", "progress_ms", "0");
    const std::string image = InFolder("fita.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    const char* src = image.c_str();
    const std::string destination = InFolder("registros.txt");
    const char* dst = destination.c_str();
    const std::string modulus = std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond;
    auto lines = [&](const char* type) {
        std::vector<std::string> found;
        for (const std::string& line : simcommon::SplitLines(Read(destination)))
            if (line.compare(0, 3, type) == 0) found.push_back(line);
        return found;
    };

    ASSERT_EQ(f1_.QuorGeraRegistrosTipoE_V2(src, dst, "03/06/2025", "05/06/2025", "PADARIA MODELO", "RUA A, 1", nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(fiscal::CheckCotepe(Read(destination)).empty());
    ASSERT_EQ(lines("E01").size(), 1u);
    EXPECT_NE(lines("E01")[0].find("AC1704 02.00.00"), std::string::npos);
    ASSERT_EQ(lines("E02").size(), 1u);
    EXPECT_NE(lines("E02")[0].find("PADARIA MODELO"), std::string::npos);
    EXPECT_FALSE(lines("E14").empty());
    EXPECT_TRUE(lines("EAD").empty()) << "signed by QuorDLLGeraRegistroEAD";
    ASSERT_EQ(f1_.QuorDLLGeraRegistroEAD(dst), 0);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(dst, modulus.c_str(), kQuorvaneEadExponent), 1);
    EXPECT_EQ(fiscal::CheckEad(Read(destination), modulus, kQuorvaneEadExponent), fiscal::Faults{});

    // A CAT 52 day: that day's coupons alone.
    ASSERT_EQ(f1_.QuorGeraRegistrosTipoE_CAT52(src, dst, "040625", "040625", nullptr, nullptr, nullptr, "2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(fiscal::CheckCotepe(Read(destination)).empty());
    ASSERT_FALSE(lines("E14").empty());
    for (const std::string& coupon : lines("E14")) {
        EXPECT_NE(coupon.find("20250604"), std::string::npos) << coupon;
        EXPECT_EQ(coupon.find("20250603"), std::string::npos) << coupon;
    }

    // Family 3 with the printer's key: signed by the maker; another key: 10.
    Blanks key(1025);
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(key.data()), 1);
    ASSERT_EQ(f3_.QuorGeraRegistrosTipoE(src, nullptr, dst, "03/06/2025", "05/06/2025", "MFD", key.Text().c_str()), 0);
    EXPECT_EQ(Quorvane_FI_CheckEADSignatureEECFC(dst, modulus.c_str(), kQuorvaneEadExponent), 1);
    EXPECT_EQ(fiscal::CheckEad(Read(destination), modulus, kQuorvaneEadExponent), fiscal::Faults{});
    std::string other = key.Text();
    other[10] = other[10] == '0' ? '1' : '0';
    const std::string signedFile = Read(destination);
    EXPECT_EQ(f3_.QuorGeraRegistrosTipoE_V2(src, nullptr, dst, "03/06/2025", "05/06/2025", "MFD", other.c_str()), 10);
    EXPECT_EQ(Read(destination), signedFile) << "nothing written";
}

// A printer seeded with the sample history is its taxpayer's: every file its
// DLLs write of it names that user, its CNPJ and IE throughout, and passes
// the checkers; the CF-e of its coupons are that user's too.
TEST_F(QuorvaneSimulator, ASampleSeededPrintersFilesNameOneTaxpayerThroughout) {
    sim_.Set("*", "progress_ms", "0");
    sim_.Set("state", "model", "QR570FIII");  // family 3: its coupons have their CF-e
    sim_.Set("state", "history", "sample");
    UseSettings(Settings("COM1", "1"));
    const char kCnpj[] = "11222333000181";
    const char kIe[] = "220033449568";
    const std::string image = InFolder("amostra.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    Blanks key(1025);
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(key.data()), 1);
    const char* src = image.c_str();
    const std::string output = InFolder("arquivo.txt");
    const char* dst = output.c_str();
    auto lines = [&](const char* type) {
        std::vector<std::string> found;
        for (const std::string& line : simcommon::SplitLines(Read(output)))
            if (line.compare(0, std::strlen(type), type) == 0) found.push_back(line);
        return found;
    };

    // Registros Tipo E: the present user as registered, the former one apart, every document its.
    ASSERT_EQ(f3_.QuorGeraRegistrosTipoE(src, nullptr, dst, "01/03/2025", "31/03/2025", "MFD", key.Text().c_str()), 0);
    EXPECT_EQ(fiscal::CheckCotepe(Read(output), false, "SP"), fiscal::Faults{});
    ASSERT_EQ(lines("E02").size(), 1u);
    EXPECT_EQ(lines("E01").at(0).substr(fiscal::kE01.Offset("cnpj"), 14), kCnpj);
    const std::string e02 = lines("E02").at(0);
    EXPECT_EQ(e02.substr(fiscal::kE02.Offset("cnpj"), 26), std::string(kCnpj) + kIe);
    EXPECT_EQ(e02.substr(fiscal::kE02.Offset("date"), 20), "20250105093000000001") << "registered at 09:30, CRO 1";
    EXPECT_EQ(e02.substr(fiscal::kE02.Offset("user"), 2), "02");
    for (const char* type : {"E14", "E15", "E16", "E21"})
        for (const std::string& line : lines(type)) EXPECT_EQ(line.substr(fiscal::kE14.Offset("user"), 2), "02") << line;
    const std::string tdm = InFolder("amostra.tdm");
    ASSERT_EQ(Quorvane_FI_DownloadTDM(tdm.c_str(), "0", "0", "0", "1"), 1);
    ASSERT_EQ(f3_.QuorGeraRegistrosTipoE(tdm.c_str(), nullptr, dst, "01/03/2025", "31/03/2025", "TDM", key.Text().c_str()), 0);
    EXPECT_EQ(fiscal::CheckCotepe(Read(output), false, "SP"), fiscal::Faults{});
    ASSERT_EQ(lines("E04").size(), 1u);
    EXPECT_EQ(lines("E04")[0].substr(fiscal::kE04.Offset("user"), 16), "0199888777000100");

    // SINTEGRA: its records 10 and 90.
    ASSERT_EQ(f3_.QuorGeraSintegra(src, dst, 2025, 3, "MERCADO DO BAIRRO", "AVENIDA TRES", 300, " ", "VILA MARIANA", "04012-000", "SAO PAULO", " ", " ", "ANA", 63), 0);
    EXPECT_EQ(fiscal::CheckSintegra(Read(output)), fiscal::Faults{});
    for (const char* type : {"10", "90"})
        EXPECT_EQ(lines(type).at(0).substr(2, 26), std::string(kCnpj) + kIe) << type;

    // The whole SPED file: 0000 and the CF-e of C465.
    ASSERT_EQ(f3_.QuorGeraSpedFiscalCompleto(src, dst, "01/03/2025", "31/03/2025", "T", "5102", "OBS01", "1,65", "7,60", "MERCADO DO BAIRRO", "3550308", key.Text().c_str()), 0);
    EXPECT_EQ(fiscal::CheckSpedFile(Read(output), "Todos os registros"), fiscal::Faults{});
    EXPECT_NE(lines("|0000|").at(0).find(std::string("|") + kCnpj + "||SP|" + kIe + "|"), std::string::npos);
    ASSERT_FALSE(lines("|C465|").empty());
    for (const std::string& line : lines("|C465|")) EXPECT_EQ(line.substr(12, 14), kCnpj) << line;

    // The CF-e of the named buyer's coupon.
    const std::string folder = InFolder("cfe");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_EQ(f3_.QuorGeraXmlCfePorCOO(src, folder.c_str(), 3, 3, nullptr), 0);
    const std::string cfe = Read(folder + "\\CFe35250311222333000181590001234560000010079196.xml");
    const size_t issuer = cfe.find("<emit>");
    ASSERT_NE(issuer, std::string::npos) << cfe;
    for (const std::string& value : {std::string("<CNPJ>") + kCnpj + "</CNPJ>",
                                     std::string("<xNome>MERCADO DO BAIRRO LTDA</xNome>"),
                                     std::string("<IE>") + kIe + "</IE>"})
        EXPECT_NE(cfe.find(value, issuer), std::string::npos) << value;
}

// A SINTEGRA file of a month runs to the month's last day: 28 or 29 in
// February by the year, 30 or 31 in the others.
TEST_F(QuorvaneSimulator, ASintegraMonthRunsToItsLastDay) {
    const struct {
        int year, month;
        const char* first;
        const char* last;
    } months[] = {
        {2025, 1, "01012025", "31012025"}, {2025, 2, "01022025", "28022025"}, {2024, 2, "01022024", "29022024"},
        {2000, 2, "01022000", "29022000"}, {2100, 2, "01022100", "28022100"}, {2025, 4, "01042025", "30042025"},
        {2025, 6, "01062025", "30062025"}, {2025, 7, "01072025", "31072025"}, {2025, 9, "01092025", "30092025"},
        {2025, 11, "01112025", "30112025"}, {2025, 12, "01122025", "31122025"},
    };
    const quorsim::PrinterState printer = quorsim::DefaultState();
    quorsim::SintegraTaxpayer taxpayer;
    taxpayer.companyName = "PADARIA MODELO LTDA";
    const std::optional<fiscal::SintegraOptions> options = quorsim::SintegraOptionsOf(taxpayer, "SP", 63);
    ASSERT_TRUE(options.has_value());
    for (const auto& m : months) {
        const std::optional<fiscal::Range> range = quorsim::MonthRange(m.year, m.month);
        ASSERT_TRUE(range.has_value()) << m.first;
        EXPECT_EQ(range->start + " " + range->end, std::string(m.first) + " " + m.last);
        // Record 10's period is the month's.
        const std::string file = fiscal::BuildSintegra({printer.identity, printer.history, *range}, *options);
        const std::string head = file.substr(0, file.find("\r\n"));
        EXPECT_EQ(head.substr(fiscal::kS10.Offset("dateFirst"), 16), simcommon::DateKey(m.first) + simcommon::DateKey(m.last));
        EXPECT_EQ(fiscal::CheckSintegra(file), fiscal::Faults{}) << m.first;
    }
}

// An MFD image rebuilt as the scanner reader rebuilds it, block by block in
// any order onto the blank template, is the downloaded image, and a QuorMFD
// export reads it; every other memory is read from its own container, and
// nothing else passes for an image.
TEST_F(QuorvaneSimulator, AScannedImageIsReadLikeADownloadedOne) {
    const std::string downloaded = InFolder("baixada.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(downloaded.c_str(), "0", "0", "0", "1"), 1);
    const std::string image = Read(downloaded);
    const std::optional<std::string> data = fiscal::MfdData(image);
    ASSERT_TRUE(data.has_value());
    // The template's records: a byte, "PDF-417", zeros, the CRC-16/KERMIT of the rest.
    EXPECT_EQ(image.substr(0, fiscal::kMfdBlankSize), std::string(fiscal::kMfdBlankSize, '\xFF'));
    for (size_t record = 0; record < 6; ++record) {
        const std::string r = image.substr(fiscal::kMfdBlankSize + record * 256, 256);
        EXPECT_EQ(r[0], record < 3 ? '\0' : '\1');
        EXPECT_EQ(r.substr(1, 7), "PDF-417");
        const uint16_t crc = fiscal::Crc16Kermit(r.substr(0, 254));
        EXPECT_EQ(static_cast<unsigned char>(r[254]) | static_cast<unsigned char>(r[255]) << 8, crc);
    }
    EXPECT_EQ(fiscal::Crc16Kermit("123456789"), 0x2189);
    // The data's blocks arrive last first, then the others.
    const std::string payload = data->substr(0, data->size() - fiscal::kScannerTail);
    const size_t blocks = (payload.size() + fiscal::kScannerBlock - 1) / fiscal::kScannerBlock;
    std::string scanned;
    for (size_t i = 0; i < blocks; ++i) {
        const size_t block = (blocks - 1 + i) % blocks;
        const size_t at = block * fiscal::kScannerBlock;
        fiscal::PlaceScannedBlock(scanned, at, payload.substr(at, fiscal::kScannerBlock),
                                  block == blocks - 1);
    }
    EXPECT_EQ(scanned, image);
    const std::string rebuilt = InFolder("PDF417.mfd");
    Write(rebuilt, scanned);
    const std::string destination = InFolder("relatorio.txt");
    const std::string fromDownload = InFolder("relatorio-baixada.txt");
    EXPECT_EQ(f1_.QuorGeraTxtTotal(rebuilt.c_str(), destination.c_str()), 0);
    EXPECT_EQ(f1_.QuorGeraTxtTotal(downloaded.c_str(), fromDownload.c_str()), 0);
    EXPECT_EQ(Read(destination), Read(fromDownload)) << "the same report as the downloaded image's";
    Blanks model(26), serial(26);
    EXPECT_EQ(Quorvane_FI_ModeloNumeroSerieArquivoDownload(rebuilt.c_str(), model.data(),
                                                           serial.data()),
              1);

    // The RZ and RFD images in their containers, of the printer's own records.
    quorsim::PrinterState state = quorsim::DefaultState();
    quorsim::DownloadRange day;
    ASSERT_TRUE(quorsim::ParseDownloadRange("1", "040625", "040625", "", false, day));
    for (quorsim::Memory memory : {quorsim::Memory::Rz, quorsim::Memory::Rfd}) {
        const std::string file = InFolder(std::string("dia.") + quorsim::MemoryName(memory));
        Write(file, quorsim::ImageFile(state, memory, day, quorsim::SignedBody(state, memory, day),
                                       std::string(256, 'A')));
        EXPECT_EQ(f1_.QuorGeraTxtTotal(file.c_str(), destination.c_str()), 0)
            << quorsim::MemoryName(memory);
        EXPECT_NE(Read(destination).find(std::string("MEMÓRIA: ") + quorsim::MemoryName(memory) + "\r\n"),
                  std::string::npos);
    }
    // Not images: the container of an MFD without its template, a template record
    // that does not check, a cut image.
    std::string damaged = image;
    damaged[fiscal::kMfdBlankSize + 300] ^= 1;
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"an MFD container alone", *data},
        {"a damaged template record", damaged},
        {"a cut image", image.substr(0, image.size() - 5000)},
    };
    const std::string notWritten = InFolder("recusado.txt");
    for (const auto& [what, bytes] : refused) {
        const std::string file = InFolder("recusada.mfd");
        Write(file, bytes);
        EXPECT_EQ(f1_.QuorGeraTxtTotal(file.c_str(), notWritten.c_str()), 1) << what;
    }
    EXPECT_FALSE(Exists(notWritten));
}

TEST_F(QuorvaneSimulator, ForcedResultsAndNthCallFailuresSkipTheWork) {
    sim_.Set("quorvane_fi_numerocupom", "result", "-13");
    Blanks coo(6);
    EXPECT_EQ(Quorvane_FI_NumeroCupom(coo.data()), -13);
    EXPECT_EQ(coo.Text(), "      ");
    EXPECT_EQ(f1_.QuorGeraTxtTotal(nullptr, nullptr), 1) << "another export is untouched";

    struct Case {
        const char* failOn;
        const char* failCode;
        std::vector<int> results;
    };
    for (const Case& c : {Case{"2", nullptr, {1, -1, 1}}, Case{"1,3", "-27", {-27, 1, -27}}}) {
        SetUp();
        sim_.Set("Quorvane_FI_NumeroReducoes", "fail_on", c.failOn);
        if (c.failCode) sim_.Set("Quorvane_FI_NumeroReducoes", "fail_code", c.failCode);
        std::vector<int> results;
        Blanks crz(4);
        for (size_t i = 0; i < c.results.size(); ++i)
            results.push_back(Quorvane_FI_NumeroReducoes(crz.data()));
        EXPECT_EQ(results, c.results) << c.failOn;
    }
    // The QuorMFD DLLs fail with their own code.
    sim_.Set("QuorGeraTxtTotal", "fail_on", "1");
    EXPECT_EQ(f1_.QuorGeraTxtTotal(nullptr, nullptr), 7);

    _putenv_s(quorsim::kControlVariable, "*.result=0;Quorvane_FI_VersaoDll.result=1");
    EXPECT_EQ(Answer(), 0);
    Blanks version(11);
    EXPECT_EQ(Quorvane_FI_VersaoDll(version.data()), 1);
    sim_.Set("Quorvane_FI_NumeroCupom", "result", "1");
    EXPECT_EQ(Answer(), 1) << "the control file wins";
}

TEST_F(QuorvaneSimulator, LeftOutOutputsStayUntouched) {
    sim_.Set("Quorvane_FI_DownloadMFD", "omit", "1");
    sim_.Set("Quorvane_FI_DownloadMF", "omit", "progresso.txt");
    sim_.Set("Quorvane_FI_MarcaModeloTipoImpressoraMFD", "omit", "2");
    sim_.Set("Quorvane_FI_LeituraXSerial", "omit", "*");
    const std::string mfd = InFolder("fita.mfd"), mf = InFolder("mem.mf");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(mfd.c_str(), "0", "0", "0", "1"), 1);
    EXPECT_FALSE(Exists(mfd));
    EXPECT_TRUE(Exists(InFolder("progresso.txt")));
    ::DeleteFileA(InFolder("progresso.txt").c_str());
    ASSERT_EQ(Quorvane_FI_DownloadMF(mf.c_str()), 1);
    EXPECT_TRUE(Exists(mf));
    EXPECT_FALSE(Exists(InFolder("progresso.txt")));
    Blanks maker(15), model(20), kind(7);
    ASSERT_EQ(Quorvane_FI_MarcaModeloTipoImpressoraMFD(maker.data(), model.data(), kind.data()), 1);
    EXPECT_EQ(maker.Text(), "QUORVANE       ");
    EXPECT_EQ(model.Text(), std::string(20, ' '));
    UseSettings(Settings("COM1", "0", kFolder));
    ASSERT_EQ(Quorvane_FI_LeituraXSerial(), 1);
    EXPECT_FALSE(Exists(InFolder("retorno.txt")));
}

TEST_F(QuorvaneSimulator, APartialDownloadLeavesTheStartOfItsImageAndFails) {
    const std::string whole = InFolder("inteiro.mf"), half = InFolder("metade.mf");
    ASSERT_EQ(Quorvane_FI_DownloadMF(whole.c_str()), 1);
    sim_.Set("Quorvane_FI_DownloadMF", "partial", "50");
    EXPECT_EQ(Quorvane_FI_DownloadMF(half.c_str()), -1);
    sim_.Set("Quorvane_FI_DownloadMF", "fail_code", "0");
    EXPECT_EQ(Quorvane_FI_DownloadMF(half.c_str()), 0);
    const std::string image = Read(whole), start = Read(half);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(start, image.substr(0, image.size() / 2));
}

// A long call run aside: the distinct progress lines of its folder while it
// runs, and an action once a line that begins so shows.
struct Watched {
    int result = 0;
    std::vector<std::string> lines;
};

Watched Watch(const std::string& progress, const std::function<int()>& call,
              const std::string& when = "", const std::function<void()>& then = nullptr) {
    ::DeleteFileA(progress.c_str());
    Watched watched;
    bool acted = false;
    auto run = std::async(std::launch::async, call);
    auto see = [&]() {
        std::string line = Read(progress);
        if (line.size() >= 2) line.resize(line.size() - 2);
        if (!line.empty() && (watched.lines.empty() || watched.lines.back() != line))
            watched.lines.push_back(line);
        if (!acted && then && !line.empty() && line.rfind(when, 0) == 0) {
            acted = true;
            then();
        }
    };
    while (run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) see();
    see();
    watched.result = run.get();
    return watched;
}

// The switches act alike in a QUORFI32 download and a QuorMFD generation:
// fail_at shows the progress up to its share, then fails writing nothing;
// partial stops there too, the start of the output on its name; block_at
// holds the call there until it is released (it goes on) or cancelled (it
// fails, writing nothing); none of them lets a failing call show 100%.
TEST_F(QuorvaneSimulator, LongCallsFailStopAndHoldWhereTheirSwitchesSay) {
    const std::string source = InFolder("fonte.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(source.c_str(), "0", "0", "0", "1"), 1);
    ::CreateDirectoryA(InFolder("saida").c_str(), nullptr);
    const std::string image = InFolder("saida\\memoria.mf");
    const std::string report = InFolder("saida\\relatorio.txt");
    const std::string progress = InFolder("saida\\progresso.txt");
    // What each call writes when nothing stops it.
    const auto whole = [](const std::function<int(const char*)>& call, const std::string& name, int done) {
        const std::string other = InFolder(name);
        EXPECT_EQ(call(other.c_str()), done) << name;
        return Read(other);
    };
    const std::function<int(const char*)> download = [](const char* target) {
        return Quorvane_FI_DownloadMF(target);
    };
    const std::function<int(const char*)> generation = [&](const char* target) {
        return f1_.QuorGeraTxtTotal(source.c_str(), target);
    };
    struct Call {
        const char* name;
        const char* line;  // what its progress lines begin with
        int failed;        // its default fail_code
        int done;          // what it answers when nothing stops it
        std::string output;
        std::string whole;  // what it writes then
        std::function<int()> call;
    };
    const std::vector<Call> calls = {
        {"Quorvane_FI_DownloadMF", "Download da Memória Fiscal: ", -1, 1, image,
         whole(download, "inteira.mf", 1), [&] { return download(image.c_str()); }},
        {"QuorGeraTxtTotal", "Gerando arquivo: ", 7, 0, report, whole(generation, "inteiro.txt", 0),
         [&] { return generation(report.c_str()); }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.whole.empty());
        const std::string line = c.line;
        const std::string& output = c.output;
        Write(output, "antigo");
        sim_.ClearSwitches();
        sim_.Set("*", "progress_ms", "500");

        // Left out, the progress file is never written; the call goes on.
        sim_.Set(c.name, "omit", "progresso.txt");
        Watched run = Watch(progress, c.call);
        EXPECT_EQ(run.result, c.done);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_FALSE(Exists(progress));
        EXPECT_EQ(Read(output), c.whole);
        Write(output, "antigo");

        sim_.Set(c.name, "omit", "");
        sim_.Set(c.name, "fail_at", "40");
        run = Watch(progress, c.call);
        EXPECT_EQ(run.result, c.failed);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), line + "40%");
        EXPECT_GE(run.lines.size(), 3u) << "the progress showed before the failure";
        EXPECT_EQ(Read(output), "antigo");

        sim_.ClearSwitches();
        sim_.Set(c.name, "partial", "50");
        sim_.Set(c.name, "fail_code", "-27");
        run = Watch(progress, c.call);
        EXPECT_EQ(run.result, -27);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), line + "50%");
        for (const std::string& seen : run.lines) EXPECT_NE(seen, line + "100%");
        EXPECT_EQ(Read(output), c.whole.substr(0, c.whole.size() / 2));
        Write(output, "antigo");

        for (bool release : {true, false}) {
            SCOPED_TRACE(release ? "released" : "cancelled");
            sim_.ClearSwitches();
            sim_.Set(c.name, "block_at", "30");
            bool heldThere = false;
            run = Watch(progress, c.call, line + "30%", [&] {
                // Held: still there a moment later, the call not back.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                heldThere = Read(progress) == line + "30%\r\n";
                if (release)
                    sim_.Release(c.name);
                else
                    sim_.Cancel(c.name);
            });
            EXPECT_TRUE(heldThere);
            EXPECT_EQ(run.result, release ? c.done : c.failed);
            ASSERT_FALSE(run.lines.empty());
            EXPECT_EQ(run.lines.back(), line + (release ? "100%" : "30%"));
            EXPECT_EQ(Read(output), release ? c.whole : "antigo");
            Write(output, "antigo");
        }
    }
}

// A seed or a state file that cannot be the printer's is said in the journal
// and fails the call, never dropped nor taken for a fresh printer.
TEST_F(QuorvaneSimulator, MalformedSeedsAndCorruptStatesAreReportedAndKept) {
    sim_.Set("state", "cro", "muitos");
    sim_.ClearJournal();
    EXPECT_EQ(Coo(), "failed");
    std::vector<std::string> journal = sim_.JournalLines();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], "# quorvane_state.txt: seed state.cro refused in Quorvane_FI_NumeroCupom");
    EXPECT_FALSE(Exists(InFolder("quorvane_state.txt")));

    SetUp();
    ASSERT_EQ(Coo(), "000014");
    const std::string path = InFolder("quorvane_state.txt");
    std::string state = Read(path);
    const size_t coo = state.find("\ncoo=14\n");
    ASSERT_NE(coo, std::string::npos);
    state.replace(coo, 9, "\ncoo=15\n");
    Write(path, state);
    sim_.ClearJournal();
    EXPECT_EQ(Answer(), -1);
    journal = sim_.JournalLines();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], "# quorvane_state.txt: checksum (line " +
                              std::to_string(simcommon::SplitLines(state).size()) +
                              ") in Quorvane_FI_NumeroCupom");
    EXPECT_EQ(Read(path), state) << "the damaged file is kept as it is";
}

TEST_F(QuorvaneSimulator, BlockedCallWaitsForItsReleaseAndDelayHoldsIt) {
    sim_.Set("Quorvane_FI_NumeroCupom", "block", "1");
    auto call = std::async(std::launch::async, [] { return Coo(); });
    for (int i = 0; i < 500 && sim_.CallsTo("Quorvane_FI_NumeroCupom").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(sim_.CallsTo("Quorvane_FI_NumeroCupom").size(), 1u);
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    sim_.Release("Quorvane_FI_NumeroCupom");
    ASSERT_EQ(call.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(call.get(), "000014");

    sim_.ClearSwitches();
    sim_.Set("Quorvane_FI_ReloadINIFile", "delay", "300");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Quorvane_FI_ReloadINIFile(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
}

TEST_F(QuorvaneSimulator, JournalTellsNullFromEmptyAcrossTheDlls) {
    sim_.ClearJournal();
    Quorvane_FI_DownloadMFD(InFolder("j.mfd").c_str(), "1", "030625", "030625", "");
    Quorvane_FI_LeituraMemoriaFiscalSerialReducao(nullptr, "a\"b\\c\n");
    f3_.QuorGeraXmlCfePorCOO("", nullptr, 12, -1, nullptr);
    int kind = 0;
    Quorvane_FI_VerificaTipoImpressora(&kind);
    const std::vector<quorsim::JournalCall> calls = sim_.Journal();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "Quorvane_FI_DownloadMFD");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"\"quorvane_sim_tests\\\\j.mfd\"", "\"1\"",
                                                       "\"030625\"", "\"030625\"", "\"\""}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"NULL", "\"a\\\"b\\\\c\\x0A\""}));
    EXPECT_EQ(quorsim::JournalText(calls[1].args[1]), std::string("a\"b\\c\n"));
    EXPECT_EQ(calls[2].name, "QuorGeraXmlCfePorCOO");
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"\"\"", "NULL", "12", "-1", "NULL"}));
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"OUT"}));
}

TEST_F(QuorvaneSimulator, AnswersStayWithinTheCallersTexts) {
    const std::string image = InFolder("fita.mfd");
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    // A serial longer than any field, so every text would run over if unbounded.
    SetUp();
    sim_.Set("state", "serial", std::string(60, 'S'));
    sim_.Set("state", "model", std::string(60, 'M'));
    ASSERT_EQ(Quorvane_FI_DownloadMFD(image.c_str(), "0", "0", "0", "1"), 1);
    struct Case {
        const char* what;
        size_t size;  // as the caller documents it
        std::function<int(char*)> call;
    };
    const char* file = image.c_str();
    const std::vector<Case> cases = {
        {"mode", 1, [](char* b) { return Quorvane_FI_VerificaModoOperacao(b); }},
        {"file model", 26,
         [&](char* b) {
             Blanks s(26);
             return Quorvane_FI_ModeloNumeroSerieArquivoDownload(file, b, s.data());
         }},
        {"file serial", 26,
         [&](char* b) {
             Blanks m(26);
             return Quorvane_FI_ModeloNumeroSerieArquivoDownload(file, m.data(), b);
         }},
        {"key", 1025, [](char* b) { return Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(b); }},
        {"maker", 15,
         [](char* b) {
             Blanks m(20), k(7);
             return Quorvane_FI_MarcaModeloTipoImpressoraMFD(b, m.data(), k.data());
         }},
        {"model", 20,
         [](char* b) {
             Blanks m(15), k(7);
             return Quorvane_FI_MarcaModeloTipoImpressoraMFD(m.data(), b, k.data());
         }},
        {"kind", 7,
         [](char* b) {
             Blanks m(15), o(20);
             return Quorvane_FI_MarcaModeloTipoImpressoraMFD(m.data(), o.data(), b);
         }},
        {"CRZ", 4, Quorvane_FI_NumeroReducoes},
        {"CRO", 4, Quorvane_FI_NumeroIntervencoes},
        {"COO", 6, Quorvane_FI_NumeroCupom},
        {"GNF", 6, Quorvane_FI_NumeroOperacoesNaoFiscais},
        {"CCF", 6, Quorvane_FI_ContadorCupomFiscalMFD},
        {"GRG", 6, Quorvane_FI_ContadorRelatoriosGerenciaisMFD},
        {"CFD", 6, Quorvane_FI_ContadorFitaDetalheMFD},
        {"GT", 18, Quorvane_FI_GrandeTotal},
        {"cash register", 4, Quorvane_FI_NumeroCaixa},
        {"CBP", 6, Quorvane_FI_ContadorBilhetePassagem},
        {"version", 11, Quorvane_FI_VersaoDll},
    };
    for (const Case& c : cases) {
        Blanks buffer(c.size);
        ASSERT_EQ(c.call(buffer.data()), 1) << c.what;
        EXPECT_TRUE(buffer.Untouched()) << c.what << ": written past its " << c.size << " characters";
        EXPECT_NE(buffer.Text(), std::string(c.size, ' ')) << c.what << ": nothing written";
    }
    Blanks model(26), serial(26);
    ASSERT_EQ(Quorvane_FI_ModeloNumeroSerieArquivoDownload(file, model.data(), serial.data()), 1);
    EXPECT_EQ(serial.Text(), std::string(26, 'S'));
    EXPECT_EQ(Quorvane_FI_ModeloNumeroSerieArquivoDownload(file, nullptr, serial.data()), -2);
    EXPECT_EQ(Quorvane_FI_NumeroCupom(nullptr), -2);
}

}  // namespace

// The CF-e files' signatures are over the canonical form of what they sign
// (canonical XML 1.0 without comments): namespaces in scope declared on the
// element signed, and below it only where they change; attributes by namespace
// and name; empty elements as two tags; texts and values escaped its way.
TEST(QuorvaneCfeXml, TheCanonicalFormIsTheStandardOne) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<doc xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:a=\"http://a\">\n"
        "  <!-- dropped --><e2   b=\"2\"  a:x=\"1\" c='&quot;&#9;&gt;'/>\n"
        "  <e3 xmlns:a=\"http://a\" xmlns:b=\"http://b\">t&amp;&lt;&gt;\"&#xD;<![CDATA[<c>]]><?pi x?></e3>\n"
        "  <e4 xmlns=\"\"><e5/></e4>\n"
        "</doc>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"e2", "<e2 xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:a=\"http://a\" b=\"2\" "
               "c=\"&quot;&#x9;>\" a:x=\"1\"></e2>"},
        {"e3", "<e3 xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:a=\"http://a\" xmlns:b=\"http://b\">"
               "t&amp;&lt;&gt;\"&#xD;&lt;c&gt;<?pi x?></e3>"},
        {"e4", "<e4 xmlns:a=\"http://a\"><e5></e5></e4>"},
        {"doc", "<doc xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:a=\"http://a\">\n"
                "  <e2 b=\"2\" c=\"&quot;&#x9;>\" a:x=\"1\"></e2>\n"
                "  <e3 xmlns:b=\"http://b\">t&amp;&lt;&gt;\"&#xD;&lt;c&gt;<?pi x?></e3>\n"
                "  <e4 xmlns=\"\"><e5></e5></e4>\n</doc>"},
        {"none", ""},
    };
    for (const auto& [element, canonical] : cases)
        EXPECT_EQ(quorsim::CanonicalElement(xml, element), canonical) << element;
    EXPECT_EQ(quorsim::CanonicalElement("<a><b></a>", "b"), "") << "not well-formed";
    // An access key's last digit checks the others.
    EXPECT_TRUE(quorsim::ValidCfeKey("35250311222333000181590001234560000010079196"));
    EXPECT_FALSE(quorsim::ValidCfeKey("35250311222333000181590001234560000010079197"));
    EXPECT_FALSE(quorsim::ValidCfeKey("3525031122233300018159000123456000001007919"));
    EXPECT_FALSE(quorsim::ValidCfeKey("3525031122233300018159000123456000001007919A"));
}

// Only a sale has a CF-e. The sample's coupon cancelled while still open
// (COO 9: 3,98 of soap, no payment) has none, though the history gave it a
// receipt; the one cancelled after it was closed (COO 7) keeps its own.
TEST(QuorvaneCfeXml, ACouponCancelledWhileOpenHasNoCfe) {
    const fiscal::History history = fiscal::SampleHistory(true);
    auto cupom = [&history](int coo) {
        for (const fiscal::Document& d : history.documents)
            if (d.coo == coo) return d;
        return fiscal::Document();
    };
    ASSERT_TRUE(cupom(9).cancelled && cupom(9).payments.empty() && cupom(9).Total() == 398);
    ASSERT_TRUE(cupom(7).cancelled && cupom(7).Paid() == cupom(7).Total());
    auto selecionados = [&history](const quorsim::CfeRange& faixa) {
        std::vector<quorsim::CfeOfCoupon> recibos;
        EXPECT_TRUE(quorsim::SelectCfe(history, faixa, recibos));
        std::vector<int> coos;
        for (const auto& [recibo, coupon] : recibos) {
            EXPECT_EQ(recibo->coo, coupon->coo);
            coos.push_back(coupon->coo);
        }
        return coos;
    };
    EXPECT_EQ(selecionados({true, 1, 999999}), (std::vector<int>{3, 4, 6, 7, 23}));
    EXPECT_EQ(selecionados({false, 20250310, 20250310}), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(selecionados({true, 8, 9}), std::vector<int>{});
}
