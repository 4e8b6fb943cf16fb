// Daxmon's start-up and main window against the real registry, the real
// "quorfi32.ini" and the simulated printer DLL: the serial ports the system
// lists, the stored port and model, the menu each model shows, the choices
// made from the menu, the windows made at start, the first download of a
// fresh installation, and the program itself started as a user starts it.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <ProgramDriver.h>
#include <TestFiles.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Caminhos.h"
#include "CasosModelo.h"
#include "ConvencaoDLL.h"
#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "Programa.h"
#include "Quorfi32.h"
#include "ScriptedUi.h"
#include "UnitAbout.h"
#include "UnitCAT52.h"
#include "UnitDecodificaBMP.h"
#include "UnitDownloadMFD.h"
#include "UnitFunctionsUtils.h"
#include "UnitGeraRelatorio.h"
#include "UnitGeraXmlCfe.h"
#include "UnitGerarSintegra.h"
#include "UnitLeituraMemoriaFiscal.h"
#include "UnitLeituraScanner.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitRegistrosE.h"
#include "UnitRelatorioMF.h"
#include "UnitSped.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"

using daxmontest::Barra;
using daxmontest::Clica;
using daxmontest::GravaValorBruto;
using daxmontest::LeValorBruto;
using daxmontest::Posicao;
using daxmontest::Submenu;
using formstest::MenuText;
using formstest::MenuTexts;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kChavePortas[] = "hardware\\devicemap\\serialcomm";
const char kPrincipal[] = "Quorvane - Daxmon2";

using Textos = std::vector<std::string>;
using Portas = std::vector<std::pair<std::string, std::string>>;  // value name, port

std::string LocalIni() { return PastaPrograma() + "\\quorfi32.ini"; }
std::string SistemaIni() { return DiretorioSistema() + "\\quorfi32.ini"; }
std::string Ini(const std::string& arquivo, const char* chave) {
    return LeIniTexto(arquivo, "Sistema", chave, "<ausente>");
}

// ---- the serial ports the system lists

bool LePortas(Portas& portas) {
    HKEY chave = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, KEY_QUERY_VALUE, &chave) != ERROR_SUCCESS) return false;
    char nome[256], dado[256];
    for (DWORD i = 0;; ++i) {
        DWORD tamanhoNome = sizeof(nome), tamanhoDado = sizeof(dado) - 1, tipo = 0;
        if (::RegEnumValueA(chave, i, nome, &tamanhoNome, nullptr, &tipo, reinterpret_cast<BYTE*>(dado),
                            &tamanhoDado) != ERROR_SUCCESS)
            break;
        dado[tamanhoDado] = '\0';
        portas.emplace_back(nome, dado);
    }
    ::RegCloseKey(chave);
    return true;
}

void ApagaPortas() { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kChavePortas); }

// The key holds exactly these ports (a key of the hardware map lives only while the system runs).
void DefinePortas(const Portas& portas) {
    ApagaPortas();
    HKEY chave = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, nullptr, REG_OPTION_VOLATILE, KEY_SET_VALUE,
                                nullptr, &chave, nullptr),
              ERROR_SUCCESS);
    for (const auto& [nome, porta] : portas)
        ::RegSetValueExA(chave, nome.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(porta.c_str()),
                         static_cast<DWORD>(porta.size() + 1));
    ::RegCloseKey(chave);
}

Portas PortasCom(const Textos& nomes) {
    Portas portas;
    for (size_t i = 0; i < nomes.size(); ++i) portas.emplace_back("\\Device\\Serial" + std::to_string(i), nomes[i]);
    return portas;
}

// ---- the main window's menu, as the user sees it

HMENU MenuPortas() { return Submenu({"&Comunicação", "&Porta Impressora"}); }
HMENU MenuModelos() { return Submenu({"&Comunicação", "&Modelo Impressora"}); }

bool Mostrado(const Textos& menu, const std::string& item) { return Posicao(Submenu(menu), item) >= 0; }

// The texts of the checked items of a submenu.
Textos Marcados(HMENU menu) {
    Textos marcados;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
            marcados.push_back(MenuText(menu, i));
    return marcados;
}

// ---- the models (CasosModelo.h): the menu items each one shows

struct ItemDoModelo {
    Textos menu;
    const char* item;
    bool CasoModelo::*mostrado;
};

