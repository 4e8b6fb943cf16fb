// Daxmon's settings, log and system helpers against the real registry, real
// files and a real rich edit.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DaxmonSettingsTest.h"
#include "DaxmonTestSupport.h"
#include "FormsTestKit.h"
#include "Caminhos.h"
#include "ScriptedUi.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorSysFile.h"
#include "res/daxmon_test_res.h"

using daxmontest::GravaValorBruto;
using daxmontest::LeValorBruto;
using formstest::PumpUntil;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::ScriptedMessageBoxes;

namespace {

// The key path the tests pass to every registry helper. The write-failure message quotes it
// exactly as given, leading and trailing backslashes included.
const char kChave[] = "\\Software\\Quorvane\\Daxmon\\";

// The folder of the running test executable. The local quorfi32.ini and the program log both live
// here.
std::string ProgramFolder() { return PastaDe(Application->ExeName()); }
std::string LocalIni() { return ProgramFolder() + "\\quorfi32.ini"; }

// Splits on CRLF only. A last piece with no CRLF gets "<sem fim de linha>" added, so a torn final
// line fails a comparison instead of passing. Example: "a\r\nb" gives {"a", "b<sem fim de
// linha>"}, while "a\r\n" gives {"a"}.
std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> linhas;
    size_t inicio = 0;
    for (size_t fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    if (inicio < texto.size()) linhas.push_back(texto.substr(inicio) + "<sem fim de linha>");
    return linhas;
}

// A bare form from the test resources holding one rich edit, so ProcuraTexto runs on a real
// control outside the main window.
class TFormTeste : public TForm {
public:
    TFormTeste() : TForm(IDD_TESTE_TEXTO) {}
    TRichEdit Rich{this, IDC_TESTE_RICH};
};

// Removes the registry key, the local ini and the program log, and clears the local-ini notice. It
// runs both before and after each test, so no test sees what another left behind.
void Limpa() {
    daxmontest::ApagaChaveDaxmon();
    ::DeleteFileA(LocalIni().c_str());
    ::DeleteFileA(ArquivoLogDoPrograma(Application->ExeName()).c_str());
    DefineAvisoIniLocal(nullptr);
}

}  // namespace

void DaxmonSettings::SetUp() {
    // Comes before Limpa because the log and ini paths are built from Application->ExeName().
    daxmontest::IniciaAplicacao();
    Limpa();
}

void DaxmonSettings::TearDown() { Limpa(); }

// Each typed writer followed by its reader. The -1 shows the integer is stored and read back
// signed.
TEST_F(DaxmonSettings, RegistryValuesRoundTripWithTheirTypes) {
    EXPECT_TRUE(GravaRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", true));
    EXPECT_TRUE(GravaRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 10));
    EXPECT_TRUE(GravaRegistroString(HKEY_LOCAL_MACHINE, kChave, "RazaoSocial", "Padaria São João Ltda"));
    EXPECT_TRUE(GravaRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "Numero", -1));

    EXPECT_TRUE(LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false));
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 1), 10);
    EXPECT_EQ(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, "RazaoSocial", ""), "Padaria São João Ltda");
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "Numero", 0), -1);

    // Stored as the other programs and the administrator see them.
    const DWORD um = 1, dez = 10;
    EXPECT_EQ(LeValorBruto("GerarLog").tipo, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(LeValorBruto("GerarLog").dados, std::string(reinterpret_cast<const char*>(&um), 4));
    EXPECT_EQ(LeValorBruto("ModeloImpressora").dados, std::string(reinterpret_cast<const char*>(&dez), 4));
    EXPECT_EQ(LeValorBruto("RazaoSocial").tipo, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(LeValorBruto("RazaoSocial").dados, std::string("Padaria S\xE3o Jo\xE3o Ltda", 21) + '\0');

    EXPECT_TRUE(GravaRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false));
    EXPECT_FALSE(LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", true));
}

TEST_F(DaxmonSettings, RegistryReadersGiveTheDefaultForWhatIsNotThere) {
    // Missing values, and a missing key.
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 1), 1);
    EXPECT_FALSE(LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false));
    EXPECT_TRUE(LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", true));
    EXPECT_EQ(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, "Contato", "ninguém"), "ninguém");
    // An empty text, and values of another type.
    GravaValorBruto("Contato", REG_SZ, "", 1);
    GravaValorBruto("GerarLog", REG_SZ, "1", 2);
    GravaValorBruto("ModeloImpressora", REG_SZ, "7", 2);
    const DWORD cinco = 5;
    GravaValorBruto("Municipio", REG_DWORD, &cinco, sizeof(cinco));
    GravaValorBruto("Numero", REG_BINARY, "\x07\x00\x00\x00", 4);
    EXPECT_EQ(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, "Contato", "padrão"), "padrão");
    EXPECT_FALSE(LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false));
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 1), 1);
    EXPECT_EQ(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, "Municipio", "padrão"), "padrão");
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "Numero", 2), 2);
}

