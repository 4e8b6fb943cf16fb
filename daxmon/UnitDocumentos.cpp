#include "UnitDocumentos.h"

#include <data/Formats.h>

#include <algorithm>
#include <string>

#include "Datas.h"
#include "TiposDocumento.h"

namespace {

const char kFalhaAbertura[] = "Não Foi possível abrir o banco de dados!";
const char kCooNaoEncontrado[] = "COO não Encontrado!";
const char kTodosDocumentos[] = "Todos os Documentos";
// The filter list's value for no filter: no document has that code.
const LPARAM kSemFiltro = 1;
// The closing labels' amounts, and what they show of an amount the receipt has not.
const char kReais[] = "R$ 0.00";
const char kReaisZero[] = "R$ 0,00";
const int kCodigoVerao = 86;  // "V"
const int kMaximoCoo = 3;

// Columns of the documents grid: 1 to 11 are the table's, in its order.
enum ColunaDocumentos {
    kColunaNumero = 0,
    kColunaCoo = 1,
    kColunaHoraInicio = 2,
    kColunaHoraTermino = 3,
    kColunaVerao = 4,
    kColunaTipo = 5,
    kColunaNomeTipo = 12,
    kColunaData = 13,
    kColunaHorario = 14,
    kColunaImagemVerao = 15,
};

// Pages of the fiscal-memory set whose rates are those of their summaries.
const int kPaginaResumosMensais = 5;
const int kPaginaResumosUsuario = 6;

// The kinds in a stable order, whatever order the database gives.
const char kSqlTipos[] = "SELECT DISTINCT (TipoDocumento) FROM Documentos ORDER BY TipoDocumento";
const char kSqlSequencia[] = "Select * from SeqLojaECF";

// Each value a query takes is a parameter; the COO of the selected document too.
struct TextoConsulta {
    TQuery TFormDocumento::*consulta;
    std::vector<std::string> linhas;
};
const TextoConsulta kConsultas[] = {
    {&TFormDocumento::QueryCupom, {"select * from CuponsFiscais where contCOO = @COO"}},
    {&TFormDocumento::QueryLeituras, {"select * from LeiturasX_ReducoesZ where contCOO = @COO"}},
    {&TFormDocumento::QueryCupomCancelamento, {"Select * from CF_BP_CanceladosAPosteriori where contCOO = @COO"}},
    {&TFormDocumento::QueryComprovanteNF, {"select * from ComprovantesNF where contCOO = @COO"}},
    {&TFormDocumento::QueryTotNaoFiscais,
     {"SELECT OperacoesNF.Tipo,OperacoesNF.Descricao,OperNFPorDocumento.ContCON,OperNFPorDocumento.Valor",
      "FROM (LeiturasX_ReducoesZ INNER JOIN OperNFPorDocumento ON LeiturasX_ReducoesZ.contCOO = "
      "OperNFPorDocumento.contCOODoc) INNER JOIN OperacoesNF ON OperacoesNF.IdRegOperacaoNF = OperNFPorDocumento.IdTipo",
      "WHERE LeiturasX_ReducoesZ.contCOO = @myCOO", "ORDER BY OperacoesNF.Tipo;"}},
    {&TFormDocumento::QueryGerenciais,
     {"SELECT TiposRelGerenciais.Tipo, TiposRelGerenciais.Nome, RGPorReducao.ContCer",
      "FROM (LeiturasX_ReducoesZ INNER JOIN RGPorReducao ON LeiturasX_ReducoesZ.contCOO = RGPorReducao.contCOOReducao) "
      "INNER JOIN TiposRelGerenciais ON TiposRelGerenciais.IdRegRelGerencial = RGPorReducao.IdTipo",
      "WHERE LeiturasX_ReducoesZ.contCOO = @MyParameter", "ORDER BY TiposRelGerenciais.Tipo;"}},
    {&TFormDocumento::QueryMeiosPgto,
     {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
      "FROM (LeiturasX_ReducoesZ INNER JOIN PgtosPorDocumento ON LeiturasX_ReducoesZ.contCOO = "
      "PgtosPorDocumento.contCOODoc) INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
      "WHERE LeiturasX_ReducoesZ.contCOO = @myParameter", "ORDER BY MeiosPgto.Tipo;"}},
    {&TFormDocumento::QueryMeiosPgtoCupom,
     {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
      "FROM (CuponsFiscais INNER JOIN PgtosPorDocumento ON CuponsFiscais.contCOO = PgtosPorDocumento.contCOODoc) "
      "INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
      "WHERE CuponsFiscais.contCOO = @MyParameter", "ORDER BY MeiosPgto.Tipo;"}},
    {&TFormDocumento::QueryMeiosPgtoCNF,
     {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
      "FROM (ComprovantesNF INNER JOIN PgtosPorDocumento ON ComprovantesNF.contCOO = PgtosPorDocumento.contCOODoc) "
      "INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
      "WHERE ComprovantesNF.contCOO = @MyParameter", "ORDER BY MeiosPgto.Tipo"}},
    {&TFormDocumento::QueryRelatGerencial,
     {"SELECT contGNF,contGRG,contCer,textoRelatorio, Documentos.contCOO",
      "FROM Documentos INNER JOIN RelatoriosGerenciais ON Documentos.contCOO = RelatoriosGerenciais.contCOO",
      "WHERE Documentos.contCOO = @MyParameter"}},
    {&TFormDocumento::QueryComprovante,
     {"SELECT  Documentos.contCOO,contGNF,contCDC,CNPJ_CPFConsumidor,Nome,Endereco,MeiosPgto.Descricao, "
      "NumeroParcelas, ValorCompra, ValorPgto, contCOOVinculado, TextoAdministradora",
      "FROM ((Documentos INNER JOIN DebitoCredito ON Documentos.contCOO = DebitoCredito.contCOO)",
      "INNER JOIN MeiosPgto ON MeiosPgto.IDRegMeioPgto = DebitoCredito.FormaPgto)",
      "WHERE Documentos.contCOO = @MyParameter"}},
    {&TFormDocumento::QueryMemoria,
     {"SELECT Documentos.contCOO, contGNF, contCRZ, contCRO, contCFD, RedZRestantes, "
      "VersaoSBInicial,CodificacaoGT, dataProgGt",
      "FROM Documentos INNER JOIN LeiturasMemoriaFiscal ON Documentos.contCOO = LeiturasMemoriaFiscal.contCOO",
      "WHERE Documentos.contCOO = @MyParameters"}},
    {&TFormDocumento::QueryComprovanteNFItens,
     {"SELECT Descricao, contCon,Tipo,valor FROM ((ComprovantesNF inner join OperNFPorDocumento on "
      "OperNFPorDocumento.contCOODoc = ComprovantesNF.contCOO)",
      "inner join OperacoesNF on OperacoesNF.IdRegOperacaoNF = OperNFPorDocumento.Idtipo)", "where",
      " ComprovantesNF.contCOO = @MyParam"}},
    {&TFormDocumento::QueryEstorno,
     {"Select contCOO, contGNF, Origem.Descricao as FormaOrigem, Destino.Descricao as FormaDestino,Valor  from "
      "((Estornos inner join MeiosPgto as Origem on Origem.IdRegMeioPgto = Estornos.TipoOrigem) ",
      "inner join MeiosPgto as Destino on Destino.IdRegMeioPgto = Estornos.TipoDestino)", "where",
      "contCOO = @MayParameters"}},
};

// The rates of a reduction, or of a summary, by the summary's own key: each
// table's rows join the rates of their own ids.
std::vector<std::string> SqlAliquotas(const char* tabela, const char* chave) {
    const std::string t = tabela;
    return {"SELECT Aliquota, ValorTotal,CodTotalizador",
            "FROM " + t + " INNER JOIN TotalizacaoAliquotas ON " + t + "." + chave +
                " = TotalizacaoAliquotas.CodTotalizador",
            "WHERE " + t + ".contCooLeitMF = @MyParam1 and", "TotalizacaoAliquotas.CodTotalizador = @MyParam2 and",
            "TotalizacaoAliquotas.TipoTotal = @MyParam3", "order by  Aliquota"};
}

struct Detalhe {
    TTable TFormDocumento::*tabela;
    const char* nome;
    TDataSource TFormDocumento::*mestre;
    const char* campoDetalhe;
};
const Detalhe kDetalhes[] = {
    {&TFormDocumento::TbItemCupomFiscal, "ItensPorCupom", &TFormDocumento::DSCupom, "contCOOCupom"},
    {&TFormDocumento::TbReinicioOperacao, "ReinicioPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TBMemContribuinte, "ContribuintesPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TBImpressaoMFD, "ImpressaoMFDPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TbMemReducoes, "ReducoesPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TbResumoMensal, "ResumoMensalRedZ", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TBResumoUsuario, "ResumoGeralRedZ", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TbVersaoSB, "VersoesSBPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
    {&TFormDocumento::TbCartoesMFD, "NSMFDsPorLeitMF", &TFormDocumento::DSMemoria, "contCOOLeitMF"},
};

// The read-only fields and the column each shows.
struct Ligacao {
    int id;
    TDataSource TFormDocumento::*fonte;
    const char* campo;
};
const Ligacao kLigacoes[] = {
    {IDC_DOC_SERIAL, &TFormDocumento::DSECF, "IDNumSerie"},
    {IDC_DOC_MARCA, &TFormDocumento::DSECF, "Marca"},
    {IDC_DOC_MODELO, &TFormDocumento::DSECF, "Modelo"},
    {IDC_DOC_TIPO, &TFormDocumento::DSECF, "Tipo"},
    {IDC_DOC_CLICHE, &TFormDocumento::DSCliches, "Texto"},
    {IDC_DOC_CNPJ, &TFormDocumento::DSContribuinte, "CNPJ"},
    {IDC_DOC_INSCESTADUAL, &TFormDocumento::DSContribuinte, "InscEstadual"},
    {IDC_DOC_INSCMUNICIPAL, &TFormDocumento::DSContribuinte, "InscMunicipal"},
    // The receipt's own counter beside its caption "(CCF)", not its COO.
    {IDC_DOC_CUPOM_CCF, &TFormDocumento::DSCupom, "contCCF"},
    {IDC_DOC_CUPOM_CNPJ, &TFormDocumento::DSCupom, "CNPJ_CPFConsumidor"},
    {IDC_DOC_CUPOM_NOME, &TFormDocumento::DSCupom, "Nome"},
    {IDC_DOC_CUPOM_ENDERECO, &TFormDocumento::DSCupom, "Endereco"},
    {IDC_DOC_CUPOM_TEXTO, &TFormDocumento::DSCupom, "TextoSuplementar"},
    {IDC_DOC_XZ_CRZ, &TFormDocumento::DSLeituras, "contCRZ"},
    {IDC_DOC_XZ_CRO, &TFormDocumento::DSLeituras, "contCRO"},
    {IDC_DOC_XZ_GNF, &TFormDocumento::DSLeituras, "contGNF"},
    {IDC_DOC_XZ_CDC, &TFormDocumento::DSLeituras, "contCDC"},
    {IDC_DOC_XZ_NFC, &TFormDocumento::DSLeituras, "contNFC"},
    {IDC_DOC_XZ_GRG, &TFormDocumento::DSLeituras, "contGRG"},
    {IDC_DOC_XZ_CCF, &TFormDocumento::DSLeituras, "contCCF_CBP"},
    {IDC_DOC_XZ_CFC, &TFormDocumento::DSLeituras, "contCFC_BPC"},
    {IDC_DOC_XZ_CFD, &TFormDocumento::DSLeituras, "contCFD"},
    {IDC_DOC_XZ_GT, &TFormDocumento::DSLeituras, "totalGT"},
    {IDC_DOC_XZ_VB, &TFormDocumento::DSLeituras, "totalVB"},
    {IDC_DOC_XZ_CANCICMS, &TFormDocumento::DSLeituras, "totalCancICMS"},
    {IDC_DOC_XZ_DESCICMS, &TFormDocumento::DSLeituras, "totalDescICMS"},
    {IDC_DOC_XZ_ISSQN, &TFormDocumento::DSLeituras, "totalISSQN"},
    {IDC_DOC_XZ_CANCISSQN, &TFormDocumento::DSLeituras, "totalCancISSQN"},
    {IDC_DOC_XZ_DESCISSQN, &TFormDocumento::DSLeituras, "totalDescISSQN"},
    {IDC_DOC_XZ_VENDALIQUIDA, &TFormDocumento::DSLeituras, "totalVendaLiquida"},
    {IDC_DOC_XZ_ACRESICMS, &TFormDocumento::DSLeituras, "totalAcresICMS"},
    {IDC_DOC_XZ_ACRESISSQN, &TFormDocumento::DSLeituras, "totalAcresISSQN"},
    {IDC_DOC_XZ_STICMS, &TFormDocumento::DSLeituras, "totalSubstTributariaICMS"},
    {IDC_DOC_XZ_ISENTOICMS, &TFormDocumento::DSLeituras, "totalIsencaoICMS"},
    {IDC_DOC_XZ_NAOINCICMS, &TFormDocumento::DSLeituras, "totalNaoIncidenciaICMS"},
    {IDC_DOC_XZ_STISSQN, &TFormDocumento::DSLeituras, "totalSubstTributariaISSQN"},
    {IDC_DOC_XZ_ISENTOISSQN, &TFormDocumento::DSLeituras, "totalIsencaoISSQN"},
    {IDC_DOC_XZ_NAOINCISSQN, &TFormDocumento::DSLeituras, "totalNaoIncidenciaISSQN"},
    {IDC_DOC_XZ_CANCNF, &TFormDocumento::DSLeituras, "totalCancNF"},
    {IDC_DOC_XZ_ACRESNF, &TFormDocumento::DSLeituras, "totalAcresNF"},
    {IDC_DOC_XZ_DESCNF, &TFormDocumento::DSLeituras, "totalDescNF"},
    {IDC_DOC_XZ_NCN, &TFormDocumento::DSLeituras, "indNCN"},
    {IDC_DOC_XZ_MFDSERIE, &TFormDocumento::DSLeituras, "mfdNumSerie"},
    {IDC_DOC_XZ_MFDRESTANTE, &TFormDocumento::DSLeituras, "mfdRestante"},
    {IDC_DOC_MF_GNF, &TFormDocumento::DSMemoria, "contGNF"},
    {IDC_DOC_MF_CRZ, &TFormDocumento::DSMemoria, "contCRZ"},
    {IDC_DOC_MF_CFD, &TFormDocumento::DSMemoria, "contCFD"},
    {IDC_DOC_MF_CRO, &TFormDocumento::DSMemoria, "contCRO"},
    {IDC_DOC_MF_RESTANTES, &TFormDocumento::DSMemoria, "RedZRestantes"},
    {IDC_DOC_MF_VERSAOINICIAL, &TFormDocumento::DSMemoria, "VersaoSBInicial"},
    {IDC_DOC_MF_CODIFICACAOGT, &TFormDocumento::DSMemoria, "CodificacaoGT"},
    {IDC_DOC_MF_DATAPROGGT, &TFormDocumento::DSMemoria, "dataProgGt"},
    {IDC_DOC_CANC_CCF, &TFormDocumento::DSCupomCancelamento, "contCCF"},
    {IDC_DOC_CANC_CFC, &TFormDocumento::DSCupomCancelamento, "contCFC"},
    {IDC_DOC_CANC_COO, &TFormDocumento::DSCupomCancelamento, "contCOO"},
    {IDC_DOC_CANC_TOTAL, &TFormDocumento::DSCupomCancelamento, "TotalOperacao"},
    {IDC_DOC_CANC_DESCICMS, &TFormDocumento::DSCupomCancelamento, "DescICMSCanc"},
    {IDC_DOC_CANC_DESCISSQN, &TFormDocumento::DSCupomCancelamento, "DescISSQNCanc"},
    {IDC_DOC_CANC_CCD, &TFormDocumento::DSCupomCancelamento, "CDCsCancelados"},
    {IDC_DOC_EST_GNF, &TFormDocumento::DSEstorno, "contGNF"},
    {IDC_DOC_EST_VALOR, &TFormDocumento::DSEstorno, "Valor"},
    {IDC_DOC_EST_COO, &TFormDocumento::DSEstorno, "contCOO"},
    {IDC_DOC_GER_GNF, &TFormDocumento::DSRelatGerencial, "contGNF"},
    {IDC_DOC_GER_GRG, &TFormDocumento::DSRelatGerencial, "contGRG"},
    {IDC_DOC_GER_CER, &TFormDocumento::DSRelatGerencial, "contCer"},
    {IDC_DOC_GER_TEXTO, &TFormDocumento::DSRelatGerencial, "textoRelatorio"},
    {IDC_DOC_CDC_GNF, &TFormDocumento::DSComprovante, "contGNF"},
    {IDC_DOC_CDC_CDC, &TFormDocumento::DSComprovante, "contCDC"},
    {IDC_DOC_CDC_NOME, &TFormDocumento::DSComprovante, "Nome"},
    {IDC_DOC_CDC_CNPJ, &TFormDocumento::DSComprovante, "CNPJ_CPFConsumidor"},
    {IDC_DOC_CDC_ENDERECO, &TFormDocumento::DSComprovante, "Endereco"},
    {IDC_DOC_CDC_VINCULADO, &TFormDocumento::DSComprovante, "contCOOVinculado"},
    {IDC_DOC_CDC_VALORCOMPRA, &TFormDocumento::DSComprovante, "ValorCompra"},
    {IDC_DOC_CDC_VALORPGTO, &TFormDocumento::DSComprovante, "ValorPgto"},
    {IDC_DOC_CDC_PARCELAS, &TFormDocumento::DSComprovante, "NumeroParcelas"},
    {IDC_DOC_CDC_TEXTO, &TFormDocumento::DSComprovante, "TextoAdministradora"},
    {IDC_DOC_CNF_GNF, &TFormDocumento::DSComprovanteNF, "contGNF"},
    {IDC_DOC_CNF_CNPJ, &TFormDocumento::DSComprovanteNF, "CNPJ_CPFConsumidor"},
    {IDC_DOC_CNF_NOME, &TFormDocumento::DSComprovanteNF, "Nome"},
    {IDC_DOC_CNF_ENDERECO, &TFormDocumento::DSComprovanteNF, "Endereco"},
    {IDC_DOC_CNF_TEXTO, &TFormDocumento::DSComprovanteNF, "TextoSuplementar"},
};

// The data grids; without columns, every column of the query.
struct Grade {
    int id;
    TDataSource TFormDocumento::*fonte;
    std::vector<TDBGridColumn> colunas;
};
const std::vector<TDBGridColumn> kColunasResumo = {
    {"VendaBruta", "Venda Bruta"}, {"DescICMS", "Desc. ICMS"},   {"DescISSQN", "Desc. ISSQN"},
    {"CancICMS", "Canc. ICMS"},    {"CancISSQN", "Canc. ISSQN"}, {"OperacoesNF", "Operações NF"},
};
std::vector<TDBGridColumn> Mais(std::vector<TDBGridColumn> primeiras, const std::vector<TDBGridColumn>& outras) {
    primeiras.insert(primeiras.end(), outras.begin(), outras.end());
    return primeiras;
}
const std::vector<TDBGridColumn> kColunasAliquotas = {{"Aliquota", "ST", 50}, {"ValorTotal", "Total", 80}};
const Grade kGrades[] = {
    {IDC_DOC_CUPOM_ITENS,
     &TFormDocumento::DSItemCupom,
     {{"HoraInicioCupom", "Horário", 120},
      {"CodigoItem", "Código", 100},
      {"Quantidade", ""},
      {"ValorUnitario", "Valor Unitário"},
      {"ValorTotal", "Valor Total"},
      {"ValorAcrescimo", "Acréscimo"},
      {"ValorDesconto", "Desconto"},
      {"Cancelado", ""},
      {"AcresDescPosterior", "Acre/Desc Posterior"},
      {"ValorPosterior", "Valor Posterior"},
      {"SituacaoTributaria", "Situação Trib."}}},
    {IDC_DOC_CUPOM_PAGAMENTOS,
     &TFormDocumento::DSMeiosPgtoCupom,
     {{"Tipo", "", 50}, {"Descricao", "Descrição", 140}, {"TEF", "", 50}, {"valor", "Valor"}}},
    {IDC_DOC_XZ_NAOFISCAIS, &TFormDocumento::DSTotNaoFiscais, {}},
    {IDC_DOC_XZ_GERENCIAIS, &TFormDocumento::DSGerenciais, {}},
    {IDC_DOC_XZ_MEIOSPGTO, &TFormDocumento::DSMeiosPgto, {}},
    {IDC_DOC_MF_REINICIO,
     &TFormDocumento::DSReinicio,
     {{"contCRO", "CRO", 60}, {"DataHora", "Data e Hora", 140}, {"ErroMemTrabalho", "RAM", 60}}},
    {IDC_DOC_MF_USUARIOS,
     &TFormDocumento::DSMemContribuinte,
     {{"contCRO", "CRO", 50},
      {"DataHoraProg", "Data e Hora", 130},
      {"CNPJ", "", 120},
      {"InscEstadual", "Inscrição Estadual", 110},
      {"InscMunicipal", "Inscrição Municipal", 110},
      {"TipoImpressora", "CF/PB", 50},
      {"UF", "", 40},
      {"ValorGT", "Grande Total", 110}}},
    {IDC_DOC_MF_IMPRESSOES,
     &TFormDocumento::DSImpressaoMFD,
     {{"DataHora", "Data e Hora", 140}, {"contCOOi", "COO Inicial"}, {"contCOOf", "COO Final"}}},
    {IDC_DOC_MF_REDUCOES, &TFormDocumento::DSMemReducoes,
     Mais({{"OrdemContribuinte", "", 60},
           {"contCRZ", "", 60},
           {"contCOORedZ", "", 70},
           {"DataHora", "Data e Hora", 130}},
          kColunasResumo)},
    {IDC_DOC_MF_ALIQREDUCOES, &TFormDocumento::DSAliquotas, kColunasAliquotas},
    {IDC_DOC_MF_MENSAIS, &TFormDocumento::DSResumoMensal,
     Mais({{"OrdemContribuinte", "", 60}, {"Mes", "Mês", 40}, {"Ano", "", 50}}, kColunasResumo)},
    {IDC_DOC_MF_ALIQMENSAIS, &TFormDocumento::DSAliquotas, kColunasAliquotas},
    {IDC_DOC_MF_PORUSUARIO, &TFormDocumento::DSResumoUsuario,
     Mais({{"OrdemContribuinte", "Usuário", 60}}, kColunasResumo)},
    {IDC_DOC_MF_ALIQPORUSUARIO, &TFormDocumento::DSAliquotas, kColunasAliquotas},
    {IDC_DOC_MF_VERSOES,
     &TFormDocumento::DSVersaoSB,
     {{"VersaoSB", "Versão do Software Básico", 160}, {"DataHora", "Data e Hora", 140}}},
    {IDC_DOC_MF_CARTOES,
     &TFormDocumento::DSCartoesMFD,
     {{"mfdNumSerie", "Número de Série", 160}, {"DataHora", "Data e Hora", 140}}},
    {IDC_DOC_CNF_ITENS,
     &TFormDocumento::DsComprovanteNFItens,
     {{"Tipo", "Item", 50}, {"Descricao", "Operação Não Fiscal", 180}, {"contCon", "CON", 60}, {"valor", "Valor"}}},
    {IDC_DOC_CNF_PAGAMENTOS, &TFormDocumento::DSMeiosPgtoCNF, {}},
};

const char kDataHora[] = "dd/mm/yyyy hh:mm:ss";

// The page sets and their pages, in the order of ConjuntoDetalhe.
struct Pagina {
    const char* titulo;
    int modelo;
};
struct ConjuntoPaginas {
    TPageControl TFormDocumento::*paginas;
    std::vector<Pagina> lista;
    int primeira;  // the page shown first
};
const ConjuntoPaginas kConjuntos[kConjuntosDetalhe] = {
    {&TFormDocumento::PageCupom,
     {{"Geral", IDD_DOC_CUPOM_GERAL},
      {"Itens", IDD_DOC_CUPOM_ITENS},
      {"Fechamento", IDD_DOC_CUPOM_FECHAMENTO},
      {"Texto Suplementar", IDD_DOC_CUPOM_TEXTO}},
     0},
    {&TFormDocumento::PageLeituraXZ,
     {{"Contadores", IDD_DOC_XZ_CONTADORES},
      {"Totalizadores", IDD_DOC_XZ_TOTALIZADORES},
      {"ICMS", IDD_DOC_XZ_ICMS},
      {"ISSQN", IDD_DOC_XZ_ISSQN},
      {"Não tributados", IDD_DOC_XZ_NAOTRIBUTADOS},
      {"Não fiscais", IDD_DOC_XZ_NAOFISCAIS},
      {"Relatórios Gerenciais", IDD_DOC_XZ_GERENCIAIS},
      {"Meios de pagamento", IDD_DOC_XZ_MEIOSPGTO},
      {"Outros", IDD_DOC_XZ_OUTROS}},
     1},
    {&TFormDocumento::PageMemoriaFiscal,
     {{"Geral", IDD_DOC_MF_GERAL},
      {"Reinício de Operação", IDD_DOC_MF_REINICIO},
      {"Usuários", IDD_DOC_MF_USUARIOS},
      {"Impressões da MFD", IDD_DOC_MF_IMPRESSOES},
      {"Reduções Z", IDD_DOC_MF_REDUCOES},
      {"Resumos Mensais", IDD_DOC_MF_MENSAIS},
      {"Resumos por Usuário", IDD_DOC_MF_PORUSUARIO},
      {"Versões do SB", IDD_DOC_MF_VERSOES},
      {"Cartões de MFD", IDD_DOC_MF_CARTOES}},
     0},
    {&TFormDocumento::PageControlCancelamentos, {{"Informações do Cancelamento", IDD_DOC_CANCELAMENTO}}, 0},
    {&TFormDocumento::PageControlEstorno, {{"Geral", IDD_DOC_ESTORNO}}, 0},
    {&TFormDocumento::PageGerencial, {{"Geral", IDD_DOC_GERENCIAL}}, 0},
    {&TFormDocumento::PageComprovante,
     {{"Geral", IDD_DOC_CDC_GERAL}, {"Dados da Operação", IDD_DOC_CDC_OPERACAO}, {"Texto Suplementar", IDD_DOC_CDC_TEXTO}},
     0},
    {&TFormDocumento::PageControlComprovanteNF,
     {{"Geral", IDD_DOC_CNF_GERAL},
      {"Itens", IDD_DOC_CNF_ITENS},
      {"Fechamento", IDD_DOC_CNF_FECHAMENTO},
      {"Texto Suplementar", IDD_DOC_CNF_TEXTO}},
     0},
};

// Controls of the pages that take their page's size: the share of its width
// they take (in hundredths; none: as designed) and whether they reach its bottom.
struct Esticado {
    int id;
    int de, ate;
    bool vertical;
};
const int kComoDesenhado = -1;
const Esticado kEsticados[] = {
    {IDC_DOC_CUPOM_ITENS, 0, 100, true},      {IDC_DOC_CUPOM_PAGAMENTOS, 32, 100, true},
    {IDC_DOC_CUPOM_TEXTO, 0, 100, true},      {IDC_DOC_XZ_NAOFISCAIS, 0, 100, false},
    {IDC_DOC_XZ_GERENCIAIS, 0, 100, true},    {IDC_DOC_XZ_MEIOSPGTO, 0, 100, true},
    {IDC_DOC_MF_REINICIO, 0, 100, true},      {IDC_DOC_MF_USUARIOS, 0, 100, true},
    {IDC_DOC_MF_IMPRESSOES, 0, 100, true},    {IDC_DOC_MF_REDUCOES, kComoDesenhado, 0, true},
    {IDC_DOC_MF_ALIQREDUCOES, kComoDesenhado, 0, true}, {IDC_DOC_MF_MENSAIS, kComoDesenhado, 0, true},
    {IDC_DOC_MF_ALIQMENSAIS, kComoDesenhado, 0, true},  {IDC_DOC_MF_PORUSUARIO, kComoDesenhado, 0, true},
    {IDC_DOC_MF_ALIQPORUSUARIO, kComoDesenhado, 0, true}, {IDC_DOC_MF_VERSOES, 0, 100, true},
    {IDC_DOC_MF_CARTOES, 0, 100, true},       {IDC_DOC_GER_TEXTO, 0, 100, true},
    {IDC_DOC_CDC_TEXTO, 0, 100, true},        {IDC_DOC_CNF_ITENS, 0, 100, true},
    {IDC_DOC_CNF_PAGAMENTOS, 32, 100, true},  {IDC_DOC_CNF_TEXTO, 0, 100, true},
};
const int kMargem = 6;
const int kMenorGrade = 40;
const int kMenorDetalhe = 80;

const int kRotulosCupom[] = {IDC_DOC_LBCUPOMSUBTOTAL, IDC_DOC_LBCUPOMACRESCIMO, IDC_DOC_LBCUPOMDESCONTO,
                             IDC_DOC_LBCUPOMTOTAL, IDC_DOC_LBCUPOMTROCO};
const int kRotulosCNF[] = {IDC_DOC_LBCNFSUBTOTAL, IDC_DOC_LBCNFACRESCIMO, IDC_DOC_LBCNFDESCONTO, IDC_DOC_LBCNFTOTAL,
                           IDC_DOC_LBCNFTROCO};

bool TeclaCoo(char tecla) { return tecla == 8 || tecla == 13 || (tecla >= '0' && tecla <= '9'); }

// A value taken from a row or a field for a query: a whole number as a
// number (as the database compares it), anything else as the text it is.
TValue ValorDoTexto(const std::string& texto) {
    int64_t numero = 0;
    return ParseInteger(texto, numero) ? TValue::OfInteger(numero) : TValue::OfText(texto);
}

std::string SemBrancos(const std::string& texto) {
    size_t inicio = 0, fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ') ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
    return texto.substr(inicio, fim - inicio);
}

// A field of the query's current row as text; "" when the query has no row.
std::string TextoDe(TQuery& consulta, const char* campo) {
    return consulta.Active() && !consulta.IsEmpty() ? consulta.FieldByName(campo).AsString() : std::string();
}

bool Cancelado(TQuery& consulta) {
    return consulta.Active() && !consulta.IsEmpty() && consulta.FieldByName("Cancelado").AsBoolean();
}

RECT Retangulo(HWND controle, HWND pai) {
    RECT r = {};
    ::GetWindowRect(controle, &r);
    ::MapWindowPoints(nullptr, pai, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The stamp the window shows on a cancelled receipt or voucher.
HBITMAP DesenhaCarimbo() {
    const int largura = 150, altura = 38;
    HDC tela = ::GetDC(nullptr);
    HBITMAP figura = ::CreateCompatibleBitmap(tela, largura, altura);
    ::ReleaseDC(nullptr, tela);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ antiga = ::SelectObject(dc, figura);
    RECT area = {0, 0, largura, altura};
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    HPEN caneta = ::CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HGDIOBJ canetaAntiga = ::SelectObject(dc, caneta);
    HGDIOBJ pincelAntigo = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, 2, 2, largura - 2, altura - 2, 10, 10);
    HFONT fonte = ::CreateFontA(22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ fonteAntiga = ::SelectObject(dc, fonte);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(200, 0, 0));
    ::DrawTextA(dc, "CANCELADO", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, fonteAntiga);
    ::SelectObject(dc, pincelAntigo);
    ::SelectObject(dc, canetaAntiga);
    ::DeleteObject(fonte);
    ::DeleteObject(caneta);
    ::SelectObject(dc, antiga);
    ::DeleteDC(dc);
    return figura;
}

// The summer-time picture of the grid: a sun with a "V".
HIMAGELIST ImagensDaGrade() {
    const int lado = 16;
    const COLORREF transparente = RGB(255, 0, 255);
    HIMAGELIST imagens = ImageList_Create(lado, lado, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC tela = ::GetDC(nullptr);
    HBITMAP figura = ::CreateCompatibleBitmap(tela, lado, lado);
    ::ReleaseDC(nullptr, tela);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ antiga = ::SelectObject(dc, figura);
    HBRUSH fundo = ::CreateSolidBrush(transparente);
    RECT area = {0, 0, lado, lado};
    ::FillRect(dc, &area, fundo);
    HBRUSH sol = ::CreateSolidBrush(RGB(255, 200, 0));
    HGDIOBJ pincelAntigo = ::SelectObject(dc, sol);
    HGDIOBJ canetaAntiga = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Ellipse(dc, 1, 1, lado - 1, lado - 1);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, "V", 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, canetaAntiga);
    ::SelectObject(dc, pincelAntigo);
    ::SelectObject(dc, antiga);
    ::DeleteDC(dc);
    ImageList_AddMasked(imagens, figura, transparente);
    ::DeleteObject(figura);
    ::DeleteObject(sol);
    ::DeleteObject(fundo);
    return imagens;
}

}  // namespace

TFormDocumento::TFormDocumento() : TForm(IDD_DOCUMENTOS, fsMDIChild) {}

TFormDocumento::~TFormDocumento() {
    if (imagens_) ImageList_Destroy(imagens_);
}

std::string TFormDocumento::TextoConexao(const std::string& arquivo) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + arquivo +
           ";Mode=Share Deny None;Extended Properties=\"\";Persist Security Info=False;Jet OLEDB:System "
           "database=\"\";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";";
}

TFormDocumento* TFormDocumento::CreateConexao(const std::string& conexao) {
    auto* janela = new TFormDocumento();
    Application->Own(janela);
    janela->dbConexao.SetConnectionString(conexao);
    try {
        janela->dbConexao.Open();
    } catch (const std::exception&) {
        Application->Free(janela);
        MessageDlg(kFalhaAbertura, mtError, mbOK);
        return nullptr;
    }
    return janela;
}

TFormDocumento* TFormDocumento::Abre(const std::string& conexao) {
    TFormDocumento* janela = CreateConexao(conexao);
    if (!janela) return nullptr;
    try {
        janela->AbreTabelas();
    } catch (const std::exception&) {
        // One message, and no window left behind.
        Application->Free(janela);
        MessageDlg(kFalhaAbertura, mtError, mbOK);
        return nullptr;
    }
    janela->Show();
    if (janela->GVDocumentos.RowCount() > 1) {
        janela->PageControl2.SetActivePageIndex(1);
        janela->GVDocumentos.SelectRow(0);
        janela->GVDocumentos.SetFocus();
    }
    return janela;
}

void TFormDocumento::AbreTabelas() {
    tbDocumentos.Open();
    TbContribuinte.Open();
    TbECF.Open();
    TbCliches.Open();
    DataCellSource1.Fill();
}

TPageControl* TFormDocumento::Conjunto(int conjunto) {
    return conjunto >= 0 && conjunto < kConjuntosDetalhe ? &(this->*kConjuntos[conjunto].paginas) : nullptr;
}

void TFormDocumento::PreparaDados() {
    for (TDataSet* conjunto : std::initializer_list<TDataSet*>{
             &tbDocumentos, &TbECF, &TbContribuinte, &TbCliches, &QueryGeral, &QueryCupom, &QueryMeiosPgtoCupom,
             &QueryLeituras, &QueryTotNaoFiscais, &QueryGerenciais, &QueryMeiosPgto, &QueryMemoria, &QueryAliquotas,
             &QueryCupomCancelamento, &QueryEstorno, &QueryRelatGerencial, &QueryComprovante, &QueryComprovanteNF,
             &QueryComprovanteNFItens, &QueryMeiosPgtoCNF, &TbItemCupomFiscal, &TbReinicioOperacao,
             &TBMemContribuinte, &TBImpressaoMFD, &TbMemReducoes, &TbResumoMensal, &TBResumoUsuario, &TbVersaoSB,
             &TbCartoesMFD})
        conjunto->SetConnection(&dbConexao);
    tbDocumentos.SetTableName("Documentos");
    TbECF.SetTableName("IdentidadeECF");
    TbContribuinte.SetTableName("Contribuintes");
    TbCliches.SetTableName("Cliches");
    for (const TextoConsulta& texto : kConsultas) (this->*texto.consulta).SetSQL(texto.linhas);
    QueryAliquotas.SetSQL(SqlAliquotas("ReducoesPorLeitMF", "IDReducaoZ"));
    for (const Detalhe& detalhe : kDetalhes) {
        TTable& tabela = this->*detalhe.tabela;
        tabela.SetTableName(detalhe.nome);
        tabela.SetIndexFieldNames(detalhe.campoDetalhe);
        tabela.SetMasterSource(&(this->*detalhe.mestre), "contCOO");
    }
    tbDocumentos.SetDisplayFormat("HoraTermino", "dd/mm/yy");
    for (TTable* tabela : {&TbReinicioOperacao, &TBImpressaoMFD, &TbMemReducoes, &TbVersaoSB, &TbCartoesMFD})
        tabela->SetDisplayFormat("DataHora", kDataHora);
    TBMemContribuinte.SetDisplayFormat("DataHoraProg", kDataHora);
    QueryMemoria.SetDisplayFormat("dataProgGt", kDataHora);
    TbResumoMensal.SetDisplayFormat("Mes", "00");
    TbReinicioOperacao.SetDisplayValues("ErroMemTrabalho", "Erro;OK");
    for (TQuery* consulta : {&QueryMeiosPgto, &QueryMeiosPgtoCupom, &QueryMeiosPgtoCNF})
        consulta->SetDisplayValues("TEF", "sim;não");
    const std::pair<TDataSource*, TDataSet*> fontes[] = {
        {&DSECF, &TbECF},
        {&DSContribuinte, &TbContribuinte},
        {&DSCliches, &TbCliches},
        {&DSCupom, &QueryCupom},
        {&DSItemCupom, &TbItemCupomFiscal},
        {&DSMeiosPgtoCupom, &QueryMeiosPgtoCupom},
        {&DSLeituras, &QueryLeituras},
        {&DSTotNaoFiscais, &QueryTotNaoFiscais},
        {&DSGerenciais, &QueryGerenciais},
        {&DSMeiosPgto, &QueryMeiosPgto},
        {&DSMemoria, &QueryMemoria},
        {&DSReinicio, &TbReinicioOperacao},
        {&DSMemContribuinte, &TBMemContribuinte},
        {&DSImpressaoMFD, &TBImpressaoMFD},
        {&DSMemReducoes, &TbMemReducoes},
        {&DSResumoMensal, &TbResumoMensal},
        {&DSResumoUsuario, &TBResumoUsuario},
        {&DSVersaoSB, &TbVersaoSB},
        {&DSCartoesMFD, &TbCartoesMFD},
        {&DSAliquotas, &QueryAliquotas},
        {&DSCupomCancelamento, &QueryCupomCancelamento},
        {&DSEstorno, &QueryEstorno},
        {&DSRelatGerencial, &QueryRelatGerencial},
        {&DSComprovante, &QueryComprovante},
        {&DSComprovanteNF, &QueryComprovanteNF},
        {&DsComprovanteNFItens, &QueryComprovanteNFItens},
        {&DSMeiosPgtoCNF, &QueryMeiosPgtoCNF},
    };
    for (const auto& [fonte, conjunto] : fontes) fonte->SetDataSet(conjunto);
    for (TDataSource* fonte : {&DSCupom, &DSLeituras, &DsComprovanteNFItens, &DSCupomCancelamento, &DSEstorno})
        fonte->OnDataChange = [this] { DSCupomDataChange(); };
    DSComprovanteNF.OnDataChange = [this] { DSComprovanteNFDataChange(); };
    for (TDataSource* fonte : {&DSMemReducoes, &DSResumoMensal, &DSResumoUsuario})
        fonte->OnDataChange = [this] { DSMemReducoesDataChange(); };
    QueryTotNaoFiscais.AfterOpen = [this] { QueryTotNaoFiscaisAfterOpen(); };
    DataCellSource1.SetDataSet(&tbDocumentos);
    DataCellSource1.OnAddRow = [this](TGridRow& linha) { DataCellSource1AddRow(linha); };
}

void TFormDocumento::CriaPaginas() {
    SetAlign(IDC_DOC_PAGECONTROL2, alClient);
    PageControl2.AddPage("Informações", IDD_DOC_INFORMACOES);
    PageControl2.AddPage("Documentos", IDD_DOC_DOCUMENTOS);
    // The documents page's parts follow its size before the page sets place their pages.
    AddLayoutStep([this] { PnlCenterResize(); });
    for (const ConjuntoPaginas& conjunto : kConjuntos) {
        TPageControl& paginas = this->*conjunto.paginas;
        for (const Pagina& pagina : conjunto.lista) paginas.AddPage(pagina.titulo, pagina.modelo);
        paginas.SetActivePageIndex(conjunto.primeira);
    }
    AddLayoutStep([this] {
        for (const Esticado& e : kEsticados) {
            HWND controle = Control(e.id);
            if (!controle) continue;
            HWND pagina = ::GetParent(controle);
            RECT area, r = Retangulo(controle, pagina);
            ::GetClientRect(pagina, &area);
            const int largura = area.right - 2 * kMargem;
            LONG esquerda = r.left, direita = r.right;
            if (e.de != kComoDesenhado) {
                esquerda = kMargem + largura * e.de / 100 + (e.de ? kMargem : 0);
                direita = kMargem + largura * e.ate / 100;
            }
            const LONG baixo = e.vertical ? area.bottom - kMargem : r.bottom;
            ::MoveWindow(controle, esquerda, r.top, std::max(direita - esquerda, 10L), std::max(baixo - r.top, 10L),
                         TRUE);
        }
    });
}

void TFormDocumento::FormCreate() {
    PreparaDados();
    CriaPaginas();
    EdFiltro.SetMaxLength(kMaximoCoo);
    EdFiltro.SetKeyFilter(TeclaCoo);
    LbTipoDocumento.SetFont("MS Shell Dlg", 14, true);
    for (const Ligacao& ligacao : kLigacoes) {
        textos_.push_back(std::make_unique<TDBText>(this, ligacao.id));
        textos_.back()->Bind(&(this->*ligacao.fonte), ligacao.campo);
    }
    for (const Grade& grade : kGrades) {
        grades_.push_back(std::make_unique<TDBGrid>(this, grade.id));
        grades_.back()->SetDataSource(&(this->*grade.fonte));
        grades_.back()->SetFieldColumns(grade.colunas);
    }
    std::vector<TGridColumn> colunas = {{"", 40}, {"COO", 70}};
    for (int oculta = kColunaHoraInicio; oculta < kColunaNomeTipo; ++oculta) colunas.push_back({"", 0, false});
    colunas.push_back({"Tipo do Documento", 190});
    colunas.push_back({"Data", 80});
    colunas.push_back({"Horário Inicial - Final", 140});
    colunas.push_back({"Horário Verão", 90, true, true});
    GVDocumentos.SetColumns(colunas);
    imagens_ = ImagensDaGrade();
    GVDocumentos.SetImages(imagens_);
    DataCellSource1.SetGrid(&GVDocumentos);
    HBITMAP carimbo = DesenhaCarimbo();
    AdoptObject(carimbo);
    for (const TControl* imagem : {&ImgCanceladoCupom, &ImgItemCanceladoCNF}) {
        ::SendMessageA(imagem->Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(carimbo));
        imagem->SetVisible(false);
    }
    // The detail area keeps its height as the window grows; the splitter changes it.
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    RECT area;
    ::GetClientRect(pagina, &area);
    alturaDetalhe_ = area.bottom - Retangulo(Splitter1.Handle(), pagina).bottom;
    MostraConjunto(-1);
    Realign();
}

const TEventTable& TFormDocumento::Events() const {
    static const TEventTable tabela = {
        On(IDD_DOC_INFORMACOES, evShow, &TFormDocumento::TabSheet4Show),
        On(IDC_DOC_CBFILTRO, evChange, &TFormDocumento::CbFiltroSelect),
        On(IDC_DOC_EDFILTRO, evKeyUp, &TFormDocumento::EdFiltroKeyUp),
        On(IDC_DOC_GVDOCUMENTOS, evChange, &TFormDocumento::GVDocumentosSelectCell),
        On(IDC_DOC_SPLITTER1, evChange, &TFormDocumento::Splitter1Moved),
        On(IDC_DOC_PAGEMEMORIAFISCAL, evChange, &TFormDocumento::PageMemoriaFiscalChange),
    };
    return tabela;
}

void TFormDocumento::FormShow() {
    if (!dbConexao.Connected()) return;
    QueryGeral.SetSQL(kSqlTipos);
    QueryGeral.Open();
    CbFiltro.Clear();
    CbFiltro.Add(kTodosDocumentos, kSemFiltro);
    CbFiltro.SetItemIndex(0);
    for (int linha = 0; linha < QueryGeral.RecordCount(); ++linha) {
        const TValue& codigo = QueryGeral.RowValues(linha).at(0);
        const TipoDocumento* tipo = codigo.kind() == TValue::Integer ? TipoDoCodigo(codigo.AsInteger()) : nullptr;
        if (tipo) CbFiltro.Add(tipo->nomeLista, tipo->codigo);
    }
    QueryGeral.Close();
}

void TFormDocumento::FormClose(TCloseAction& action) {
    dbConexao.Close();
    EdSequencial.SetText("");
    action = caFree;
}

void TFormDocumento::TabSheet4Show() {
    if (!EdSequencial.Text().empty()) return;
    QueryGeral.SetSQL(kSqlSequencia);
    QueryGeral.Open();
    EdSequencial.SetText(QueryGeral.Fields(1).AsString());
    EdNumLoja.SetText(QueryGeral.Fields(2).AsString());
    QueryGeral.Close();
}

void TFormDocumento::DataCellSource1AddRow(TGridRow& linha) {
    const TValue& codigo = linha.Value(kColunaTipo);
    const TipoDocumento* tipo = codigo.kind() == TValue::Integer ? TipoDoCodigo(codigo.AsInteger()) : nullptr;
    linha.cells[kColunaNomeTipo] = tipo ? tipo->nomeLista : "";
    // A moment the row lacks (or holds as no date) shows as the file holds it.
    const auto momento = [&linha](int coluna, const char* formato) {
        const TValue& valor = linha.Value(coluna);
        return valor.kind() == TValue::Date ? FormatDateTime(formato, valor.AsDate()) : linha.cells[coluna];
    };
    linha.cells[kColunaData] = momento(kColunaHoraInicio, "dd/mm/yyy");
    const std::string inicio = momento(kColunaHoraInicio, "hh:mm:ss"), fim = momento(kColunaHoraTermino, "hh:mm:ss");
    linha.cells[kColunaHorario] = inicio.empty() && fim.empty() ? std::string() : inicio + " - " + fim;
    const TValue& verao = linha.Value(kColunaVerao);
    linha.images[kColunaImagemVerao] = verao.kind() == TValue::Integer && verao.AsInteger() == kCodigoVerao ? 0 : -1;
}

void TFormDocumento::CbFiltroSelect() {
    const int item = CbFiltro.ItemIndex();
    if (item < 0) return;
    const LPARAM valor = CbFiltro.Data(item);
    tbDocumentos.SetFiltered(false);
    if (valor != kSemFiltro) {
        tbDocumentos.SetFilter("TipoDocumento = " + std::to_string(valor));
        tbDocumentos.SetFiltered(true);
    }
    DataCellSource1.Fill();
    if (GVDocumentos.RowCount() > 0) {
        GVDocumentos.SelectRow(0);
        GVDocumentos.SetFocus();
    }
}

void TFormDocumento::EdFiltroKeyUp(WORD& key) {
    if (key != VK_RETURN) return;
    const std::string coo = EdFiltro.Text();
    if (!GVDocumentos.FindNext(kColunaCoo, coo)) {
        // Hidden by the kind filter, perhaps: all the documents, and once more.
        CbFiltro.SetItemIndex(0);
        tbDocumentos.SetFiltered(false);
        DataCellSource1.Fill();
        if (!GVDocumentos.FindNext(kColunaCoo, coo)) MessageDlg(kCooNaoEncontrado, mtError, mbOK);
    }
    GVDocumentos.SetFocus();
}

void TFormDocumento::MostraConjunto(int conjunto) {
    for (int i = 0; i < kConjuntosDetalhe; ++i) {
        TPageControl& paginas = this->*kConjuntos[i].paginas;
        paginas.SetVisible(i == conjunto);
        if (i == conjunto) {
            TPageControl::ShowActivePage(paginas.Handle());
            continue;
        }
        for (const Pagina& pagina : kConjuntos[i].lista)
            if (HWND janela = Control(pagina.modelo)) ::ShowWindow(janela, SW_HIDE);
    }
    conjuntoVisivel_ = conjunto;
    // The set in front is drawn now, its tab strip and its page, once the
    // others are gone from over it: never left to a later repaint.
    if (TPageControl* frente = Conjunto(conjunto)) {
        ::RedrawWindow(frente->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        if (HWND pagina = TPageControl::ActivePage(frente->Handle()))
            ::RedrawWindow(pagina, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void TFormDocumento::GVDocumentosSelectCell() {
    const int linha = GVDocumentos.Row();
    int64_t codigo = 0;
    if (linha < 0 || !ParseInteger(GVDocumentos.Cell(linha, kColunaTipo), codigo)) return;
    const TipoDocumento* tipo = TipoDoCodigo(codigo);
    if (!tipo) return;
    const TValue coo = ValorDoTexto(GVDocumentos.Cell(linha, kColunaCoo));
    const int conjunto = static_cast<int>(tipo->conjunto);
    LbTipoDocumento.SetText(tipo->nomeDetalhe);
    switch (tipo->conjunto) {
        case ConjuntoDetalhe::Cupom:
            MostraConjunto(conjunto);
            QueryMeiosPgtoCupom.Close();
            TbItemCupomFiscal.Close();
            QueryCupom.Close();
            QueryCupom.Params(0).SetValue(coo);
            QueryCupom.Open();
            ImgCanceladoCupom.SetVisible(Cancelado(QueryCupom));
            QueryMeiosPgtoCupom.Params(0).SetValue(coo);
            TbItemCupomFiscal.Open();
            QueryMeiosPgtoCupom.Open();
            return;
        case ConjuntoDetalhe::LeituraXZ:
            for (TQuery* consulta : {&QueryLeituras, &QueryTotNaoFiscais, &QueryGerenciais, &QueryMeiosPgto})
                consulta->Close();
            QueryLeituras.Params(0).SetValue(coo);
            QueryLeituras.Open();
            for (TQuery* consulta : {&QueryTotNaoFiscais, &QueryGerenciais, &QueryMeiosPgto}) {
                consulta->Params(0).SetValue(coo);
                consulta->Open();
            }
            MostraDuracoes();
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::MemoriaFiscal:
            QueryMemoria.Close();
            QueryMemoria.Params(0).SetValue(coo);
            QueryMemoria.Open();
            for (TTable* tabela : {&TbReinicioOperacao, &TBMemContribuinte, &TBImpressaoMFD, &TbMemReducoes,
                                   &TbResumoMensal, &TBResumoUsuario, &TbVersaoSB, &TbCartoesMFD})
                tabela->Open();
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::Cancelamento:
            QueryCupomCancelamento.Close();
            QueryCupomCancelamento.Params(0).SetValue(coo);
            QueryCupomCancelamento.Open();
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::Estorno:
            QueryEstorno.Close();
            QueryEstorno.Params(0).SetValue(coo);
            QueryEstorno.Open();
            LbEstornoDe.SetText(SemBrancos(TextoDe(QueryEstorno, "FormaOrigem")));
            LbEstornoPara.SetText(SemBrancos(TextoDe(QueryEstorno, "FormaDestino")));
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::Gerencial:
            QueryRelatGerencial.Close();
            QueryRelatGerencial.Params(0).SetValue(coo);
            QueryRelatGerencial.Open();
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::Comprovante:
            QueryComprovante.Close();
            QueryComprovante.Params(0).SetValue(coo);
            QueryComprovante.Open();
            LbMeioDePagamento.SetText(SemBrancos(TextoDe(QueryComprovante, "Descricao")));
            MostraConjunto(conjunto);
            return;
        case ConjuntoDetalhe::ComprovanteNF:
            for (TQuery* consulta : {&QueryComprovanteNF, &QueryComprovanteNFItens, &QueryMeiosPgtoCNF}) {
                consulta->Close();
                consulta->Params(0).SetValue(coo);
            }
            for (TQuery* consulta : {&QueryComprovanteNF, &QueryComprovanteNFItens, &QueryMeiosPgtoCNF})
                consulta->Open();
            ImgItemCanceladoCNF.SetVisible(Cancelado(QueryComprovanteNF));
            MostraConjunto(conjunto);
            return;
    }
}

void TFormDocumento::MostraDuracoes() {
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

void TFormDocumento::MostraFechamento(TQuery& consulta, const int rotulos[]) {
    std::string textos[5];
    if (consulta.Active() && !consulta.IsEmpty()) {
        const auto reais = [&consulta](const char* campo) {
            return FormatDecimal(kReais, consulta.FieldByName(campo).Value().AsCurrency(), 4);
        };
        if (!consulta.FieldByName("SubTotal").IsNull()) {
            textos[0] = reais("SubTotal");
            textos[1] = reais("ValorAcrescimo");
            textos[2] = reais("ValorDesconto");
        } else {
            textos[0] = reais("Total");
            textos[1] = textos[2] = kReaisZero;
        }
        textos[3] = reais("Total");
        textos[4] = reais("Troco");
    }
    for (int i = 0; i < 5; ++i) ::SetWindowTextA(Control(rotulos[i]), textos[i].c_str());
}

void TFormDocumento::DSCupomDataChange() { MostraFechamento(QueryCupom, kRotulosCupom); }

void TFormDocumento::DSComprovanteNFDataChange() { MostraFechamento(QueryComprovanteNF, kRotulosCNF); }

void TFormDocumento::QueryTotNaoFiscaisAfterOpen() {
    int64_t centavos = 0;
    const TField& valor = QueryTotNaoFiscais.FieldByName("Valor");
    for (int linha = 0; linha < QueryTotNaoFiscais.RecordCount(); ++linha)
        centavos += QueryTotNaoFiscais.RowValues(linha).at(static_cast<size_t>(valor.Index())).AsCents();
    LbNaoFiscalTotal.SetText(FormatDecimal(kReais, centavos, 2));
}

void TFormDocumento::DSMemReducoesDataChange() {
    if (QueryAliquotas.ParamCount() > 0) QueryAliquotas.Params(0).SetValue(TValue::OfText(""));
    struct Fonte {
        TTable* tabela;
        const char* nome;
        const char* chave;
        const char* tipo;
    };
    const int pagina = PageMemoriaFiscal.ActivePageIndex();
    const Fonte fonte = pagina == kPaginaResumosUsuario ? Fonte{&TBResumoUsuario, "ResumoGeralRedZ", "IDResumoGeral", "G"}
                        : pagina == kPaginaResumosMensais
                            ? Fonte{&TbResumoMensal, "ResumoMensalRedZ", "IDResumoMensal", "M"}
                            : Fonte{&TbMemReducoes, "ReducoesPorLeitMF", "IDReducaoZ", "Z"};
    if (fonte.tabela->Active()) {
        QueryAliquotas.Close();
        QueryAliquotas.SetSQL(SqlAliquotas(fonte.nome, fonte.chave));
        const bool linha = !fonte.tabela->IsEmpty();
        const std::string leitura = linha ? fonte.tabela->FieldByName("contCOOLeitMF").AsString() : std::string();
        const std::string chave = linha ? fonte.tabela->FieldByName(fonte.chave).AsString() : std::string();
        QueryAliquotas.Params(0).SetValue(ValorDoTexto(leitura));
        QueryAliquotas.Params(1).SetValue(ValorDoTexto(chave));
        QueryAliquotas.Params(2).SetValue(TValue::OfText(fonte.tipo));
    }
    if (!QueryAliquotas.Params(0).Value().AsString().empty() && !QueryAliquotas.Params(1).Value().AsString().empty())
        QueryAliquotas.Open();
}

void TFormDocumento::PageMemoriaFiscalChange() { DSMemReducoesDataChange(); }

void TFormDocumento::PnlCenterResize() {
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    HWND grade = GVDocumentos.Handle(), barra = Splitter1.Handle(), painel = Control(IDC_DOC_PANEL2);
    HWND cabecalho = LbTipoDocumento.Handle();
    if (!pagina || !grade || !barra || !painel || !cabecalho) return;
    RECT area;
    ::GetClientRect(pagina, &area);
    const RECT g = Retangulo(grade, pagina), s = Retangulo(barra, pagina), c = Retangulo(cabecalho, pagina);
    const LONG largura = std::max(area.right - 2 * kMargem, 10L);
    const LONG alturaBarra = s.bottom - s.top, alturaCabecalho = c.bottom - c.top;
    const LONG topoBarra = std::max(g.top + kMenorGrade, std::min<LONG>(area.bottom - alturaDetalhe_ - alturaBarra,
                                                                         area.bottom - alturaBarra - kMenorDetalhe));
    ::MoveWindow(grade, kMargem, g.top, largura, topoBarra - g.top, TRUE);
    ::MoveWindow(barra, kMargem, topoBarra, largura, alturaBarra, TRUE);
    Splitter1.SetMargins(g.top + kMenorGrade, kMenorDetalhe);
    const LONG topoPainel = topoBarra + alturaBarra;
    ::MoveWindow(painel, kMargem, topoPainel, largura, std::max(area.bottom - kMargem - topoPainel, 10L), TRUE);
    ::MoveWindow(cabecalho, kMargem + 6, topoPainel + 4, largura - 12, alturaCabecalho, TRUE);
    const LONG topoPaginas = topoPainel + alturaCabecalho + 8;
    for (int i = 0; i < kConjuntosDetalhe; ++i)
        ::MoveWindow(Conjunto(i)->Handle(), kMargem + 4, topoPaginas, largura - 8,
                     std::max(area.bottom - kMargem - 4 - topoPaginas, 10L), TRUE);
}

void TFormDocumento::Splitter1Moved() {
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    RECT area;
    ::GetClientRect(pagina, &area);
    alturaDetalhe_ = area.bottom - Retangulo(Splitter1.Handle(), pagina).bottom;
    Realign();
}