const ItemDoModelo kItensDoModelo[] = {
    {{"&Arquivo"}, "S&ped Fiscal ECF", &CasoModelo::sped},
    {{"&Arquivo"}, "CAT-&52", &CasoModelo::cat52},
    {{"&Arquivo"}, "&Gerar XMLs de CF-e", &CasoModelo::xmlCfe},
    {{"&Arquivo"}, "&Valida Assinatura do Arquivo MFD/TDM/CFe", &CasoModelo::validaAssinatura},
    {{"&Arquivo"}, "Valida Registro EAD", &CasoModelo::validaEAD},
    {{"&Arquivo"}, "&Decodificar BMP", &CasoModelo::decodificarBMP},
    {{"&Comunicação"}, "Lei&tura via Scanner", &CasoModelo::leituraScanner},
    {{"&Comunicação"}, "&Impressão da fita detalhe", &CasoModelo::impressaoFitaDetalhe},
};

const Textos kModelosNoMenu = {"QR-510 TF",    "QR-520 TF", "QR-540 TF", "QR-560 TF", "QR-570 TF",
                               "QR-570 TF II", "QR-530 TF", "QR-550 TF", "ZK-90R",    "ZK-90N"};

// The menu shows each item that follows the model as the case says.
void ConfereMenuDoModelo(const CasoModelo& caso) {
    for (const ItemDoModelo& item : kItensDoModelo)
        EXPECT_EQ(Mostrado(item.menu, item.item), caso.*item.mostrado) << caso.titulo << ": " << item.item;
}

void GravaModelo(int tag) {
    const DWORD valor = static_cast<DWORD>(tag);
    GravaValorBruto("ModeloImpressora", REG_DWORD, &valor, sizeof(valor));
}

// The number the registry holds for "ModeloImpressora"; "<ausente>" when missing.
std::string ModeloGravado() {
    const daxmontest::ValorBruto valor = LeValorBruto("ModeloImpressora");
    if (valor.tipo != REG_DWORD || valor.dados.size() != sizeof(DWORD)) return "<ausente>";
    DWORD numero = 0;
    std::copy(valor.dados.begin(), valor.dados.end(), reinterpret_cast<char*>(&numero));
    return std::to_string(static_cast<int>(numero));
}

// What the printer answers through QUORFI32.DLL with the settings it last read.
int RespostaDaImpressora() {
    std::string coo;
    return ChamaDLL(Quorvane_FI_NumeroCupom, Saida(coo, kQuorfiCooChars));
}

size_t Recargas(const quorsim::SimFolder& sim) { return sim.CallsTo("Quorvane_FI_ReloadINIFile").size(); }

// The system folder's "quorfi32.ini" put aside for a test, and put back after it.
class IniDoSistemaGuardado {
public:
    IniDoSistemaGuardado()
        : havia_(::GetFileAttributesA(SistemaIni().c_str()) != INVALID_FILE_ATTRIBUTES),
          original_(havia_ ? ReadFileText(SistemaIni()) : std::string()) {
        ::DeleteFileA(SistemaIni().c_str());
    }
    ~IniDoSistemaGuardado() {
        if (havia_)
            WriteFileText(SistemaIni(), original_);
        else
            ::DeleteFileA(SistemaIni().c_str());
    }
    IniDoSistemaGuardado(const IniDoSistemaGuardado&) = delete;
    IniDoSistemaGuardado& operator=(const IniDoSistemaGuardado&) = delete;

private:
    bool havia_;
    std::string original_;
};

class DaxmonStartup : public testing::Test {
protected:
    void SetUp() override {
        daxmontest::IniciaAplicacao();
        temPortas_ = LePortas(portasDoSistema_);
        daxmontest::ApagaChaveDaxmon();
        ::DeleteFileA(LocalIni().c_str());
        DefineAvisoIniQuorfi32();
    }

    void TearDown() override {
        // The windows made at start go in the reverse order, the main window last.
        const std::vector<TForm*> feitos = {
            FormValidaEAD,      FormValidaAssinatura, FormGeraXmlCfe,  FormSped,
            FormCAT52,          FormDecodificarBMP,   FormRegistroE,   FormAbout,
            FormLeituraScanner, FormGerarSintegra,    FormRelatorioMF, FormLeituraMemoriaFiscal,
            FormDownloadMFD,    FormRelatorio,        FormPrincipal};
        for (TForm* form : feitos)
            if (form) Application->Free(form);
        FormValidaEAD = nullptr, FormValidaAssinatura = nullptr, FormGeraXmlCfe = nullptr, FormSped = nullptr;
        FormCAT52 = nullptr, FormDecodificarBMP = nullptr, FormRegistroE = nullptr, FormAbout = nullptr;
        FormLeituraScanner = nullptr, FormGerarSintegra = nullptr, FormRelatorioMF = nullptr;
        FormLeituraMemoriaFiscal = nullptr, FormDownloadMFD = nullptr, FormRelatorio = nullptr;
        FormPrincipal = nullptr;
        if (temPortas_)
            DefinePortas(portasDoSistema_);
        else
            ApagaPortas();
        daxmontest::ApagaChaveDaxmon();
        ::DeleteFileA(LocalIni().c_str());
        DefineAvisoIniLocal(nullptr);
        LogAtivo = false;
        PortaSelecionada.clear();
        DLLQuorMFD->FFamilia = 0;
        DLLQuorMFD->FNomeAcaoModelo.clear();
    }

