// The MFD-DLL wrapper against the real simulated DLLs, copied into a folder of
// the test's own where each can be left out: which DLL each family loads,
// when it loads and looks exports up, what a missing DLL or export gives, the
// versions read from the files and the texts of the result codes.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "DaxmonTestSupport.h"
#include "ScriptedUi.h"
#include "UnitFunctionsUtils.h"
#include "UnitQuorMFD.h"

using daxmontest::kTitulo;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::ScriptedMessageBoxes;

namespace {

const char* const kDlls[] = {"QuorMFD.dll", "QuorMFD2.dll", "QuorMFD3.dll"};

// An export lookup as the wrapper made it: the DLL's file and the export's name.
struct Consulta {
    std::string dll;
    std::string exportacao;
    friend bool operator==(const Consulta& a, const Consulta& b) {
        return a.dll == b.dll && a.exportacao == b.exportacao;
    }
};

void PrintTo(const Consulta& consulta, std::ostream* saida) { *saida << consulta.dll << "!" << consulta.exportacao; }

std::string ArquivoDoModulo(HMODULE modulo) {
    char caminho[MAX_PATH] = {};
    const DWORD tamanho = ::GetModuleFileNameA(modulo, caminho, MAX_PATH);
    return std::string(caminho, tamanho < MAX_PATH ? tamanho : 0);
}

class QuorMfdWrapper : public testing::Test {
protected:
    void SetUp() override { daxmontest::IniciaAplicacao(); }

    // Copies the DLL from the program's folder into the test's folder.
    void Coloca(const char* dll) const { ASSERT_TRUE(daxmontest::CopiaDoPrograma(dll, pastaDlls_)) << dll; }
    void ColocaTodas() const {
        for (const char* dll : kDlls) Coloca(dll);
    }

    // A wrapper that loads from the test's folder only and notes each lookup.
    TDLLQuorMFD& Cria() {
        wrapper_ = std::make_unique<TDLLQuorMFD>(TPastas{pastaDlls_.Path()}, [this](HMODULE dll, const char* nome) {
            consultas_.push_back(Consulta{ArquivoDoModulo(dll), nome});
            return ::GetProcAddress(dll, nome);
        });
        return *wrapper_;
    }

    // The file of the DLL the wrapper holds; "" when none.
    std::string Carregada() const {
        return wrapper_->HandleDLL() ? ArquivoDoModulo(wrapper_->HandleDLL()) : std::string();
    }
    std::string Na(const char* dll) const { return pastaDlls_.File(dll); }

    std::vector<Consulta> TomaConsultas() { return std::exchange(consultas_, {}); }

    daxmontest::ImpressoraSimulada impressora_{"quormfd-sim"};
    const quorsim::SimFolder& sim_ = impressora_.Sim();
    TempFolder pastaDlls_{"quormfd-dlls"};
    std::vector<Consulta> consultas_;
    // Released before its folder is removed.
    std::unique_ptr<TDLLQuorMFD> wrapper_;
};

}  // namespace

TEST_F(QuorMfdWrapper, StartsWithFamilyOneLoadedAndNoModelChosen) {
    ColocaTodas();
    TDLLQuorMFD& dll = Cria();
    EXPECT_TRUE(dll.DLLCarregada());
    EXPECT_EQ(Carregada(), Na("QuorMFD.dll"));
    EXPECT_EQ(dll.FamiliaCarregada(), 1);
    EXPECT_EQ(dll.FFamilia, 0);
    EXPECT_EQ(dll.FNomeAcaoModelo, "");
    EXPECT_TRUE(TomaConsultas().empty()) << "exports are looked up on first use only";

    // Family 0 (no model yet) uses "QuorMFD.dll" as it is: no new load.
    const HMODULE inicial = dll.HandleDLL();
    EXPECT_EQ(dll.QuorGeraTxtTotal("", ""), 1) << "the export's own result: no source file";
    EXPECT_EQ(dll.HandleDLL(), inicial);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD.dll"), "QuorGeraTxtTotal"}}));
    // Empty texts reach the export as null pointers.
    const auto chamadas = sim_.CallsTo("QuorGeraTxtTotal");
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].args, (std::vector<std::string>{"NULL", "NULL"}));
}