TEST_F(DaxmonSettings, RegistryWriteWithoutRightsIsReportedOnceAndWorkGoesOn) {
    // The key may be read but not written, as HKEY_LOCAL_MACHINE is for a plain user.
    ASSERT_TRUE(GravaRegistroString(HKEY_LOCAL_MACHINE, kChave, "Contato", "Maria"));
    // The SDDL grants everyone read access to the key and nothing else, so reads still succeed and
    // writes fail.
    ASSERT_TRUE(daxmontest::DefineDireitosChaveDaxmon("D:(A;;KR;;;WD)"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // Two failed writes, but the expectation at 663 allows only one box. The message names only
    // the first value that failed, "GerarLog".
    EXPECT_FALSE(GravaRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false));
    EXPECT_FALSE(GravaRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 4));
    EXPECT_EQ(LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 1), 1);
    EXPECT_EQ(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, "Contato", ""), "Maria");
    ASSERT_EQ(boxes.Count(), 1u) << "reported once";
    EXPECT_EQ(boxes.Last().text,
              "Não foi possível gravar \"GerarLog\" no registro do Windows (\\Software\\Quorvane\\Daxmon\\). As "
              "configurações não serão mantidas.");
    EXPECT_EQ(boxes.Last().caption, "Erro");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(DaxmonSettings, IniValuesRoundTripAndWriteFailuresAreReportedOnce) {
    TempFolder pasta("daxmon-ini");
    const std::string ini = pasta.File("quorfi32.ini");
    // Keys land in the order they were written, each on its own CRLF line under one section
    // header.
    EXPECT_TRUE(GravaIni(ini, "Sistema", "Porta", "COM3"));
    EXPECT_TRUE(GravaIni(ini, "Sistema", "ControlePorta", "1"));
    EXPECT_TRUE(GravaIni(ini, "Sistema", "ProtocoloUnico", "0"));
    EXPECT_EQ(ReadFileText(ini), "[Sistema]\r\nPorta=COM3\r\nControlePorta=1\r\nProtocoloUnico=0\r\n");
    EXPECT_EQ(LeIniTexto(ini, "Sistema", "Porta", "COM1"), "COM3");
    EXPECT_EQ(LeIniTexto(ini, "Sistema", "Path", "c:"), "c:");
    EXPECT_EQ(LeIniInteiro(ini, "Sistema", "ControlePorta", -1), 1);
    EXPECT_EQ(LeIniInteiro(ini, "Sistema", "Ausente", -1), -1);
    // A value that is not a number yields the default, just like a missing one.
    EXPECT_EQ(LeIniInteiro(ini, "Sistema", "Porta", -1), -1) << "not a number";

    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The folder does not exist, so both writes fail. Only the first failure, the one for "Porta",
    // is reported, and the ini that exists stays as it was.
    const std::string semPasta = pasta.File("nao\\existe\\quorfi32.ini");
    EXPECT_FALSE(GravaIni(semPasta, "Sistema", "Porta", "COM4"));
    EXPECT_FALSE(GravaIni(semPasta, "Sistema", "ProtocoloUnico", "1"));
    ASSERT_EQ(boxes.Count(), 1u) << "reported once";
    EXPECT_EQ(boxes.Last().text, "Não foi possível gravar \"Porta\" em \"" + semPasta +
                                     "\". As configurações não serão mantidas.");
    EXPECT_EQ(LeIniTexto(ini, "Sistema", "Porta", "COM1"), "COM3");
}