    // The main window made as start-up makes it.
    TFormPrincipal& Principal() {
        Application->CreateForm(FormPrincipal);
        return *FormPrincipal;
    }
    void FechaPrincipal() {
        Application->Free(FormPrincipal);
        FormPrincipal = nullptr;
    }

    daxmontest::ImpressoraSimulada impressora_{"inicio-sim"};
    const quorsim::SimFolder& sim_ = impressora_.Sim();
    // Any message box a test does not expect fails it.
    ScriptedMessageBoxes caixas_;

private:
    bool temPortas_ = false;
    Portas portasDoSistema_;
};

}  // namespace

TEST_F(DaxmonStartup, TheMainWindowHoldsTheWholeMenuInItsDesignedState) {
    GravaModelo(0);
    TFormPrincipal& principal = Principal();
    EXPECT_EQ(principal.Caption(), kPrincipal);
    EXPECT_NE(principal.ClientHandle(), nullptr) << "an MDI parent";
    EXPECT_EQ(MenuTexts(Barra()), (Textos{"&Arquivo", "&Editar", "&Comunicação", "&Window", "A&juda"}));
    EXPECT_EQ(MenuTexts(Submenu({"&Arquivo"})),
              (Textos{"&Salvar Como...", "Ar&quivos Recentes", "", "Re&latório da Memória Fiscal",
                      "R&elatório da Memória Fita-Detalhe", "S&integra", "CAT-&52", "A&to Cotepe 17/04 (Tipo E)",
                      "S&ped Fiscal ECF", "&Gerar XMLs de CF-e", "&Valida Assinatura do Arquivo MFD/TDM/CFe",
                      "Valida Registro EAD", "&Decodificar BMP", "", "&Configurar Impressora", "I&mprimir..\tCtrl+P",
                      "", "Sai&r"}));
    EXPECT_EQ(MenuTexts(Submenu({"&Editar"})), (Textos{"&Copiar\tCtrl+C", "&Selecionar tudo..\tCtrl+T", "",
                                                       "&Procurar\tCtrl+F", "P&rocurar próximo..\tF3"}));
    EXPECT_EQ(
        MenuTexts(Submenu({"&Comunicação"})),
        (Textos{"&Porta Impressora", "", "&Modelo Impressora", "&Download", "Lei&tura via Scanner",
                "&Leitura X pela Serial", "&Impressão da fita detalhe", "L&eitura da Memória Fiscal pela Serial"}));
    EXPECT_EQ(MenuTexts(MenuModelos()), kModelosNoMenu);
    EXPECT_EQ(MenuTexts(Submenu({"&Comunicação", "&Download"})),
              (Textos{"&Memória Fiscal", "M&emória de Fita-Detalhe", "&Software Básico"}));
    EXPECT_EQ(MenuTexts(Submenu({"&Window"})), (Textos{"&Cascata", "&Horizontal", "&Vertical", "&Minimizar Todas"}));
    EXPECT_EQ(MenuTexts(Submenu({"A&juda"})), (Textos{"&Tópicos da ajuda\tF1", "", "&Sobre"}));
    // No model stored in range: "QR-510 TF" checked as designed, no family, every item shown.
    EXPECT_EQ(Marcados(MenuModelos()), Textos{"QR-510 TF"});
    EXPECT_EQ(DLLQuorMFD->FFamilia, 0);
    EXPECT_EQ(DLLQuorMFD->FNomeAcaoModelo, "");
    for (const ItemDoModelo& item : kItensDoModelo) EXPECT_TRUE(Mostrado(item.menu, item.item)) << item.item;
    EXPECT_EQ(principal.SaveDialogArquivos.DefaultExt, "*.mfd");
    EXPECT_EQ(principal.SaveDialogArquivos.Filter, "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*");
}

