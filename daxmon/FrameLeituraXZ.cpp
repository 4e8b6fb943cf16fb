#include "FrameLeituraXZ.h"

#include <data/Formats.h>

#include <utility>

#include "Datas.h"

TFrameLeituraXZ::TFrameLeituraXZ(TForm* form)
    : TFrameDetalhe(form),
      PageLeituraXZ{form, IDC_DOC_PAGELEITURAXZ},
      LbNaoFiscalTotal{form, IDC_DOC_LBNAOFISCALTOTAL},
      LbTempoEmitindo{form, IDC_DOC_LBTEMPOEMITINDO},
      LbTempoOperacional{form, IDC_DOC_LBTEMPOOPERACIONAL} {}

TFrameDetalhe::TDescricao TFrameLeituraXZ::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryLeituras, {"select * from LeiturasX_ReducoesZ where contCOO = @COO"}},
        {&QueryTotNaoFiscais,
         {"SELECT OperacoesNF.Tipo,OperacoesNF.Descricao,OperNFPorDocumento.ContCON,OperNFPorDocumento.Valor",
          "FROM (LeiturasX_ReducoesZ INNER JOIN OperNFPorDocumento ON LeiturasX_ReducoesZ.contCOO = "
          "OperNFPorDocumento.contCOODoc) INNER JOIN OperacoesNF ON OperacoesNF.IdRegOperacaoNF = OperNFPorDocumento.IdTipo",
          "WHERE LeiturasX_ReducoesZ.contCOO = @myCOO", "ORDER BY OperacoesNF.Tipo;"}},
        {&QueryGerenciais,
         {"SELECT TiposRelGerenciais.Tipo, TiposRelGerenciais.Nome, RGPorReducao.ContCer",
          "FROM (LeiturasX_ReducoesZ INNER JOIN RGPorReducao ON LeiturasX_ReducoesZ.contCOO = RGPorReducao.contCOOReducao) "
          "INNER JOIN TiposRelGerenciais ON TiposRelGerenciais.IdRegRelGerencial = RGPorReducao.IdTipo",
          "WHERE LeiturasX_ReducoesZ.contCOO = @MyParameter", "ORDER BY TiposRelGerenciais.Tipo;"}},
        {&QueryMeiosPgto,
         {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
          "FROM (LeiturasX_ReducoesZ INNER JOIN PgtosPorDocumento ON LeiturasX_ReducoesZ.contCOO = "
          "PgtosPorDocumento.contCOODoc) INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
          "WHERE LeiturasX_ReducoesZ.contCOO = @myParameter", "ORDER BY MeiosPgto.Tipo;"}},
    };
    d.fontes = {{&DSLeituras, &QueryLeituras},
                {&DSTotNaoFiscais, &QueryTotNaoFiscais},
                {&DSGerenciais, &QueryGerenciais},
                {&DSMeiosPgto, &QueryMeiosPgto}};
    d.paginas = {{"Contadores", IDD_DOC_XZ_CONTADORES},
                 {"Totalizadores", IDD_DOC_XZ_TOTALIZADORES},
                 {"ICMS", IDD_DOC_XZ_ICMS},
                 {"ISSQN", IDD_DOC_XZ_ISSQN},
                 {"Não tributados", IDD_DOC_XZ_NAOTRIBUTADOS},
                 {"Não fiscais", IDD_DOC_XZ_NAOFISCAIS},
                 {"Relatórios Gerenciais", IDD_DOC_XZ_GERENCIAIS},
                 {"Meios de pagamento", IDD_DOC_XZ_MEIOSPGTO},
                 {"Outros", IDD_DOC_XZ_OUTROS}};
    d.primeira = 1;
    d.ligacoes = {
        {IDC_DOC_XZ_CRZ, &DSLeituras, "contCRZ"},
        {IDC_DOC_XZ_CRO, &DSLeituras, "contCRO"},
        {IDC_DOC_XZ_GNF, &DSLeituras, "contGNF"},
        {IDC_DOC_XZ_CDC, &DSLeituras, "contCDC"},
        {IDC_DOC_XZ_NFC, &DSLeituras, "contNFC"},
        {IDC_DOC_XZ_GRG, &DSLeituras, "contGRG"},
        {IDC_DOC_XZ_CCF, &DSLeituras, "contCCF_CBP"},
        {IDC_DOC_XZ_CFC, &DSLeituras, "contCFC_BPC"},
        {IDC_DOC_XZ_CFD, &DSLeituras, "contCFD"},
        {IDC_DOC_XZ_GT, &DSLeituras, "totalGT"},
        {IDC_DOC_XZ_VB, &DSLeituras, "totalVB"},
        {IDC_DOC_XZ_CANCICMS, &DSLeituras, "totalCancICMS"},
        {IDC_DOC_XZ_DESCICMS, &DSLeituras, "totalDescICMS"},
        {IDC_DOC_XZ_ISSQN, &DSLeituras, "totalISSQN"},
        {IDC_DOC_XZ_CANCISSQN, &DSLeituras, "totalCancISSQN"},
        {IDC_DOC_XZ_DESCISSQN, &DSLeituras, "totalDescISSQN"},
        {IDC_DOC_XZ_VENDALIQUIDA, &DSLeituras, "totalVendaLiquida"},
        {IDC_DOC_XZ_ACRESICMS, &DSLeituras, "totalAcresICMS"},
        {IDC_DOC_XZ_ACRESISSQN, &DSLeituras, "totalAcresISSQN"},
        {IDC_DOC_XZ_STICMS, &DSLeituras, "totalSubstTributariaICMS"},
        {IDC_DOC_XZ_ISENTOICMS, &DSLeituras, "totalIsencaoICMS"},
        {IDC_DOC_XZ_NAOINCICMS, &DSLeituras, "totalNaoIncidenciaICMS"},
        {IDC_DOC_XZ_STISSQN, &DSLeituras, "totalSubstTributariaISSQN"},
        {IDC_DOC_XZ_ISENTOISSQN, &DSLeituras, "totalIsencaoISSQN"},
        {IDC_DOC_XZ_NAOINCISSQN, &DSLeituras, "totalNaoIncidenciaISSQN"},
        {IDC_DOC_XZ_CANCNF, &DSLeituras, "totalCancNF"},
        {IDC_DOC_XZ_ACRESNF, &DSLeituras, "totalAcresNF"},
        {IDC_DOC_XZ_DESCNF, &DSLeituras, "totalDescNF"},
        {IDC_DOC_XZ_NCN, &DSLeituras, "indNCN"},
        {IDC_DOC_XZ_MFDSERIE, &DSLeituras, "mfdNumSerie"},
        {IDC_DOC_XZ_MFDRESTANTE, &DSLeituras, "mfdRestante"},
    };
    d.grades = {
        {IDC_DOC_XZ_NAOFISCAIS, &DSTotNaoFiscais, {}},
        {IDC_DOC_XZ_GERENCIAIS, &DSGerenciais, {}},
        {IDC_DOC_XZ_MEIOSPGTO, &DSMeiosPgto, {}},
    };
    d.esticados = {
        {IDC_DOC_XZ_NAOFISCAIS, 0, 100, false},
        {IDC_DOC_XZ_GERENCIAIS, 0, 100, true},
        {IDC_DOC_XZ_MEIOSPGTO, 0, 100, true},
    };
    return d;
}