TEST_F(QuorMfdWrapper, EachFamilySwitchLoadsItsDllAtTheNextCallAndLooksEveryExportUpAgain) {
    ColocaTodas();
    TDLLQuorMFD& dll = Cria();
    const std::string pdf = pastaDlls_.File("pdf417.mfd"), ead = pastaDlls_.File("registro.txt");

    dll.FFamilia = 1;
    dll.QuorOpenPdf417ToMfd(pdf);
    dll.QuorDLLGeraRegistroEAD(ead);
    dll.QuorOpenPdf417ToMfd(pdf);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD.dll"), "QuorOpenPdf417ToMfd"},
                                                      {Na("QuorMFD.dll"), "QuorDLLGeraRegistroEAD"}}))
        << "one lookup per operation while the DLL stays";

    // Choosing a model only changes the wanted family.
    dll.FFamilia = 3;
    EXPECT_EQ(Carregada(), Na("QuorMFD.dll"));
    EXPECT_EQ(dll.QuorGeraTxtTotal_MFD3("", "", ""), 1);
    EXPECT_EQ(Carregada(), Na("QuorMFD3.dll"));
    EXPECT_EQ(dll.FamiliaCarregada(), 3);
    // The family-1 entry points went with the old DLL: "QuorMFD3.dll" has no such exports.
    EXPECT_EQ(dll.QuorDLLGeraRegistroEAD(ead), -1);
    EXPECT_EQ(dll.QuorOpenPdf417ToMfd(pdf), -1);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD3.dll"), "QuorGeraTxtTotal"},
                                                      {Na("QuorMFD3.dll"), "QuorDLLGeraRegistroEAD"},
                                                      {Na("QuorMFD3.dll"), "QuorOpenPdf417ToMfd"}}));

    dll.FFamilia = 1;
    dll.QuorDLLGeraRegistroEAD(ead);
    dll.QuorOpenPdf417ToMfd(pdf);
    EXPECT_EQ(Carregada(), Na("QuorMFD.dll"));
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD.dll"), "QuorDLLGeraRegistroEAD"},
                                                      {Na("QuorMFD.dll"), "QuorOpenPdf417ToMfd"}}));

    dll.FFamilia = 2;
    dll.QuorOpenPdf417ToMfd(pdf);
    EXPECT_EQ(Carregada(), Na("QuorMFD2.dll"));
    EXPECT_EQ(dll.FamiliaCarregada(), 2);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD2.dll"), "QuorOpenPdf417ToMfd"}}));

    // Every call went to the simulated DLLs, with the arguments given.
    const auto abre = sim_.CallsTo("QuorOpenPdf417ToMfd");
    ASSERT_EQ(abre.size(), 4u);
    EXPECT_EQ(quorsim::JournalText(abre[3].args.at(0)), pdf);
    EXPECT_EQ(sim_.CallsTo("QuorDLLGeraRegistroEAD").size(), 2u);
}

// Each family with its own DLL missing: that family's operations give -1
// without calling anything, the other families work, and the DLL is loaded
// as soon as it is there.
TEST_F(QuorMfdWrapper, MissingDllGivesMinusOneUntilItIsThere) {
    struct Caso {
        int familia;
        const char* dll;
        int outraFamilia;
        const char* outraDll;
    };
    const Caso casos[] = {{1, "QuorMFD.dll", 3, "QuorMFD3.dll"},
                          {2, "QuorMFD2.dll", 1, "QuorMFD.dll"},
                          {3, "QuorMFD3.dll", 2, "QuorMFD2.dll"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dll);
        wrapper_.reset();
        for (const char* dll : kDlls) {
            ::DeleteFileA(Na(dll).c_str());
            if (std::string(dll) != caso.dll) Coloca(dll);
        }
        sim_.ClearJournal();
        TDLLQuorMFD& dll = Cria();
        // Families 1 and 2 share their operations; family 3 has its own.
        auto chama = [&dll](int familia) {
            dll.FFamilia = familia;
            return familia == 3 ? dll.QuorGeraTxtTotal_MFD3("", "", "") : dll.QuorGeraTxtTotal("", "");
        };

        EXPECT_EQ(chama(caso.familia), -1);
        EXPECT_FALSE(dll.DLLCarregada());
        EXPECT_EQ(dll.HandleDLL(), nullptr) << "nothing is held after a failed load";
        EXPECT_EQ(chama(caso.familia), -1);
        EXPECT_TRUE(sim_.CallsTo("QuorGeraTxtTotal").empty());
        EXPECT_TRUE(TomaConsultas().empty());

        EXPECT_EQ(chama(caso.outraFamilia), 1);
        EXPECT_EQ(Carregada(), Na(caso.outraDll));

        Coloca(caso.dll);
        EXPECT_EQ(chama(caso.familia), 1) << "a DLL put in place later is loaded";
        EXPECT_EQ(Carregada(), Na(caso.dll));
        EXPECT_EQ(dll.FamiliaCarregada(), caso.familia);
        EXPECT_EQ(sim_.CallsTo("QuorGeraTxtTotal").size(), 2u);
        TomaConsultas();
    }
}

