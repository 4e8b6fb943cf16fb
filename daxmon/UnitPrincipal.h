#pragma once
// The MDI main window of Daxmon, with the action menu of every command, and
// the two choices that shape the rest of the program: the printer model (the
// QuorMFD DLL family and "ProtocoloUnico") and the printer port ("Porta").
#include <forms/Forms.h>

#include <array>
#include <string>
#include <vector>

#include "ModelosImpressora.h"

// The log switch, read at start from the registry value "GerarLog"; the
// scanner reader writes its log lines only while it is true.
extern bool LogAtivo;
// The caption of the chosen printer port: "USB" or a serial port's name such as "COM1".
extern std::string PortaSelecionada;

// Has the settings helpers tell QUORFI32.DLL to use the "quorfi32.ini" of the
// program's folder, and read it again, whenever they find that copy.
void DefineAvisoIniQuorfi32();

// The serial port names the system lists, as it lists them; none without the key.
std::vector<std::string> LePortasSerie();

class TFormTexto;

// Where an item of the main menu goes: a menu of the bar (Barra holds the bar's
// own items) or a submenu.
enum class TMenuPrincipal {
    Nenhum,
    Barra,
    Arquivo,
    Editar,
    Comunicacao,
    PortaImpressora,
    ModeloImpressora,
    Download,
    Window,
    Ajuda,
};

class TFormPrincipal : public TForm {
public:
    TFormPrincipal();
    // The printer DLL's result folder: "Path" of section "Sistema" of the INI in
    // use ("c:" when missing), without one trailing "\".
    static std::string LePathRetorno();

    // The wait box around long printer-DLL work, one at a time; TAguarde
    // (Aguarde.h) opens and closes it through CaixaAguarde. Progress mode for the folder (ending in a
    // separator) where the DLL writes "progresso.txt", animation mode for an
    // empty text; the hourglass is shown.
    static void IniciaAguarde(const std::string& pasta);
    // The same box showing the caller's own texts in its label.
    static void IniciaAguardeComRotulo(const std::string& rotulo);
    // Closes the box and stops its poller; the pointer and the main window come back.
    static void FinalizaAguarde();
    // The error box for a failed result of QUORFI32.DLL, of a QuorMFD DLL of
    // families 1 and 2, or of the wrapper (-1).
    static void MostraErroRetorno(int retorno);

    // One row of the main menu (kMenu): where it goes, its caption ("-" a
    // separator), its action's name (none for a submenu or an item without a
    // command), what the action runs, its shortcut, the families that show it
    // (the model's rule in MenuDoModelo; none: every family), the submenu the
    // item opens, and the item's own caption when it is not its action's.
    struct TItemMenu {
        TMenuPrincipal menu;
        const char* titulo;
        const char* acao = nullptr;
        void (*executa)(TFormPrincipal&, TAction&) = nullptr;
        TShortCut atalho = {};
        bool TMenuDoModelo::*familias = nullptr;
        TMenuPrincipal abre = TMenuPrincipal::Nenhum;
        const char* legenda = nullptr;
    };