TEST_F(DaxmonStartup, StartUpReadsTheLogSwitchAsStoredAndMovesToTheProgramFolder) {
    TempFolder outra("inicio-outra-pasta");
    for (const bool gerarLog : {true, false}) {
        SCOPED_TRACE(gerarLog);
        const DWORD valor = gerarLog;
        GravaValorBruto("GerarLog", REG_DWORD, &valor, sizeof(valor));
        ASSERT_TRUE(::SetCurrentDirectoryA(outra.Path().c_str()));
        Principal();
        EXPECT_EQ(LogAtivo, gerarLog);
        EXPECT_EQ(LeValorBruto("GerarLog").dados, std::string(reinterpret_cast<const char*>(&valor), 4))
            << "start-up leaves the switch as the administrator set it";
        char pasta[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, pasta);
        EXPECT_EQ(PastaSemBarraFinal(pasta), PastaPrograma());
        FechaPrincipal();
    }
    daxmontest::ApagaChaveDaxmon();
    Principal();
    EXPECT_FALSE(LogAtivo) << "no value: no log";
    EXPECT_EQ(LeValorBruto("GerarLog").tipo, static_cast<DWORD>(REG_NONE));
}

TEST_F(DaxmonStartup, PortItemsComeFromTheSystemsSerialPortsInTheirOrder) {
    DefinePortas(PortasCom({"COM2", "COM10", "com1"}));
    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=COM10\r\nControlePorta=1\r\n"));
    Principal();
    EXPECT_EQ(MenuTexts(MenuPortas()), (Textos{"&USB", "", "com1", "COM10", "COM2"}));
    EXPECT_TRUE(::GetMenuState(MenuPortas(), 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM10"});
    EXPECT_EQ(PortaSelecionada, "COM10");
    FechaPrincipal();

    ApagaPortas();
    Principal();
    EXPECT_EQ(MenuTexts(MenuPortas()), (Textos{"&USB", ""})) << "no key: no serial port";
    EXPECT_TRUE(Marcados(MenuPortas()).empty());
}

TEST_F(DaxmonStartup, TheStoredPortIsCheckedAndUsbOnlyInCapitals) {
    DefinePortas(PortasCom({"COM2", "COM1"}));
    const struct {
        const char* ini;
        const char* porta;
        Textos marcados;
    } casos[] = {
        {"Porta=USB\r\n", "USB", {"&USB"}}, {"Porta=usb\r\n", "usb", {}},   {"Porta=COM2\r\n", "COM2", {"COM2"}},
        {"Porta=com2\r\n", "com2", {}},     {"Porta=COM7\r\n", "COM7", {}}, {"", "COM1", {"COM1"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.porta);
        ASSERT_TRUE(WriteFileText(LocalIni(), std::string("[Sistema]\r\nControlePorta=1\r\n") + caso.ini));
        Principal();
        EXPECT_EQ(PortaSelecionada, caso.porta);
        EXPECT_EQ(Marcados(MenuPortas()), caso.marcados);
        FechaPrincipal();
    }
    // "usb" stays the selected port until a port is chosen.
    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nControlePorta=1\r\nPorta=usb\r\n"));
    Principal();
    Clica(MenuPortas(), "COM1");
    EXPECT_EQ(PortaSelecionada, "COM1");
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM1"});
    EXPECT_EQ(Ini(LocalIni(), "Porta"), "COM1");
}

TEST_F(DaxmonStartup, ChoosingAPortWritesItAndHasTheDllReadTheSettingsAgain) {
    DefinePortas(PortasCom({"COM1", "COM2"}));
    sim_.Set("printer", "port", "COM2");
    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\n"));
    Principal();
    EXPECT_EQ(RespostaDaImpressora(), kQuorfiErrCommunication) << "no printer on COM1";

    sim_.ClearJournal();
    Clica(MenuPortas(), "COM2");
    EXPECT_EQ(Ini(LocalIni(), "Porta"), "COM2");
    ASSERT_FALSE(sim_.Journal().empty());
    EXPECT_EQ(sim_.Journal().back().name, "Quorvane_FI_ReloadINIFile") << "the DLL reads the file after the write";
    EXPECT_EQ(PortaSelecionada, "COM2");
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM2"});
    EXPECT_EQ(RespostaDaImpressora(), kQuorfiOk) << "the DLL talks to the printer on the port chosen";

    Clica(MenuPortas(), "&USB");
    EXPECT_EQ(Ini(LocalIni(), "Porta"), "USB");
    EXPECT_EQ(PortaSelecionada, "USB");
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"&USB"});
    EXPECT_EQ(RespostaDaImpressora(), kQuorfiErrCommunication);

    Clica(MenuPortas(), "COM1");
    EXPECT_EQ(Ini(LocalIni(), "Porta"), "COM1");
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM1"});
}

TEST_F(DaxmonStartup, ControlePortaIsSetTo1AtStartOnlyWhenItIsNot) {
    // The system folder's copy is in use: the DLL reads it again only when told after a write.
    const IniDoSistemaGuardado guardado;
    GravaModelo(0);  // no model: its own write stays out of the count
    const std::pair<const char*, bool> casos[] = {
        {"ControlePorta=1\r\n", false}, {"ControlePorta=0\r\n", true},   {"ControlePorta=-1\r\n", true},
        {"ControlePorta=2\r\n", true},  {"ControlePorta=abc\r\n", true}, {"", true},
    };
    for (const auto& [valor, grava] : casos) {
        SCOPED_TRACE(valor);
        const std::string texto = std::string("[Sistema]\r\nPorta=COM1\r\n") + valor;
        ASSERT_TRUE(WriteFileText(SistemaIni(), texto));
        sim_.ClearJournal();
        Principal();
        EXPECT_EQ(Recargas(sim_), grava ? 1u : 0u);
        if (grava)
            EXPECT_EQ(Ini(SistemaIni(), "ControlePorta"), "1");
        else
            EXPECT_EQ(ReadFileText(SistemaIni()), texto) << "nothing written";
        FechaPrincipal();
    }
}

// A fresh installation: no settings file beside the program nor in the
// system folder. Start-up writes one without a port and shows COM1 ticked;
// the first download goes through the printer on COM1.
TEST_F(DaxmonStartup, OnAFreshInstallationTheFirstDownloadGoesThroughThePortShown) {
    const IniDoSistemaGuardado guardado;
    DefinePortas(PortasCom({"COM1", "COM2"}));
    CriaFormulariosFixos();
    FormPrincipal->Show();
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM1"});
    EXPECT_EQ(Ini(SistemaIni(), "Porta"), "<ausente>") << "shown, not stored";
    EXPECT_EQ(Ini(SistemaIni(), "ControlePorta"), "1");

    TempFolder pasta("inicio-download");
    const std::string alvo = pasta.File("primeira.mfd");
    winui::test::ScriptedFileDialogs arquivos;
    arquivos.Choose(alvo);
    caixas_.Answer(IDOK);
    UiScript roteiro;
    roteiro.OnWindow("Daxmon - Download Memória Fita Detalhe",
                     [](DialogHandle& janela) { janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD); });
    Clica(Submenu({"&Comunicação", "&Download"}), "M&emória de Fita-Detalhe");
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Download da Memória Fita Detalhe Concluído com Sucesso!");
    std::string modelo, serie;
    EXPECT_EQ(ChamaDLL(Quorvane_FI_ModeloNumeroSerieArquivoDownload, alvo, Saida(modelo, kQuorfiFileModelChars),
                       Saida(serie, kQuorfiFileSerialChars)),
              kQuorfiOk)
        << "the printer's image in the chosen file";
}

