#pragma once
// The detail-tape report window: a downloaded MFD, RFD or (family 3) TDM image
// turned by the family's QuorMFD DLL into a text, RTF, XML or Access report
// (families 1 and 2) or a text report or SQLite database (family 3), whole,
// by dates or by COO; the report is shown in a text window, the database in
// the browser, the SQLite database confirmed.
#include <forms/Forms.h>

#include <functional>
#include <string>

#include "resource.h"

class TFormRelatorio : public TForm {
public:
    TFormRelatorio();

    TGroupBox GroupBox1{this, IDC_RELATORIO_GROUPBOX1};
    TRadioButton RbArquivoTexto{this, IDC_RELATORIO_RBARQUIVOTEXTO};
    TRadioButton RbArquivoRTF{this, IDC_RELATORIO_RBARQUIVORTF};
    TRadioButton RbArquivoMDB{this, IDC_RELATORIO_RBARQUIVOMDB};
    TRadioButton RbArquivoXML{this, IDC_RELATORIO_RBARQUIVOXML};
    TGroupBox GroupBox2{this, IDC_RELATORIO_GROUPBOX2};
    TLabel Label1{this, IDC_RELATORIO_LABEL1};
    TEdit EdArquivoOrigem{this, IDC_RELATORIO_EDARQUIVOORIGEM};
    TButton SpeedButton1{this, IDC_RELATORIO_SPEEDBUTTON1};
    TLabel Label2{this, IDC_RELATORIO_LABEL2};
    TEdit EdArquivoDestino{this, IDC_RELATORIO_EDARQUIVODESTINO};
    TButton SpeedButton2{this, IDC_RELATORIO_SPEEDBUTTON2};
    TLabel lblArquivoMF{this, IDC_RELATORIO_LBLARQUIVOMF};
    TEdit tbArquivoMF{this, IDC_RELATORIO_TBARQUIVOMF};
    TButton btBuscarMF{this, IDC_RELATORIO_BTBUSCARMF};
    TGroupBox GroupBox3{this, IDC_RELATORIO_GROUPBOX3};
    TRadioButton RbTotal{this, IDC_RELATORIO_RBTOTAL};
    TRadioButton RbPorData{this, IDC_RELATORIO_RBPORDATA};
    TRadioButton RbPorCOO{this, IDC_RELATORIO_RBPORCOO};
    TLabel LbInicial{this, IDC_RELATORIO_LBINICIAL};
    TLabel LbFinal{this, IDC_RELATORIO_LBFINAL};
    TDateTimePicker DataInicial{this, IDC_RELATORIO_DATAINICIAL};
    TDateTimePicker DataFinal{this, IDC_RELATORIO_DATAFINAL};
    TEdit EdCooInicial{this, IDC_RELATORIO_EDCOOINICIAL};
    TEdit EdCooFinal{this, IDC_RELATORIO_EDCOOFINAL};
    TLabel lbUsuario{this, IDC_RELATORIO_LBUSUARIO};
    TEdit EdUsuario{this, IDC_RELATORIO_EDUSUARIO};
    TGroupBox GroupBox4{this, IDC_RELATORIO_GROUPBOX4};
    TLabel Label3{this, IDC_RELATORIO_LABEL3};
    TEdit EdRazaoSocial{this, IDC_RELATORIO_EDRAZAOSOCIAL};
    TLabel Label4{this, IDC_RELATORIO_LABEL4};
    TEdit EdEnderco{this, IDC_RELATORIO_EDENDERCO};
    TButton btnCapturarChave{this, IDC_RELATORIO_BTNCAPTURARCHAVE};
    TButton BitBtn1{this, IDC_RELATORIO_BITBTN1};

    TOpenDialog OpenDialogArquivos;
    // Its chosen entry is the report kind on families 1 and 2 (TTipoRelatorio).
    TSaveDialog SaveDialogArquivos;
    TOpenDialog OpenDialogArquivoMF;

protected:
    void FormCreate() override;
    void FormShow() override;
    const TEventTable& Events() const override;

private:
    void RbArquivoTextoClick();
    void RbArquivoRTFClick();
    void RbArquivoMDBClick();
    void RbArquivoXMLClick();
    void RbTotalClick();
    void RbPorDataClick();
    void RbPorCOOClick();
    void EdUsuarioExit();
    void EdCooInicialExit();
    void EdCooFinalExit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btBuscarMFClick();
    void btnCapturarChaveClick();
    void BitBtn1Click();

    // The destination's extension replaced (after its last folder separator) by `extensao`.
    void Mudar_Extensao(const std::string& extensao);
    // A kind chosen: the save chooser's entry, the MF-file field (family 3),
    // the destination's extension.
    void EscolheTipo(int tipo);
    // The checked kind (TTipoRelatorio).
    int TipoMarcado() const;
    // The MF-file field shown, or hidden and emptied.
    void MostraArquivoMF(bool mostra);
    // What is shown and enabled follows from the family, the kind, the range
    // and which range fields are in front.
    void AtualizaControles();
    // The DLL call of the family, kind and range, with the fields read now;
    // nullptr when none matches.
    std::function<int(const std::string&)> Operacao() const;
    // Opens the Access database just generated in a new database browser.
    void AbreBancoDeDados(const std::string& destino);

    bool mostraArquivoMF_ = false;
    // The COO fields stand where the pickers do, in front since "Por COO" was chosen.
    bool cooNaFrente_ = false;
};

extern TFormRelatorio* FormRelatorio;