void TFrameLeituraXZ::AjustaDados() {
    QueryMeiosPgto.SetDisplayValues("TEF", "sim;não");
    QueryTotNaoFiscais.AfterOpen = [this] { QueryTotNaoFiscaisAfterOpen(); };
}

void TFrameLeituraXZ::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    for (TQuery* consulta : {&QueryLeituras, &QueryTotNaoFiscais, &QueryGerenciais, &QueryMeiosPgto})
        consulta->Close();
    QueryLeituras.Params(0).SetValue(coo);
    QueryLeituras.Open();
    for (TQuery* consulta : {&QueryTotNaoFiscais, &QueryGerenciais, &QueryMeiosPgto}) {
        consulta->Params(0).SetValue(coo);
        consulta->Open();
    }
    MostraDuracoes();
    traz();
}

void TFrameLeituraXZ::MostraDuracoes() {
    const std::pair<const char*, TLabel*> duracoes[] = {{"tempoEmitindoFiscal", &LbTempoEmitindo},
                                                        {"tempoOperacional", &LbTempoOperacional}};
    for (const auto& [campo, rotulo] : duracoes) {
        std::string texto;
        const bool linha = QueryLeituras.Active() && !QueryLeituras.IsEmpty();
        const TValue valor = linha ? QueryLeituras.FieldByName(campo).Value() : TValue();
        DataHora momento;
        if (valor.kind() == TValue::Date && DataHoraDeSerial(valor.AsDate(), momento))
            texto = TextoDuracaoDesde1970(momento);
        rotulo->SetText(texto);
    }
}

void TFrameLeituraXZ::QueryTotNaoFiscaisAfterOpen() {
    int64_t centavos = 0;
    const TField& valor = QueryTotNaoFiscais.FieldByName("Valor");
    for (int linha = 0; linha < QueryTotNaoFiscais.RecordCount(); ++linha)
        centavos += QueryTotNaoFiscais.RowValues(linha).at(static_cast<size_t>(valor.Index())).AsCents();
    LbNaoFiscalTotal.SetText(FormatDecimal(kReais, centavos, 2));
}
