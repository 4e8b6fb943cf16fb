#pragma once
// The scanner reader: the packets a serial barcode scanner sends from a
// printed detail tape, written into the MFD image "PDF417.mfd" in the
// program's folder (started from the blank image among the resources), a
// grid of numbered cells marking the blocks that arrived, and the image
// copied to a file of the user's choice.
#include <windows.h>

#include <forms/Forms.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "UnitSerial.h"
#include "resource.h"

class TFormLeituraScanner;

// The reading: a thread of the lowest priority that reads packets until its
// stop event is set. It never touches a window: what it draws and shows goes
// to the interface thread. Made by Start, ended by the window (joined, never killed).
class TThreadLeituraSerial {
public:
    // Suspended; the port is already open.
    TThreadLeituraSerial(TFormLeituraScanner& janela, const TPortaSet& porta, unsigned leitura);
    // Stops it and waits for it.
    ~TThreadLeituraSerial();
    TThreadLeituraSerial(const TThreadLeituraSerial&) = delete;
    TThreadLeituraSerial& operator=(const TThreadLeituraSerial&) = delete;

    void Start();
    // Asks it to end after the packet in hand (any thread).
    void Termina();
    HANDLE Handle() const { return thread_; }

private:
    static DWORD WINAPI Execute(void* parametro);
    void Executa();

    TFormLeituraScanner& janela_;
    const TPortaSet porta_;
    const unsigned leitura_;
    HANDLE parada_ = nullptr;
    HANDLE thread_ = nullptr;
};

class TFormLeituraScanner : public TForm {
public:
    TFormLeituraScanner();
    ~TFormLeituraScanner() override;

    TGroupBox Panel2{this, IDC_SCANNER_PANEL2};
    TPanel pnlConfig{this, IDC_SCANNER_PNLCONFIG};
    TLabel Label1{this, IDC_SCANNER_LABEL1};
    TComboBox cbCOM{this, IDC_SCANNER_CBCOM};
    TLabel Label2{this, IDC_SCANNER_LABEL2};
    TComboBox cbBaundRate{this, IDC_SCANNER_CBBAUNDRATE};
    TLabel Label3{this, IDC_SCANNER_LABEL3};
    TComboBox cbBitDados{this, IDC_SCANNER_CBBITDADOS};
    TLabel Label4{this, IDC_SCANNER_LABEL4};
    TComboBox cbParidade{this, IDC_SCANNER_CBPARIDADE};
    TLabel Label5{this, IDC_SCANNER_LABEL5};
    TComboBox cbStopBit{this, IDC_SCANNER_CBSTOPBIT};
    TLabel Label6{this, IDC_SCANNER_LABEL6};
    TComboBox cbControleFluxo{this, IDC_SCANNER_CBCONTROLEFLUXO};
    TButton btnIniciar{this, IDC_SCANNER_BTNINICIAR};
    TButton btnParar{this, IDC_SCANNER_BTNPARAR};
    TLabel Label7{this, IDC_SCANNER_LABEL7};
    TPanel ScrollBox1{this, IDC_SCANNER_SCROLLBOX1};
    TCanvasImage Image1{this, IDC_SCANNER_IMAGE1};
    TButton BitBtn1{this, IDC_SCANNER_BITBTN1};
    TButton BitBtn2{this, IDCANCEL};
    TSaveDialog SaveDialogArquivos;

    // The image a reading writes: the program's folder and "PDF417.mfd".
    const std::string& ArquivoMFD() const { return FArquivoMFD; }
    // The settings of the lists, as Start takes them for a reading.
    TPortaSet PortaEscolhida() const;

    // One packet into the image, on the reading thread; false when the
    // reading must end (a write failed, the line was cut).
    bool GravaBloco(const TPortaSet& porta, TWriteBuffer& buffer, unsigned leitura);
    // The reading thread ended (queued to the interface thread by it).
    void ThreadTerminada(unsigned leitura);

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& action) override;
    const TEventTable& Events() const override;

private:
    void MostraPortasCom();
    void btnIniciarClick();
    void btnPararClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void EnableConfig(bool ligado);
    // Start and Stop, and the settings, from whether a reading runs.
    void AtualizaControles();
    // Ends the reading that runs: its thread stopped and joined, the port closed.
    void FinalizaLeitura();
    bool CriaArquivoMFD();
    // The grid, on the interface thread.
    void LimpaGrade();
    // The picture of the grid for the total, then its cells.
    void StartDraw(uint32_t total);
    void DesenhaCelulas();
    void DrawMen(uint32_t posicao);
    void DesenhaCelula(uint32_t bloco);
    // The scroll box's bar after the picture's height changed.
    void AjustaRolagem();

    std::string FArquivoMFD;
    std::unique_ptr<TThreadLeituraSerial> FThread;
    // Set by Start, read and cleared by the reading thread.
    std::atomic<bool> FPrimeiroPacote{true};
    // The reading's total and its last block, set by its first packet (reading thread only).
    uint32_t FTotal = 0;
    uint32_t FUltimoBloco = 0;
    // The user was told of packets of another image (reading thread only;
    // cleared by Start before the thread runs).
    bool FOutraImagemAvisada = false;
    // The grid's cells (interface thread only).
    uint32_t FCelulas = 0;
    // Which reading a queued end belongs to: a later one is left alone.
    unsigned FLeitura = 0;
};

extern TFormLeituraScanner* FormLeituraScanner;