TEST_F(DaxmonSettings, IniInTheProgramFolderIsUsedAndTheDllToldAtEveryCall) {
    int avisos = 0;
    DefineAvisoIniLocal([&] { ++avisos; });
    // With no local ini, the path points to the system folder and the notice is not called.
    EXPECT_EQ(CaminhoArquivoIni(), DiretorioSistema() + "\\quorfi32.ini");
    EXPECT_EQ(avisos, 0);

    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=USB\r\n"));
    // With a local ini, the notice fires on every call, not just the first: two calls give two
    // notices.
    EXPECT_EQ(CaminhoArquivoIni(), LocalIni());
    EXPECT_EQ(CaminhoArquivoIni(), LocalIni());
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(LeIniTexto(CaminhoArquivoIni(), "Sistema", "Porta", "COM1"), "USB");
}

TEST_F(DaxmonSettings, ResultFolderLosesOneTrailingBackslashAndDefaultsToDriveC) {
    // Exactly one trailing backslash is dropped. "Z:\dados\\" with two backslashes keeps one of
    // them, and a missing Path key gives "c:".
    const std::pair<const char*, const char*> casos[] = {
        {"[Sistema]\r\nPath=Z:\\dados\\\r\n", "Z:\\dados"},
        {"[Sistema]\r\nPath=Z:\\dados\r\n", "Z:\\dados"},
        {"[Sistema]\r\nPath=Z:\\dados\\\\\r\n", "Z:\\dados\\"},
        {"[Sistema]\r\nPorta=COM1\r\n", "c:"},
    };
    for (const auto& [conteudo, pasta] : casos) {
        SCOPED_TRACE(conteudo);
        ASSERT_TRUE(WriteFileText(LocalIni(), conteudo));
        EXPECT_EQ(TFormPrincipal::LePathRetorno(), pasta);
        // Appending the file name to the result gives a single separator between folder and name.
        EXPECT_EQ(TFormPrincipal::LePathRetorno() + "\\retorno.txt", std::string(pasta) + "\\retorno.txt");
    }
}

// Two threads write 300 lines each. The file must then hold 601 lines: the earlier line first, and
// every written line whole. The lines are compared as a set because the threads may interleave in
// any order.
TEST_F(DaxmonSettings, LogLinesFromTwoThreadsArriveWholeAndAfterWhatWasThere) {
    const std::string log = ArquivoLogDoPrograma(Application->ExeName());
    EXPECT_EQ(log.substr(log.size() - 4), ".LOG");
    EXPECT_EQ(PastaDe(log), ProgramFolder());
    ASSERT_TRUE(WriteFileText(log, "anterior\r\n"));
    const int porThread = 300;
    auto escreve = [&](char nome) {
        for (int i = 0; i < porThread; ++i) GravaLog(std::string(1, nome) + "-" + std::to_string(i) + " pacote lido");
    };
    std::thread primeira(escreve, 'A'), segunda(escreve, 'B');
    primeira.join();
    segunda.join();
    const std::vector<std::string> linhas = Linhas(ReadFileText(log));
    ASSERT_EQ(linhas.size(), 1u + 2 * porThread);
    EXPECT_EQ(linhas[0], "anterior");
    std::set<std::string> esperadas;
    for (char nome : {'A', 'B'})
        for (int i = 0; i < porThread; ++i) esperadas.insert(std::string(1, nome) + "-" + std::to_string(i) + " pacote lido");
    EXPECT_EQ(std::set<std::string>(linhas.begin() + 1, linhas.end()), esperadas);
}