TEST_F(DaxmonStartup, TheStoredModelChoosesFamilyMenuAndProtocol) {
    const int familiaCarregada = DLLQuorMFD->FamiliaCarregada();
    for (const CasoModelo& caso : kCasosModelo) {
        SCOPED_TRACE(caso.titulo);
        GravaModelo(caso.tag);
        ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nControlePorta=1\r\nProtocoloUnico=X\r\n"));
        Principal();
        EXPECT_EQ(Marcados(MenuModelos()), Textos{caso.titulo});
        EXPECT_EQ(DLLQuorMFD->FFamilia, caso.familia);
        EXPECT_EQ(DLLQuorMFD->FNomeAcaoModelo, caso.acao);
        ConfereMenuDoModelo(caso);
        EXPECT_EQ(Ini(LocalIni(), "ProtocoloUnico"), caso.protocolo);
        EXPECT_EQ(ModeloGravado(), std::to_string(caso.tag));
        FechaPrincipal();
        DLLQuorMFD->FFamilia = 0;
        DLLQuorMFD->FNomeAcaoModelo.clear();
    }
    EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), familiaCarregada) << "a model loads no DLL by itself";

    // Out of range: no model; the menu keeps its designed state and the INI its protocol.
    for (const int tag : {0, 11, -1}) {
        SCOPED_TRACE(tag);
        GravaModelo(tag);
        ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nControlePorta=1\r\nProtocoloUnico=X\r\n"));
        Principal();
        EXPECT_EQ(Marcados(MenuModelos()), Textos{"QR-510 TF"});
        EXPECT_EQ(DLLQuorMFD->FFamilia, 0);
        EXPECT_EQ(DLLQuorMFD->FNomeAcaoModelo, "");
        for (const ItemDoModelo& item : kItensDoModelo) EXPECT_TRUE(Mostrado(item.menu, item.item)) << item.item;
        EXPECT_EQ(Ini(LocalIni(), "ProtocoloUnico"), "X");
        EXPECT_EQ(ModeloGravado(), std::to_string(tag));
        FechaPrincipal();
    }

    // Nothing stored: the first model.
    daxmontest::ApagaChaveDaxmon();
    Principal();
    EXPECT_EQ(Marcados(MenuModelos()), Textos{"QR-510 TF"});
    EXPECT_EQ(DLLQuorMFD->FFamilia, 1);
    EXPECT_EQ(ModeloGravado(), "1");
}