TEST_F(QuorMfdWrapper, FailedStartUpLoadIsTriedAgainAtTheNextCall) {
    Coloca("QuorMFD3.dll");
    TDLLQuorMFD& dll = Cria();
    EXPECT_FALSE(dll.DLLCarregada());
    EXPECT_EQ(dll.FamiliaCarregada(), 1) << "the start-up load counts as family 1 even when it fails";
    EXPECT_EQ(dll.QuorGeraTxtTotal("", ""), -1);
    Coloca("QuorMFD.dll");
    EXPECT_EQ(dll.QuorGeraTxtTotal("", ""), 1);
    EXPECT_EQ(Carregada(), Na("QuorMFD.dll"));
}

TEST_F(QuorMfdWrapper, MissingExportGivesMinusOneAtEachCallWhileTheOthersWork) {
    ColocaTodas();
    TDLLQuorMFD& dll = Cria();
    dll.FFamilia = 3;
    // "QuorMFD3.dll" has no RTF reports.
    EXPECT_EQ(dll.QuorGeraRtfTotal("origem.mfd", "destino.rtf"), -1);
    EXPECT_EQ(dll.QuorGeraRtfTotal("origem.mfd", "destino.rtf"), -1);
    EXPECT_EQ(dll.QuorValidate("", "chave|03"), 1);
    EXPECT_EQ(dll.QuorGeraTxtMFPorCRZ("", "mf.txt", 1, 2, 0), 1);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD3.dll"), "QuorGeraRtfTotal"},
                                                      {Na("QuorMFD3.dll"), "QuorGeraRtfTotal"},
                                                      {Na("QuorMFD3.dll"), "QuorValidate"},
                                                      {Na("QuorMFD3.dll"), "QuorGeraTxtMFPorCRZ"}}))
        << "a missing export is looked up again at each call";
    EXPECT_TRUE(dll.DLLCarregada());
    EXPECT_TRUE(sim_.CallsTo("QuorGeraRtfTotal").empty());
    const auto crz = sim_.CallsTo("QuorGeraTxtMFPorCRZ");
    ASSERT_EQ(crz.size(), 1u);
    EXPECT_EQ(crz[0].args, (std::vector<std::string>{"NULL", "\"mf.txt\"", "1", "2", "0"}));
}

TEST_F(QuorMfdWrapper, VersionsComeFromTheFilesVersionInformation) {
    const std::string pasta = PastaPrograma() + "\\";
    EXPECT_EQ(TDLLQuorMFD::VersaoArquivo(pasta + "QuorMFD.dll"), "1.4.2.11");
    EXPECT_EQ(TDLLQuorMFD::VersaoArquivo(pasta + "QuorMFD2.dll"), "2.6.1.23");
    EXPECT_EQ(TDLLQuorMFD::VersaoArquivo(pasta + "QuorMFD3.dll"), "3.2.0.35");
    const std::string semVersao = pastaDlls_.File("leia-me.txt");
    ASSERT_TRUE(WriteFileText(semVersao, "sem versão"));
    EXPECT_EQ(TDLLQuorMFD::VersaoArquivo(semVersao), "");
    EXPECT_EQ(TDLLQuorMFD::VersaoArquivo(pastaDlls_.File("ausente.dll")), "");

    // The test program carries the program's own version information.
    WORD maior = 9, menor = 9, release = 9, build = 9;
    EXPECT_TRUE(TDLLQuorMFD::LeVersaoPrograma(maior, menor, release, build));
    EXPECT_EQ(std::vector<WORD>({maior, menor, release, build}), std::vector<WORD>({2, 0, 0, 0}));
    EXPECT_EQ(TDLLQuorMFD::VersaoPrograma(), "2.0.0.0");
}