    TActionList ActionManager1;
    // The actions the program reaches by name; every action, these and the
    // others, is made from its row of kMenu.
    // "&Arquivo"
    TAction& AcSalvarComo = Acao("AcSalvarComo");
    TAction& AcRelatMemoria = Acao("AcRelatMemoria");
    TAction& Action1 = Acao("Action1");
    TAction& Action4 = Acao("Action4");
    TAction& AcCAT52 = Acao("AcCAT52");
    TAction& Action5 = Acao("Action5");
    TAction& AcSped = Acao("AcSped");
    TAction& AcXmlCfe = Acao("AcXmlCfe");
    TAction& AcValidaAss = Acao("AcValidaAss");
    TAction& AcValidaEAD = Acao("AcValidaEAD");
    TAction& AcDecodificarBMP = Acao("AcDecodificarBMP");
    TAction& FilePrintSetup1 = Acao("FilePrintSetup1");
    TAction& AcImprimir = Acao("AcImprimir");
    TAction& FileExit1 = Acao("FileExit1");
    // "&Editar"
    TAction& EditCopy1 = Acao("EditCopy1");
    TAction& AcSelectAll = Acao("AcSelectAll");
    TAction& SearchFind1 = Acao("SearchFind1");
    TAction& SearchFindNext1 = Acao("SearchFindNext1");
    // "&Comunicação"; the serial ports' actions are made at start (CriaMenuPortas).
    TAction& AcUSB = Acao("AcUSB");
    // The model actions, in the order of their submenu (ModelosImpressora.h).
    std::array<TAction*, kModelosImpressora> AcModelos;
    TAction& AcDownloadMF = Acao("AcDownloadMF");
    TAction& Action2 = Acao("Action2");
    TAction& Action3 = Acao("Action3");
    TAction& AcLeituraScanner = Acao("AcLeituraScanner");
    TAction& AcLeituraXSerial = Acao("AcLeituraXSerial");
    TAction& AcImpFitaDetalhe = Acao("AcImpFitaDetalhe");
    TAction& AcLeituraMemoriaFiscal = Acao("AcLeituraMemoriaFiscal");
    // "&Window"
    TAction& WindowCascade1 = Acao("WindowCascade1");
    TAction& WindowTileHorizontal1 = Acao("WindowTileHorizontal1");
    TAction& WindowTileVertical1 = Acao("WindowTileVertical1");
    TAction& WindowMinimizeAll1 = Acao("WindowMinimizeAll1");
    // "A&juda"
    TAction& Action6 = Acao("Action6");
    TAction& AcSobre = Acao("AcSobre");

    TMainMenu ActionMainMenuBar1;
    // Every command that asks for a target file does it through EscolheArquivo.
    TSaveDialog SaveDialogArquivos;
    // The shared chooser with the command's extension and filter, and no name
    // left from another command; true when the user chose a file.
    bool EscolheArquivo(const char* extensao, const char* filtro);
    TFindDialog FindDialog1;
    TPrinterSetupDialog PrinterSetupDialog1;

    // The port choice: the "&USB" item or a serial port's item.
    void AcPortaSerialExecute(TAction& sender);
    // The model choice: one of the ten model actions.
    void AcQR510Execute(TAction& sender);

protected:
    void FormCreate() override;

public:
    // A printer image saved into a file the user chooses: the dialog's
    // extension and filter, the DLL function and the success text.
    struct TDownloadImagem;

private:
    // The main menu, row by row, in the order shown.
    static const TItemMenu kMenu[];
    // The action of kMenu's row with that name, made from the row the first time.
    TAction& Acao(const char* nome);
    // The entries of a menu of kMenu, with their submenus.
    std::vector<TMenuEntry> EntradasMenu(TMenuPrincipal menu);

    void BaixaImagem(const TDownloadImagem& download);
    void AcDownloadMFExecute(TAction& sender);
    void Action3Execute(TAction& sender);
    // The detail-tape window: a download into the file chosen here, or the printer's print of its tape.
    void Action2Execute(TAction& sender);
    void AcImpFitaDetalheExecute(TAction& sender);
    void AcLeituraXSerialExecute(TAction& sender);
    // The active child when it is a text window; null otherwise.
    TFormTexto* TextoAtivo() const;
    void AcSalvarComoUpdate(TAction& sender);
    void AcSalvarComoExecute(TAction& sender);
    void AcImprimirUpdate(TAction& sender);
    void AcImprimirExecute(TAction& sender);
    void SearchFind1FindDialogFind(const TFindDialog& dialogo);
    void Action6Execute(TAction& sender);
    // The SPED window, with the profiles of the family in use.
    void AcSpedExecute(TAction& sender);

    void CriaMenuPortas();
    void AjustaControlePorta();
    void CarregaPortaAtual();
    // Checks or unchecks the port items whose caption is `porta`, from item `primeiro` on.
    void MarcaPorta(const std::string& porta, bool marcada, int primeiro);

    // "&Porta Impressora": "&USB", a separator, then the serial ports.
    TMenuItem* portaImpressora_ = nullptr;
};

extern TFormPrincipal* FormPrincipal;