TEST_F(DaxmonStartup, ChoosingAModelRepeatsEveryStepAndTheDllSpeaksItsProtocol) {
    sim_.Set("state", "model", "QR570FIII");  // a printer of family 3
    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\n"));
    GravaModelo(1);
    Principal();
    EXPECT_EQ(RespostaDaImpressora(), kQuorfiErrNoAnswer) << "the protocol of family 1";
    const int familiaCarregada = DLLQuorMFD->FamiliaCarregada();

    for (const int indice : {9, 4, 3}) {  // QR-570 TF II, QR-570 TF, QR-540 TF
        const CasoModelo& caso = kCasosModelo[indice];
        SCOPED_TRACE(caso.titulo);
        sim_.ClearJournal();
        Clica(MenuModelos(), caso.titulo);
        EXPECT_EQ(Marcados(MenuModelos()), Textos{caso.titulo});
        EXPECT_EQ(DLLQuorMFD->FFamilia, caso.familia);
        EXPECT_EQ(DLLQuorMFD->FNomeAcaoModelo, caso.acao);
        ConfereMenuDoModelo(caso);
        EXPECT_EQ(Ini(LocalIni(), "ProtocoloUnico"), caso.protocolo);
        EXPECT_GE(Recargas(sim_), 1u);
        EXPECT_EQ(ModeloGravado(), std::to_string(caso.tag));
        EXPECT_EQ(RespostaDaImpressora(), caso.familia == 3 ? kQuorfiOk : kQuorfiErrNoAnswer);
    }
    EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), familiaCarregada) << "the wrapper loads on its next call";

    // The model in force, chosen again: every store is made again.
    GravaModelo(7);
    ASSERT_TRUE(GravaIni(LocalIni(), "Sistema", "ProtocoloUnico", "X"));
    sim_.ClearJournal();
    Clica(MenuModelos(), "QR-540 TF");
    EXPECT_EQ(ModeloGravado(), "4");
    EXPECT_EQ(Ini(LocalIni(), "ProtocoloUnico"), "0");
    EXPECT_GE(Recargas(sim_), 1u);
}

TEST_F(DaxmonStartup, StoresThatFailAreReportedOnceAndAModelThatCannotBeStoredIsInForceForTheRun) {
    // HKEY_LOCAL_MACHINE as a plain user finds it: readable, not writable.
    DefinePortas(PortasCom({"COM1", "COM2"}));
    ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\n"));
    GravaModelo(4);
    ASSERT_TRUE(daxmontest::DefineDireitosChaveDaxmon("D:(A;;KR;;;WD)"));
    caixas_.Answer(IDOK);
    Principal();
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text,
              "Não foi possível gravar \"ModeloImpressora\" no registro do Windows (\\Software\\Quorvane\\Daxmon\\). "
              "As configurações não serão mantidas.");
    // Start-up went on, with the model the registry holds.
    EXPECT_EQ(Marcados(MenuModelos()), Textos{"QR-540 TF"});
    EXPECT_EQ(DLLQuorMFD->FFamilia, 2);
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM1"});

    // Another model cannot be kept: it is the one in force for this run (the
    // account may still reach family 3), the registry keeps the stored one,
    // and nothing more is said.
    Clica(MenuModelos(), "QR-570 TF II");
    EXPECT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(Marcados(MenuModelos()), Textos{"QR-570 TF II"});
    EXPECT_EQ(DLLQuorMFD->FFamilia, 3);
    EXPECT_EQ(DLLQuorMFD->FNomeAcaoModelo, "AcQR570II");
    ConfereMenuDoModelo(kCasosModelo[9]);
    EXPECT_EQ(Ini(LocalIni(), "ProtocoloUnico"), "1");
    EXPECT_EQ(ModeloGravado(), "4");

    // The settings file held by another program cannot be written either.
    HANDLE preso = ::CreateFileA(LocalIni().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(preso, INVALID_HANDLE_VALUE);
    caixas_.Answer(IDOK);
    Clica(MenuPortas(), "COM2");
    Clica(MenuPortas(), "&USB");
    ::CloseHandle(preso);
    ASSERT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(caixas_.Last().text,
              "Não foi possível gravar \"Porta\" em \"" + LocalIni() + "\". As configurações não serão mantidas.");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_EQ(PortaSelecionada, "COM1");
    EXPECT_EQ(Marcados(MenuPortas()), Textos{"COM1"});
    EXPECT_EQ(Ini(LocalIni(), "Porta"), "COM1");
}

