#include "Campos.h"

#include <climits>

#include "ConvencaoDLL.h"
#include "Faixas.h"
#include "Quorfi32.h"

bool RecusaCampo(const TControl& campo, const std::string& mensagem) {
    MessageDlg(mensagem, mtError, mbOK);
    campo.SetFocus();
    return false;
}

bool ConfereFaixa(const TEdit& campo, int minimo, int maximo, const std::string& mensagem) {
    const int valor = StrToInt(campo.Text());
    return (valor >= minimo && valor <= maximo) || RecusaCampo(campo, mensagem);
}

bool ConfereMinimo(const TEdit& campo, int minimo, const std::string& mensagem) {
    return ConfereFaixa(campo, minimo, INT_MAX, mensagem);
}

bool ConfereNumero(const TEdit& campo, int minimo, const std::string& mensagem) {
    try {
        if (StrToInt(campo.Text()) >= minimo) return true;
    } catch (const EConvertError&) {
    }
    return RecusaCampo(campo, mensagem);
}

void ConfereNumeroAoSair(const TEdit& campo, int minimo, const std::string& mensagem) {
    HWND foco = ::GetFocus();
    const bool deixado =
        foco && foco != campo.Handle() && ::GetAncestor(foco, GA_ROOT) == ::GetAncestor(campo.Handle(), GA_ROOT);
    if (deixado) ConfereNumero(campo, minimo, mensagem);
}

bool ConferePreenchido(const TControl& campo, const std::string& mensagem) {
    return !campo.Text().empty() || RecusaCampo(campo, mensagem);
}

bool ConfereOrdem(const TEdit& inicial, const TEdit& final, const std::string& mensagem) {
    return StrToInt(final.Text()) >= StrToInt(inicial.Text()) || RecusaCampo(inicial, mensagem);
}

bool ConfereDatas(const TDateTimePicker& inicial, const TDateTimePicker& final, const std::string& mensagem) {
    return !(inicial.DateTime() > final.DateTime()) || RecusaCampo(inicial, mensagem);
}

void IniciaCampoNumero(const TEdit& campo, int maximo, const std::string& texto) {
    campo.SetText(texto);
    campo.SetMaxLength(maximo);
    campo.SetKeyFilter(TeclaDeNumero);
}

void IniciaDatas(const TDateTimePicker& inicial, const TDateTimePicker& final) {
    const TDateTime agora = Now();
    inicial.SetDateTime(agora);
    final.SetDateTime(agora);
}

DataHora DataHoraDe(const TDateTimePicker& seletor) {
    const TDateTime valor = seletor.DateTime();
    DataHora resultado;
    CompoeDataHora(DataCivil{valor.Year, valor.Month, valor.Day, valor.Hour, valor.Minute, valor.Second}, resultado);
    return resultado;
}

bool LeChaveImpressora(ChaveImpressora& chave) {
    std::string retorno;
    const int resultado = ChamaDLL(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos, Saida(retorno, kQuorfiKeyChars));
    const bool lida = resultado == 1 && SeparaChave(retorno, chave);
    if (!lida) chave = ChaveImpressora();
    return lida;
}

void CapturaChave(const TEdit& chave, const TEdit& expoente) {
    ChaveImpressora lida;
    LeChaveImpressora(lida);
    chave.SetText(lida.chave);
    expoente.SetText(lida.expoente);
}
