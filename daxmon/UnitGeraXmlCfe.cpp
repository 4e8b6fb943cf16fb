#include "UnitGeraXmlCfe.h"

#include <string>

#include "Aguarde.h"
#include "Caminhos.h"
#include "Campos.h"
#include "UnitQuorMFD.h"

TFormGeraXmlCfe* FormGeraXmlCfe = nullptr;

namespace {

const int kMaximoCoo = 7;
// The pickers' first value, until the user chooses another.
const TDateTime kDataInicial = {2010, 11, 1};
// What the DLL gets for a COO field that holds no number.
const int kCooInvalido = -1;
const char kFormatoData[] = "dd/mm/yyyy";
const char kFiltroArquivo[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
const char kSucesso[] = "Arquivos Gerados com Sucesso!";
const char kEsc = 27;

struct TRotulosFaixa {
    const char* inicial;
    const char* final;
};
const TRotulosFaixa kRotulosData = {"Data Inicial", "Data Final"};
const TRotulosFaixa kRotulosCoo = {"COO Inicial", "COO Final"};

// The two COO fields as numbers; both -1 when either holds none.
void LeCoo(const TEdit& inicial, const TEdit& final, int& primeiro, int& ultimo) {
    try {
        primeiro = StrToInt(inicial.Text());
        ultimo = StrToInt(final.Text());
    } catch (const EConvertError&) {
        primeiro = ultimo = kCooInvalido;
    }
}

}  // namespace

TFormGeraXmlCfe::TFormGeraXmlCfe() : TForm(IDD_GERAXMLCFE) {
    Position = poMainFormCenter;
    KeyPreview = true;
    OpenMFDFileDialog.Filter = "Arquivo MFD|*.mfd";
}

void TFormGeraXmlCfe::FormCreate() {
    tbCooIni.SetMaxLength(kMaximoCoo);
    tbCooFim.SetMaxLength(kMaximoCoo);
    tbPar1.SetDateTime(kDataInicial);
    tbPar2.SetDateTime(kDataInicial);
    // Checking it runs its click: the date fields.
    rbData.SetChecked(true);
}

const TEventTable& TFormGeraXmlCfe::Events() const {
    static const TEventTable eventos = {
        On(IDC_GERAXMLCFE_RBDATA, evClick, &TFormGeraXmlCfe::TipoSelected),
        On(IDC_GERAXMLCFE_RBCOO, evClick, &TFormGeraXmlCfe::TipoSelected),
        On(IDC_GERAXMLCFE_BTBUSCARMFD, evClick, &TFormGeraXmlCfe::btBuscarMFDClick),
        On(IDC_GERAXMLCFE_BTBUSCARTXT, evClick, &TFormGeraXmlCfe::btBuscarTXTClick),
        On(IDC_GERAXMLCFE_BTCANCELA, evClick, &TFormGeraXmlCfe::btCancelaClick),
        On(IDC_GERAXMLCFE_BTGERA, evClick, &TFormGeraXmlCfe::btGeraClick),
    };
    return eventos;
}

void TFormGeraXmlCfe::AjustaControles() {
    const bool porData = rbData.Checked();
    tbPar1.SetVisible(porData);
    tbPar2.SetVisible(porData);
    tbCooIni.SetVisible(!porData);
    tbCooFim.SetVisible(!porData);
    const TRotulosFaixa& rotulos = porData ? kRotulosData : kRotulosCoo;
    lblPar1.SetText(rotulos.inicial);
    lblPar2.SetText(rotulos.final);
    for (const TButton* botao : {&btGera, &btCancela, &btBuscarMFD, &btBuscarTXT}) botao->SetEnabled(!FGerando);
}

void TFormGeraXmlCfe::TipoSelected() { AjustaControles(); }

void TFormGeraXmlCfe::btBuscarMFDClick() {
    OpenMFDFileDialog.Filter = kFiltroArquivo;
    if (OpenMFDFileDialog.Execute()) tbArquivoMFD.SetText(OpenMFDFileDialog.FileName);
}

void TFormGeraXmlCfe::btBuscarTXTClick() {
    std::string pasta = tbDiretorio.Text();
    if (SelectDirectory(pasta)) tbDiretorio.SetText(pasta);
}

void TFormGeraXmlCfe::btCancelaClick() { Close(); }

void TFormGeraXmlCfe::FormKeyPress(char& key) {
    if (key == kEsc) Close();
}

void TFormGeraXmlCfe::btGeraClick() {
    // The buttons come back however the generation ends.
    struct TGerando {
        TFormGeraXmlCfe& janela;
        explicit TGerando(TFormGeraXmlCfe& j) : janela(j) {
            janela.FGerando = true;
            janela.AjustaControles();
        }
        ~TGerando() {
            janela.FGerando = false;
            janela.AjustaControles();
        }
    } gerando(*this);
    const std::string inicio = FormataDataHora(DataHoraDe(tbPar1), kFormatoData);
    const std::string fim = FormataDataHora(DataHoraDe(tbPar2), kFormatoData);
    const std::string origem = tbArquivoMFD.Text();
    const std::string pasta = tbDiretorio.Text();
    // The DLL writes its progress beside the files it makes, in the output folder.
    TAguarde espera(pasta.empty() ? std::string() : PastaComBarraFinal(pasta), this);
    int retorno = 0;
    // The fifth argument is always a null pointer, as an empty text goes.
    if (rbData.Checked()) {
        retorno = espera.Executa([origem, pasta, inicio, fim] {
            return DLLQuorMFD->QuorGeraXmlCfePorData(origem, pasta, inicio, fim, std::string());
        });
    } else {
        int primeiro = 0, ultimo = 0;
        LeCoo(tbCooIni, tbCooFim, primeiro, ultimo);
        retorno = espera.Executa([origem, pasta, primeiro, ultimo] {
            return DLLQuorMFD->QuorGeraXmlCfePorCOO(origem, pasta, primeiro, ultimo, std::string());
        });
    }
    if (retorno != kQuorMfdOk) return TDLLQuorMFD::MostraErroRetorno(retorno);
    ShowMessage(kSucesso);
}