TEST_F(DaxmonStartup, TheFixedWindowsAreMadeAtStartAndTheMenuShowsThem) {
    GravaModelo(1);
    CriaFormulariosFixos();
    ASSERT_NE(FormPrincipal, nullptr);
    EXPECT_EQ(Application->MainForm(), FormPrincipal) << "the first made is the main window";
    const std::pair<TForm*, const char*> fixos[] = {
        {FormRelatorio, "Daxmon2 - Relatórios da Memória Fita Detalhe"},
        {FormDownloadMFD, "Daxmon2 - Download Memória Fita Detalhe"},
        {FormLeituraMemoriaFiscal, "Daxmon2 - Leitura da Memória Fiscal"},
        {FormRelatorioMF, "Daxmon2 - Relatório da Memória Fiscal"},
        {FormGerarSintegra, "Daxmon2 - Sintegra"},
        {FormLeituraScanner, "Daxmon2 - Leitura Scanner"},
        {FormAbout, "Daxmon2 - Sobre"},
        {FormRegistroE, "Daxmon2 - Registros Tipo E"},
        {FormDecodificarBMP, "Daxmon2 - Decodificar BMP"},
        {FormCAT52, "Daxmon2 - CAT-52"},
        {FormSped, "Daxmon2 - Relatório SPED Fiscal MFD (C4xx)"},
        {FormGeraXmlCfe, "Geração de Cupons Fiscais Eletrtônicos em XML"},
        {FormValidaAssinatura, "Validação de Assinatura Digital de Arquivo"},
        {FormValidaEAD, "Validação de Registro EAD"},
    };
    for (const auto& [form, titulo] : fixos) {
        ASSERT_NE(form, nullptr) << titulo;
        EXPECT_EQ(form->Caption(), titulo);
        EXPECT_NE(form->Handle(), nullptr) << titulo;
        EXPECT_FALSE(form->Visible()) << titulo;
        EXPECT_EQ(::GetWindow(form->Handle(), GW_OWNER), FormPrincipal->Handle()) << titulo;
    }
    EXPECT_FALSE(FormPrincipal->Visible()) << "shown when the message loop starts";

    FormPrincipal->Show();
    // Each item that only shows a window shows it modally and returns when it closes.
    const auto abre = [](const Textos& menu, const std::string& item, const std::string& titulo) {
        SCOPED_TRACE(item);
        bool modal = false;
        UiScript roteiro;
        roteiro.OnWindow(titulo, [&](DialogHandle& janela) {
            modal = !::IsWindowEnabled(FormPrincipal->Handle());
            janela.Close();
        });
        Clica(Submenu(menu), item);
        EXPECT_TRUE(roteiro.AllDone()) << titulo;
        EXPECT_TRUE(modal) << titulo;
        EXPECT_TRUE(::IsWindowEnabled(FormPrincipal->Handle()));
    };
    const Textos arquivo{"&Arquivo"}, comunicacao{"&Comunicação"};
    abre(arquivo, "Re&latório da Memória Fiscal", "Daxmon2 - Relatório da Memória Fiscal");
    abre(arquivo, "R&elatório da Memória Fita-Detalhe", "Daxmon2 - Relatórios da Memória Fita Detalhe");
    abre(arquivo, "S&integra", "Daxmon2 - Sintegra");
    abre(arquivo, "CAT-&52", "Daxmon2 - CAT-52");
    abre(arquivo, "A&to Cotepe 17/04 (Tipo E)", "Daxmon2 - Registros Tipo E");
    abre(arquivo, "Valida Registro EAD", "Validação de Registro EAD");
    abre(arquivo, "&Decodificar BMP", "Daxmon2 - Decodificar BMP");
    abre(comunicacao, "Lei&tura via Scanner", "Daxmon2 - Leitura Scanner");
    abre(comunicacao, "L&eitura da Memória Fiscal pela Serial", "Daxmon2 - Leitura da Memória Fiscal");
    abre({"A&juda"}, "&Sobre", "Daxmon2 - Sobre");
    Clica(MenuModelos(), "QR-570 TF II");
    abre(arquivo, "S&ped Fiscal ECF", "Daxmon2 - Relatório SPED Fiscal MFD (C4xx)");
    abre(arquivo, "&Gerar XMLs de CF-e", "Geração de Cupons Fiscais Eletrtônicos em XML");
    abre(arquivo, "&Valida Assinatura do Arquivo MFD/TDM/CFe", "Validação de Assinatura Digital de Arquivo");
}

