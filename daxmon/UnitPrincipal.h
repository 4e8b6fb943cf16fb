#pragma once
// The MDI main window of Daxmon, with the action menu of every command, and
// the two choices that shape the rest of the program: the printer model (the
// QuorMFD DLL family and "ProtocoloUnico") and the printer port ("Porta").
#include <forms/Forms.h>

#include <array>
#include <functional>
#include <string>

#include "ModelosImpressora.h"

// The log switch, read at start from the registry value "GerarLog"; the
// scanner reader writes its log lines only while it is true.
extern bool LogAtivo;
// The caption of the chosen printer port: "USB" or a serial port's name such as "COM1".
extern std::string PortaSelecionada;

// Has the settings helpers tell QUORFI32.DLL to use the "quorfi32.ini" of the
// program's folder, and read it again, whenever they find that copy.
void DefineAvisoIniQuorfi32();

class TFormTexto;

class TFormPrincipal : public TForm {
public:
    TFormPrincipal();
    // The printer DLL's result folder: "Path" of section "Sistema" of the INI in
    // use ("c:" when missing), without one trailing "\".
    static std::string LePathRetorno();

    // The wait box around a long printer-DLL call, one at a time: progress
    // mode for the folder (ending in a separator) where the DLL writes
    // "progresso.txt", animation mode for an empty text; the hourglass is shown.
    static void IniciaAguarde(const std::string& pasta);
    // Closes the box and stops its poller; the pointer and the main window come back.
    static void FinalizaAguarde();
    // Every long DLL call goes through here: the call runs on a worker between
    // IniciaAguarde and FinalizaAguarde (which runs however the call ends)
    // while the interface keeps handling messages with the program's windows
    // disabled but the box. Gives the call's result.
    static int Aguarda(const std::string& pasta, const std::function<int()>& chamada);
    // The error box for a failed result of QUORFI32.DLL, of a QuorMFD DLL of
    // families 1 and 2, or of the wrapper (-1).
    static void MostraErroRetorno(int retorno);

    TActionList ActionManager1;
    // "&Arquivo"
    TAction& AcSalvarComo = ActionManager1.Add("AcSalvarComo", "&Salvar Como...");
    TAction& AcRelatMemoria = ActionManager1.Add("AcRelatMemoria", "Re&latório da Memória Fiscal");
    TAction& Action1 = ActionManager1.Add("Action1", "R&elatório da Memória Fita-Detalhe");
    TAction& Action4 = ActionManager1.Add("Action4", "S&integra");
    TAction& AcCAT52 = ActionManager1.Add("AcCAT52", "CAT-&52");
    TAction& Action5 = ActionManager1.Add("Action5", "A&to Cotepe 17/04 (Tipo E)");
    TAction& AcSped = ActionManager1.Add("AcSped", "S&ped Fiscal ECF");
    TAction& AcXmlCfe = ActionManager1.Add("AcXmlCfe", "&Gerar XMLs de CF-e");
    TAction& AcValidaAss = ActionManager1.Add("AcValidaAss", "&Valida Assinatura do Arquivo MFD/TDM/CFe");
    TAction& AcValidaEAD = ActionManager1.Add("AcValidaEAD", "Valida Registro EAD");
    TAction& AcDecodificarBMP = ActionManager1.Add("AcDecodificarBMP", "&Decodificar BMP");
    TAction& FilePrintSetup1 = ActionManager1.Add("FilePrintSetup1", "&Configurar Impressora");
    TAction& AcImprimir = ActionManager1.Add("AcImprimir", "I&mprimir..");
    TAction& FileExit1 = ActionManager1.Add("FileExit1", "Sai&r");
    // "&Editar"
    TAction& EditCopy1 = ActionManager1.Add("EditCopy1", "&Copiar");
    TAction& AcSelectAll = ActionManager1.Add("AcSelectAll", "&Selecionar tudo..");
    TAction& SearchFind1 = ActionManager1.Add("SearchFind1", "&Procurar");
    TAction& SearchFindNext1 = ActionManager1.Add("SearchFindNext1", "P&rocurar próximo..");
    // "&Comunicação"; the serial ports' actions are made at start (CriaMenuPortas).
    TAction& AcUSB = ActionManager1.Add("AcUSB", "USB");
    // The model actions, in the order of their submenu (ModelosImpressora.h).
    std::array<TAction*, kModelosImpressora> AcModelos;
    TAction& AcDownloadMF = ActionManager1.Add("AcDownloadMF", "&Memória Fiscal");
    TAction& Action2 = ActionManager1.Add("Action2", "M&emória de Fita-Detalhe");
    TAction& Action3 = ActionManager1.Add("Action3", "&Software Básico");
    TAction& AcLeituraScanner = ActionManager1.Add("AcLeituraScanner", "Lei&tura via Scanner");
    TAction& AcLeituraXSerial = ActionManager1.Add("AcLeituraXSerial", "&Leitura X pela Serial");
    TAction& AcImpFitaDetalhe = ActionManager1.Add("AcImpFitaDetalhe", "&Impressão da fita detalhe");
    TAction& AcLeituraMemoriaFiscal =
        ActionManager1.Add("AcLeituraMemoriaFiscal", "L&eitura da Memória Fiscal pela Serial");
    // "&Window"
    TAction& WindowCascade1 = ActionManager1.Add("WindowCascade1", "&Cascata");
    TAction& WindowTileHorizontal1 = ActionManager1.Add("WindowTileHorizontal1", "&Horizontal");
    TAction& WindowTileVertical1 = ActionManager1.Add("WindowTileVertical1", "&Vertical");
    TAction& WindowMinimizeAll1 = ActionManager1.Add("WindowMinimizeAll1", "&Minimizar Todas");
    // "A&juda"
    TAction& Action6 = ActionManager1.Add("Action6", "&Tópicos da ajuda");
    TAction& AcSobre = ActionManager1.Add("AcSobre", "&Sobre");

    TMainMenu ActionMainMenuBar1;
    // Every command that asks for a target file sets its extension and filter first.
    TSaveDialog SaveDialogArquivos;
    TFindDialog FindDialog1;
    TPrinterSetupDialog PrinterSetupDialog1;

    // The port choice: the "&USB" item or a serial port's item.
    void AcPortaSerialExecute(TAction& sender);
    // The model choice: one of the ten model actions.
    void AcQR510Execute(TAction& sender);

protected:
    void FormCreate() override;

public:
    // A printer image saved into a file the user chooses: its command, the
    // dialog's extension and filter, the DLL function and the success text.
    struct TDownloadImagem;

private:
    void BaixaImagem(const TDownloadImagem& download);
    void AcLeituraXSerialExecute();
    // The active child when it is a text window; null otherwise.
    TFormTexto* TextoAtivo() const;
    void AcSalvarComoUpdate(TAction& sender);
    void AcSalvarComoExecute();
    void AcImprimirUpdate(TAction& sender);
    void AcImprimirExecute();
    void SearchFind1FindDialogFind(const TFindDialog& dialogo);
    void Action6Execute();
    static bool SaveDialogArquivosCanClose(const TOpenDialog& dialogo);

    void CriaMenuPortas();
    void AjustaControlePorta();
    void CarregaPortaAtual();
    // Checks or unchecks the port items whose caption is `porta`, from item `primeiro` on.
    void MarcaPorta(const std::string& porta, bool marcada, int primeiro);

    // "&Porta Impressora": "&USB", a separator, then the serial ports.
    TMenuItem* portaImpressora_ = nullptr;
    // The model the registry holds: read at start, then each one stored.
    int modeloGravado_ = 0;
};

extern TFormPrincipal* FormPrincipal;