TEST_F(QuorMfdWrapper, ResultCodesAreShownWithTheirTextsInAPlainBox) {
    // Every code's text is DaxmonTextRules'; here the box that shows one.
    ScriptedMessageBoxes caixas;
    caixas.Answer(IDOK);
    TDLLQuorMFD::MostraErroRetorno(10);
    EXPECT_EQ(caixas.Last().text, "Assinatura Inválida.");
    EXPECT_EQ(caixas.Last().caption, kTitulo);
    EXPECT_EQ(caixas.Last().type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(caixas.Count(), 1u);
}

TEST_F(QuorMfdWrapper, ProgramWrapperLoadsFromTheProgramFolderThenTheSystemFolder) {
    EXPECT_EQ(TDLLQuorMFD::PastasPadrao(), (TPastas{PastaPrograma(), DiretorioSistema()}));
    ASSERT_NE(DLLQuorMFD, nullptr);
    EXPECT_TRUE(DLLQuorMFD->DLLCarregada()) << "made when the program starts, with \"QuorMFD.dll\"";
    EXPECT_EQ(ArquivoDoModulo(DLLQuorMFD->HandleDLL()), PastaPrograma() + "\\QuorMFD.dll");
}

TEST_F(QuorMfdWrapper, AWorkerUsesOnlyTheDllLoadedForItsFamilyAndNeverLoadsOrReleasesOne) {
    ColocaTodas();
    TDLLQuorMFD& dll = Cria();
    ScriptedMessageBoxes caixas;  // a box from either thread fails the test
    dll.FFamilia = 3;
    const auto noWorker = [&dll] {
        int resultado = 0;
        std::thread worker([&] { resultado = dll.QuorGeraTxtTotal_MFD3("", "", ""); });
        worker.join();
        return resultado;
    };
    EXPECT_EQ(noWorker(), -1) << "the family's DLL is not loaded yet";
    EXPECT_EQ(Carregada(), Na("QuorMFD.dll")) << "nothing loaded or released by the worker";
    EXPECT_TRUE(TomaConsultas().empty());
    EXPECT_TRUE(sim_.CallsTo("QuorGeraTxtTotal").empty());

    // Loaded on this thread (the wait does so before it hands a call over): the worker's call goes through.
    ASSERT_TRUE(dll.CarregaDLLModelo());
    EXPECT_EQ(noWorker(), 1);
    EXPECT_EQ(TomaConsultas(), (std::vector<Consulta>{{Na("QuorMFD3.dll"), "QuorGeraTxtTotal"}}));
    EXPECT_EQ(sim_.CallsTo("QuorGeraTxtTotal").size(), 1u);
    EXPECT_EQ(caixas.Count(), 0u);
}

namespace {

// Distinct texts and numbers for the arguments, so that a swapped pair shows.
const char* const kTextos[] = {"t01", "t02", "t03", "t04", "t05", "t06", "t07", "t08", "t09", "t10", "t11",
                               "t12", "t13", "t14", "t15", "t16", "t17", "t18", "t19", "t20", "t21"};

// Calls `operacao` with the first N texts.
template <size_t N, class Operacao>
int ComTextos(Operacao operacao) {
    std::array<const char*, N> textos;
    std::copy_n(std::begin(kTextos), N, textos.begin());
    return std::apply(operacao, textos);
}

// The journal's form of the arguments: texts quoted, numbers in decimal.
struct Arg {
    Arg(const char* texto) : escrito(std::string("\"") + texto + "\"") {}
    Arg(int numero) : escrito(std::to_string(numero)) {}
    std::string escrito;
};
std::vector<std::string> Escritos(std::initializer_list<Arg> argumentos) {
    std::vector<std::string> escritos;
    for (const Arg& argumento : argumentos) escritos.push_back(argumento.escrito);
    return escritos;
}
std::vector<std::string> PrimeirosTextos(size_t n) {
    std::vector<std::string> escritos;
    for (size_t i = 0; i < n; ++i) escritos.push_back(Arg(kTextos[i]).escrito);
    return escritos;
}

struct OperacaoDoWrapper {
    const char* operacao;
    const char* exportacao;
    int (*chama)(TDLLQuorMFD&);
    std::vector<std::string> argumentos;  // as the journal writes them
    bool familia3;                        // else families 1 and 2
};

#define DAXMON_TEXTOS(operacao, n) [](TDLLQuorMFD& d) { return ComTextos<n>([&d](auto... t) { return d.operacao(t...); }); }

}  // namespace

TEST_F(QuorMfdWrapper, EveryOperationCallsItsExportWithItsArgumentsOnItsFamilies) {
    const OperacaoDoWrapper operacoes[] = {
        {"QuorDLLGeraRegistroEAD", "QuorDLLGeraRegistroEAD", DAXMON_TEXTOS(QuorDLLGeraRegistroEAD, 1),
         PrimeirosTextos(1), false},
        {"QuorGeraMdbPorCOO", "QuorGeraMdbPorCOO", [](TDLLQuorMFD& d) { return d.QuorGeraMdbPorCOO("t01", "t02", 11, 12, 13); },
         Escritos({"t01", "t02", 11, 12, 13}), false},
        {"QuorGeraMdbPorData", "QuorGeraMdbPorData", DAXMON_TEXTOS(QuorGeraMdbPorData, 4), PrimeirosTextos(4), false},
        {"QuorGeraXmlCfePorCOO", "QuorGeraXmlCfePorCOO",
         [](TDLLQuorMFD& d) { return d.QuorGeraXmlCfePorCOO("t01", "t02", 11, 12, "t03"); },
         Escritos({"t01", "t02", 11, 12, "t03"}), true},
        {"QuorGeraXmlCfePorData", "QuorGeraXmlCfePorData", DAXMON_TEXTOS(QuorGeraXmlCfePorData, 5), PrimeirosTextos(5),
         true},
        {"QuorGeraMdbTotal", "QuorGeraMdbTotal", DAXMON_TEXTOS(QuorGeraMdbTotal, 2), PrimeirosTextos(2), false},
        {"QuorGeraRegistrosTipoE", "QuorGeraRegistrosTipoE", DAXMON_TEXTOS(QuorGeraRegistrosTipoE, 21),
         PrimeirosTextos(21), false},
        {"QuorGeraRegistrosTipoE_V2", "QuorGeraRegistrosTipoE_V2", DAXMON_TEXTOS(QuorGeraRegistrosTipoE_V2, 21),
         PrimeirosTextos(21), false},
        {"QuorGeraRegistrosTipoE_MFD3", "QuorGeraRegistrosTipoE", DAXMON_TEXTOS(QuorGeraRegistrosTipoE_MFD3, 7),
         PrimeirosTextos(7), true},
        {"QuorGeraRegistrosTipoE_CAT52", "QuorGeraRegistrosTipoE_CAT52", DAXMON_TEXTOS(QuorGeraRegistrosTipoE_CAT52, 21),
         PrimeirosTextos(21), false},
        {"QuorGeraRegistrosTipoE_CAT52_V2", "QuorGeraRegistrosTipoE_CAT52_V2",
         DAXMON_TEXTOS(QuorGeraRegistrosTipoE_CAT52_V2, 21), PrimeirosTextos(21), false},
        {"QuorGeraRegistrosTipoE_CAT52_MFD3", "QuorGeraRegistrosTipoE_CAT52",
         DAXMON_TEXTOS(QuorGeraRegistrosTipoE_CAT52_MFD3, 7), PrimeirosTextos(7), true},
        {"QuorGeraRegistrosTipoE_CAT52_V2_MFD3", "QuorGeraRegistrosTipoE_CAT52_V2",
         DAXMON_TEXTOS(QuorGeraRegistrosTipoE_CAT52_V2_MFD3, 7), PrimeirosTextos(7), true},
        {"QuorGeraRegistrosTipoE_V2_MFD3", "QuorGeraRegistrosTipoE_V2", DAXMON_TEXTOS(QuorGeraRegistrosTipoE_V2_MFD3, 7),
         PrimeirosTextos(7), true},
        {"QuorGeraRtfPorCOO", "QuorGeraRtfPorCOO", [](TDLLQuorMFD& d) { return d.QuorGeraRtfPorCOO("t01", "t02", 11, 12, 13); },
         Escritos({"t01", "t02", 11, 12, 13}), false},
        {"QuorValidate", "QuorValidate", DAXMON_TEXTOS(QuorValidate, 2), PrimeirosTextos(2), true},
        {"QuorValidaCFe", "QuorValidaCFe", DAXMON_TEXTOS(QuorValidaCFe, 2), PrimeirosTextos(2), true},
        {"QuorGeraRtfPorData", "QuorGeraRtfPorData", DAXMON_TEXTOS(QuorGeraRtfPorData, 4), PrimeirosTextos(4), false},
        {"QuorGeraRtfTotal", "QuorGeraRtfTotal", DAXMON_TEXTOS(QuorGeraRtfTotal, 2), PrimeirosTextos(2), false},
        {"QuorGeraSintegra", "QuorGeraSintegra",
         [](TDLLQuorMFD& d) {
             return d.QuorGeraSintegra("t01", "t02", 11, 12, "t03", "t04", 13, "t05", "t06", "t07", "t08", "t09",
                                       "t10", "t11", 14);
         },
         Escritos({"t01", "t02", 11, 12, "t03", "t04", 13, "t05", "t06", "t07", "t08", "t09", "t10", "t11", 14}),
         false},
        {"QuorGeraSintegra_MFD3", "QuorGeraSintegra",
         [](TDLLQuorMFD& d) {
             return d.QuorGeraSintegra_MFD3("t01", "t02", 11, 12, "t03", "t04", 13, "t05", "t06", "t07", "t08", "t09",
                                            "t10", "t11", 14);
         },
         Escritos({"t01", "t02", 11, 12, "t03", "t04", 13, "t05", "t06", "t07", "t08", "t09", "t10", "t11", 14}),
         true},
        {"QuorGeraTxtPorCOO", "QuorGeraTxtPorCOO", [](TDLLQuorMFD& d) { return d.QuorGeraTxtPorCOO("t01", "t02", 11, 12, 13); },
         Escritos({"t01", "t02", 11, 12, 13}), false},
        {"QuorGeraSqliteDBTotal", "QuorGeraSqliteDBTotal", DAXMON_TEXTOS(QuorGeraSqliteDBTotal, 3), PrimeirosTextos(3),
         true},
        {"QuorGeraSqliteDBPorCOO", "QuorGeraSqliteDBPorCOO",
         [](TDLLQuorMFD& d) { return d.QuorGeraSqliteDBPorCOO("t01", "t02", "t03", 11, 12); },
         Escritos({"t01", "t02", "t03", 11, 12}), true},
        {"QuorGeraSqliteDBPorData", "QuorGeraSqliteDBPorData", DAXMON_TEXTOS(QuorGeraSqliteDBPorData, 5),
         PrimeirosTextos(5), true},
        {"QuorGeraTxtPorCOO_MFD3", "QuorGeraTxtPorCOO",
         [](TDLLQuorMFD& d) { return d.QuorGeraTxtPorCOO_MFD3("t01", "t02", 11, 12, "t03"); },
         Escritos({"t01", "t02", 11, 12, "t03"}), true},
        {"QuorGeraTxtPorData_MFD3", "QuorGeraTxtPorData", DAXMON_TEXTOS(QuorGeraTxtPorData_MFD3, 5), PrimeirosTextos(5),
         true},
        {"QuorGeraTxtPorData", "QuorGeraTxtPorData", DAXMON_TEXTOS(QuorGeraTxtPorData, 4), PrimeirosTextos(4), false},
        {"QuorGeraSpedFiscalCompleto", "QuorGeraSpedFiscalCompleto", DAXMON_TEXTOS(QuorGeraSpedFiscalCompleto, 11),
         PrimeirosTextos(11), false},
        {"QuorGeraSpedFiscalECF", "QuorGeraSpedFiscalECF", DAXMON_TEXTOS(QuorGeraSpedFiscalECF, 9), PrimeirosTextos(9),
         false},
        {"QuorGeraSpedFiscalCompleto_MFD3", "QuorGeraSpedFiscalCompleto",
         DAXMON_TEXTOS(QuorGeraSpedFiscalCompleto_MFD3, 12), PrimeirosTextos(12), true},
        {"QuorGeraSpedFiscalECF_MFD3", "QuorGeraSpedFiscalECF", DAXMON_TEXTOS(QuorGeraSpedFiscalECF_MFD3, 10),
         PrimeirosTextos(10), true},
        {"QuorGeraTxtTotal_MFD3", "QuorGeraTxtTotal", DAXMON_TEXTOS(QuorGeraTxtTotal_MFD3, 3), PrimeirosTextos(3), true},
        {"QuorGeraTxtTotal", "QuorGeraTxtTotal", DAXMON_TEXTOS(QuorGeraTxtTotal, 2), PrimeirosTextos(2), false},
        {"QuorGeraXmlPorCOO", "QuorGeraXmlPorCOO", [](TDLLQuorMFD& d) { return d.QuorGeraXmlPorCOO("t01", "t02", 11, 12, 13); },
         Escritos({"t01", "t02", 11, 12, 13}), false},
        {"QuorGeraXmlPorData", "QuorGeraXmlPorData", DAXMON_TEXTOS(QuorGeraXmlPorData, 4), PrimeirosTextos(4), false},
        {"QuorGeraXmlTotal", "QuorGeraXmlTotal", DAXMON_TEXTOS(QuorGeraXmlTotal, 2), PrimeirosTextos(2), false},
        {"QuorRelatorioMFRtf", "QuorRelatorioMFRtf", DAXMON_TEXTOS(QuorRelatorioMFRtf, 5), PrimeirosTextos(5), false},
        {"QuorRelatorioMFTxt", "QuorRelatorioMFTxt", DAXMON_TEXTOS(QuorRelatorioMFTxt, 5), PrimeirosTextos(5), false},
        {"QuorGeraTxtMFPorData", "QuorGeraTxtMFPorData",
         [](TDLLQuorMFD& d) { return d.QuorGeraTxtMFPorData("t01", "t02", "t03", "t04", 11); },
         Escritos({"t01", "t02", "t03", "t04", 11}), true},
        {"QuorGeraTxtMFPorCRZ", "QuorGeraTxtMFPorCRZ",
         [](TDLLQuorMFD& d) { return d.QuorGeraTxtMFPorCRZ("t01", "t02", 11, 12, 13); },
         Escritos({"t01", "t02", 11, 12, 13}), true},
        {"QuorAddBmpFile", "QuorAddBmpFile", DAXMON_TEXTOS(QuorAddBmpFile, 1), PrimeirosTextos(1), false},
        {"QuorClosePdf417ToMfd", "QuorClosePdf417ToMfd", [](TDLLQuorMFD& d) { return d.QuorClosePdf417ToMfd(); }, {},
         false},
        {"QuorOpenPdf417ToMfd", "QuorOpenPdf417ToMfd", DAXMON_TEXTOS(QuorOpenPdf417ToMfd, 1), PrimeirosTextos(1),
         false},
    };
    EXPECT_EQ(std::size(operacoes), 44u) << "every operation of the wrapper";

    ColocaTodas();
    TDLLQuorMFD& dll = Cria();
    for (const OperacaoDoWrapper& caso : operacoes) {
        for (const int familia : caso.familia3 ? std::vector<int>{3} : std::vector<int>{1, 2}) {
            SCOPED_TRACE(std::string(caso.operacao) + ", family " + std::to_string(familia));
            dll.FFamilia = familia;
            sim_.ClearJournal();
            EXPECT_NE(caso.chama(dll), -1) << "the export was reached";
            EXPECT_EQ(Carregada(), Na(kDlls[familia - 1]));
            const std::vector<quorsim::JournalCall> chamadas = sim_.Journal();
            ASSERT_EQ(chamadas.size(), 1u);
            EXPECT_EQ(chamadas[0].name, caso.exportacao);
            EXPECT_EQ(chamadas[0].args, caso.argumentos);
        }
    }
}