TEST_F(DaxmonStartup, TheProgramShowsItsSplashThenItsMainWindowWithTheStoredChoices) {
    TempFolder pasta("inicio-programa");
    ASSERT_TRUE(daxmontest::CopiaDoPrograma("daxmon.exe", pasta));
    ASSERT_TRUE(daxmontest::CopiaDoPrograma("QUORFI32.DLL", pasta));
    const std::string ini = pasta.File("quorfi32.ini");
    ASSERT_TRUE(WriteFileText(ini, "[Sistema]\r\nPorta=COM2\r\nControlePorta=0\r\n"));
    GravaModelo(9);

    testsupport::Program programa(pasta.File("daxmon.exe"), pasta.Path());
    ASSERT_TRUE(programa.Started());
    HWND splash = programa.WaitForWindow("");
    ASSERT_NE(splash, nullptr) << "no splash";
    EXPECT_EQ(::GetWindowLongA(splash, GWL_STYLE) & WS_CAPTION, 0);
    // The main window comes when the splash has gone; never both at once.
    HWND principal = nullptr;
    for (int tentativa = 0; !principal && tentativa < 400; ++tentativa) {
        const bool splashVisivel = ::IsWindowVisible(splash);
        principal = programa.WaitForWindow(kPrincipal, 50);
        if (principal) {
            EXPECT_FALSE(splashVisivel && ::IsWindowVisible(splash)) << "splash and main window together";
        }
    }
    ASSERT_NE(principal, nullptr) << "no main window";
    EXPECT_FALSE(::IsWindowVisible(splash));
    EXPECT_TRUE(::IsZoomed(principal));

    EXPECT_EQ(Ini(ini, "ControlePorta"), "1");
    EXPECT_EQ(Ini(ini, "ProtocoloUnico"), "1");
    EXPECT_EQ(Ini(ini, "Porta"), "COM2");
    EXPECT_EQ(ModeloGravado(), "9");
    EXPECT_EQ(LeValorBruto("GerarLog").tipo, static_cast<DWORD>(REG_NONE)) << "the log switch is left alone";
    // The DLL is told to use the program folder's settings before it reads them.
    const std::vector<quorsim::JournalCall> chamadas = sim_.Journal();
    ASSERT_GE(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].name, "Quorvane_FI_SelecionaIniLocal");
    EXPECT_EQ(chamadas[1].name, "Quorvane_FI_ReloadINIFile");

    ::PostMessageA(principal, WM_CLOSE, 0, 0);
    EXPECT_EQ(programa.WaitForExit(), 0);
    EXPECT_EQ(::GetFileAttributesA(pasta.File("daxmon.LOG").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DaxmonStartup, WithoutQuorfi32TheProgramDoesNotStartAndWritesNothing) {
    TempFolder pasta("inicio-sem-dll");
    ASSERT_TRUE(daxmontest::CopiaDoPrograma("daxmon.exe", pasta));
    const std::string ini = pasta.File("quorfi32.ini");
    const std::string texto = "[Sistema]\r\nPorta=COM1\r\nControlePorta=0\r\n";
    ASSERT_TRUE(WriteFileText(ini, texto));

    testsupport::Program programa(pasta.File("daxmon.exe"), pasta.Path());
    if (programa.Started()) {
        const long saida = programa.WaitForExit();
        EXPECT_NE(saida, 0);
        EXPECT_NE(saida, -1) << "still running";
    }
    HKEY chave = nullptr;
    EXPECT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, daxmontest::kChaveDaxmonWin32, 0, KEY_READ, &chave), ERROR_SUCCESS);
    EXPECT_EQ(ReadFileText(ini), texto);
    EXPECT_EQ(::GetFileAttributesA(pasta.File("daxmon.LOG").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(sim_.Journal().empty());
}