TEST_F(DaxmonSettings, LogFailureOnAnotherThreadIsShownOnTheInterfaceThread) {
    const std::string log = ArquivoLogDoPrograma(Application->ExeName());
    // Another program holds the log: nothing can be appended.
    HANDLE tomado = ::CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(tomado, INVALID_HANDLE_VALUE);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    std::thread leitura([] {
        for (int i = 0; i < 3; ++i) GravaLog("pacote " + std::to_string(i));
    });
    leitura.join();
    // The failures happen on the worker thread, but the box must not appear there. PumpUntil runs
    // the interface thread's messages until the box shows.
    EXPECT_EQ(boxes.Count(), 0u) << "the reading thread shows nothing itself";
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
    // Running the queue once more must not add a second box for the other two failures.
    Application->ProcessMessages();
    EXPECT_EQ(boxes.Count(), 1u) << "one box for failures while it is up";
    EXPECT_EQ(boxes.Last().text, "ERRO AO GERAR O ARQUIVO DE LOG");
    EXPECT_EQ(boxes.Last().caption, daxmontest::kTitulo);
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes.Last().threadId, ::GetCurrentThreadId());
    // Once it was answered, a later failure is told again; on this thread at once.
    GravaLog("outro pacote");
    EXPECT_EQ(boxes.Count(), 2u);
    ::CloseHandle(tomado);
    GravaLog("de volta");
    // The exclusive open used CREATE_ALWAYS, which emptied the file, so only the line written
    // after CloseHandle is there.
    EXPECT_EQ(ReadFileText(log), "de volta\r\n");
}

TEST_F(DaxmonSettings, FindDownAndUpInATextWindow) {
    struct Caso {
        const char* texto;
        int inicio, tamanho;  // selection before
        const char* alvo;
        bool paraBaixo, caixa;
        int achado;  // selection start after, -1 not found (selection kept)
    };
    const Caso casos[] = {
        {"abab", 2, 2, "ab", false, true, 0},              // a match that ends at the selection counts
        {"abab", 3, 0, "ab", false, true, 0},
        {"abab", 4, 0, "ab", false, true, 2},
        {"abab", 1, 0, "ab", false, true, -1},
        {"xAbx", 4, 0, "ab", false, false, 1},
        {"xAbx", 4, 0, "ab", false, true, -1},
        {"Redução", 7, 0, "REDUÇÃO", false, false, -1},   // only a to z are folded
        {"Redução", 7, 0, "REDUçãO", false, false, 0},
        {"abab abab", 7, 0, "ab", true, true, 0},         // nothing selected: from the start, not the caret
        {"abab abab", 0, 2, "ab", true, true, 2},
        {"abab abab", 5, 4, "ab", true, true, -1},
        {"ABab", 0, 0, "ab", true, true, 2},
        {"ABab", 0, 0, "ab", true, false, 0},
        {"abab", 0, 0, "", true, false, -1},
        {"abab", 4, 0, "", false, false, -1},
        {"linha1\r\nlinha2 alvo", 0, 0, "alvo", true, true, 14},  // a line end counts one position
        {"linha1\r\nlinha2 alvo", 18, 0, "alvo", false, true, 14},
    };
    TFormTeste* janela = nullptr;
    Application->CreateForm(janela);
    janela->Show();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.texto) + " / " + caso.alvo + (caso.paraBaixo ? " baixo" : " cima"));
        janela->Rich.SetText(caso.texto);
        janela->Rich.SetSelection(caso.inicio, caso.tamanho);
        ::SetFocus(nullptr);
        const bool achou = ProcuraTexto(janela->Rich, caso.alvo, caso.paraBaixo, caso.caixa);
        EXPECT_EQ(achou, caso.achado >= 0);
        if (caso.achado >= 0) {
            EXPECT_EQ(janela->Rich.SelStart(), caso.achado);
            EXPECT_EQ(janela->Rich.SelLength(), static_cast<int>(std::string(caso.alvo).size()));
            EXPECT_EQ(::GetFocus(), janela->Rich.Handle());
        } else {
            EXPECT_EQ(janela->Rich.SelStart(), caso.inicio);
            EXPECT_EQ(janela->Rich.SelLength(), caso.tamanho);
        }
    }
    Application->Free(janela);
}

TEST_F(DaxmonSettings, SystemFolderHelpers) {
    const std::string sistema = DiretorioSistema();
    ASSERT_FALSE(sistema.empty());
    // The system folder comes without a trailing backslash, must exist as a directory, and
    // DiretorioSistemaComBarra adds exactly one backslash.
    EXPECT_NE(sistema.back(), '\\');
    const DWORD atributos = ::GetFileAttributesA(sistema.c_str());
    EXPECT_TRUE(atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(DiretorioSistemaComBarra(), sistema + "\\");
    EXPECT_EQ(DiretorioSistemaPorVersao(), sistema + "\\") << "an NT system from version 6 on, x64";
}
