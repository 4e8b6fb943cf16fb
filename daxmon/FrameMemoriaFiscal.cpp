#include "FrameMemoriaFiscal.h"

namespace {

// Pages whose rates are those of their summaries.
const int kPaginaResumosMensais = 5;
const int kPaginaResumosUsuario = 6;

const char kDataHora[] = "dd/mm/yyyy hh:mm:ss";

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

const std::vector<TDBGridColumn> kColunasResumo = {
    {"VendaBruta", "Venda Bruta"}, {"DescICMS", "Desc. ICMS"},   {"DescISSQN", "Desc. ISSQN"},
    {"CancICMS", "Canc. ICMS"},    {"CancISSQN", "Canc. ISSQN"}, {"OperacoesNF", "Operações NF"},
};
std::vector<TDBGridColumn> Mais(std::vector<TDBGridColumn> primeiras, const std::vector<TDBGridColumn>& outras) {
    primeiras.insert(primeiras.end(), outras.begin(), outras.end());
    return primeiras;
}
const std::vector<TDBGridColumn> kColunasAliquotas = {{"Aliquota", "ST", 50}, {"ValorTotal", "Total", 80}};

}  // namespace

TFrameMemoriaFiscal::TFrameMemoriaFiscal(TForm* form)
    : TFrameDetalhe(form), PageMemoriaFiscal{form, IDC_DOC_PAGEMEMORIAFISCAL} {}

TFrameDetalhe::TDescricao TFrameMemoriaFiscal::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryMemoria,
         {"SELECT Documentos.contCOO, contGNF, contCRZ, contCRO, contCFD, RedZRestantes, "
          "VersaoSBInicial,CodificacaoGT, dataProgGt",
          "FROM Documentos INNER JOIN LeiturasMemoriaFiscal ON Documentos.contCOO = LeiturasMemoriaFiscal.contCOO",
          "WHERE Documentos.contCOO = @MyParameters"}},
        {&QueryAliquotas, SqlAliquotas("ReducoesPorLeitMF", "IDReducaoZ")},
    };
    d.detalhes = {
        {&TbReinicioOperacao, "ReinicioPorLeitMF", &DSMemoria, "contCOOLeitMF"},
        {&TBMemContribuinte, "ContribuintesPorLeitMF", &DSMemoria, "contCOOLeitMF"},
        {&TBImpressaoMFD, "ImpressaoMFDPorLeitMF", &DSMemoria, "contCOOLeitMF"},
        {&TbMemReducoes, "ReducoesPorLeitMF", &DSMemoria, "contCOOLeitMF"},
        {&TbResumoMensal, "ResumoMensalRedZ", &DSMemoria, "contCOOLeitMF"},
        {&TBResumoUsuario, "ResumoGeralRedZ", &DSMemoria, "contCOOLeitMF"},
        {&TbVersaoSB, "VersoesSBPorLeitMF", &DSMemoria, "contCOOLeitMF"},
        {&TbCartoesMFD, "NSMFDsPorLeitMF", &DSMemoria, "contCOOLeitMF"},
    };
    d.fontes = {{&DSMemoria, &QueryMemoria},         {&DSReinicio, &TbReinicioOperacao},
                {&DSMemContribuinte, &TBMemContribuinte}, {&DSImpressaoMFD, &TBImpressaoMFD},
                {&DSMemReducoes, &TbMemReducoes},     {&DSResumoMensal, &TbResumoMensal},
                {&DSResumoUsuario, &TBResumoUsuario}, {&DSVersaoSB, &TbVersaoSB},
                {&DSCartoesMFD, &TbCartoesMFD},       {&DSAliquotas, &QueryAliquotas}};
    d.paginas = {{"Geral", IDD_DOC_MF_GERAL},
                 {"Reinício de Operação", IDD_DOC_MF_REINICIO},
                 {"Usuários", IDD_DOC_MF_USUARIOS},
                 {"Impressões da MFD", IDD_DOC_MF_IMPRESSOES},
                 {"Reduções Z", IDD_DOC_MF_REDUCOES},
                 {"Resumos Mensais", IDD_DOC_MF_MENSAIS},
                 {"Resumos por Usuário", IDD_DOC_MF_PORUSUARIO},
                 {"Versões do SB", IDD_DOC_MF_VERSOES},
                 {"Cartões de MFD", IDD_DOC_MF_CARTOES}};
    d.ligacoes = {
        {IDC_DOC_MF_GNF, &DSMemoria, "contGNF"},
        {IDC_DOC_MF_CRZ, &DSMemoria, "contCRZ"},
        {IDC_DOC_MF_CFD, &DSMemoria, "contCFD"},
        {IDC_DOC_MF_CRO, &DSMemoria, "contCRO"},
        {IDC_DOC_MF_RESTANTES, &DSMemoria, "RedZRestantes"},
        {IDC_DOC_MF_VERSAOINICIAL, &DSMemoria, "VersaoSBInicial"},
        {IDC_DOC_MF_CODIFICACAOGT, &DSMemoria, "CodificacaoGT"},
        {IDC_DOC_MF_DATAPROGGT, &DSMemoria, "dataProgGt"},
    };
    d.grades = {
        {IDC_DOC_MF_REINICIO,
         &DSReinicio,
         {{"contCRO", "CRO", 60}, {"DataHora", "Data e Hora", 140}, {"ErroMemTrabalho", "RAM", 60}}},
        {IDC_DOC_MF_USUARIOS,
         &DSMemContribuinte,
         {{"contCRO", "CRO", 50},
          {"DataHoraProg", "Data e Hora", 130},
          {"CNPJ", "", 120},
          {"InscEstadual", "Inscrição Estadual", 110},
          {"InscMunicipal", "Inscrição Municipal", 110},
          {"TipoImpressora", "CF/PB", 50},
          {"UF", "", 40},
          {"ValorGT", "Grande Total", 110}}},
        {IDC_DOC_MF_IMPRESSOES,
         &DSImpressaoMFD,
         {{"DataHora", "Data e Hora", 140}, {"contCOOi", "COO Inicial"}, {"contCOOf", "COO Final"}}},
        {IDC_DOC_MF_REDUCOES, &DSMemReducoes,
         Mais({{"OrdemContribuinte", "", 60},
               {"contCRZ", "", 60},
               {"contCOORedZ", "", 70},
               {"DataHora", "Data e Hora", 130}},
              kColunasResumo)},
        {IDC_DOC_MF_ALIQREDUCOES, &DSAliquotas, kColunasAliquotas},
        {IDC_DOC_MF_MENSAIS, &DSResumoMensal,
         Mais({{"OrdemContribuinte", "", 60}, {"Mes", "Mês", 40}, {"Ano", "", 50}}, kColunasResumo)},
        {IDC_DOC_MF_ALIQMENSAIS, &DSAliquotas, kColunasAliquotas},
        {IDC_DOC_MF_PORUSUARIO, &DSResumoUsuario,
         Mais({{"OrdemContribuinte", "Usuário", 60}}, kColunasResumo)},
        {IDC_DOC_MF_ALIQPORUSUARIO, &DSAliquotas, kColunasAliquotas},
        {IDC_DOC_MF_VERSOES,
         &DSVersaoSB,
         {{"VersaoSB", "Versão do Software Básico", 160}, {"DataHora", "Data e Hora", 140}}},
        {IDC_DOC_MF_CARTOES,
         &DSCartoesMFD,
         {{"mfdNumSerie", "Número de Série", 160}, {"DataHora", "Data e Hora", 140}}},
    };
    d.esticados = {
        {IDC_DOC_MF_REINICIO, 0, 100, true},
        {IDC_DOC_MF_USUARIOS, 0, 100, true},
        {IDC_DOC_MF_IMPRESSOES, 0, 100, true},
        {IDC_DOC_MF_REDUCOES, kComoDesenhado, 0, true},
        {IDC_DOC_MF_ALIQREDUCOES, kComoDesenhado, 0, true},
        {IDC_DOC_MF_MENSAIS, kComoDesenhado, 0, true},
        {IDC_DOC_MF_ALIQMENSAIS, kComoDesenhado, 0, true},
        {IDC_DOC_MF_PORUSUARIO, kComoDesenhado, 0, true},
        {IDC_DOC_MF_ALIQPORUSUARIO, kComoDesenhado, 0, true},
        {IDC_DOC_MF_VERSOES, 0, 100, true},
        {IDC_DOC_MF_CARTOES, 0, 100, true},
    };
    return d;
}

void TFrameMemoriaFiscal::AjustaDados() {
    for (TTable* tabela : {&TbReinicioOperacao, &TBImpressaoMFD, &TbMemReducoes, &TbVersaoSB, &TbCartoesMFD})
        tabela->SetDisplayFormat("DataHora", kDataHora);
    TBMemContribuinte.SetDisplayFormat("DataHoraProg", kDataHora);
    QueryMemoria.SetDisplayFormat("dataProgGt", kDataHora);
    TbResumoMensal.SetDisplayFormat("Mes", "00");
    TbReinicioOperacao.SetDisplayValues("ErroMemTrabalho", "Erro;OK");
    for (TDataSource* fonte : {&DSMemReducoes, &DSResumoMensal, &DSResumoUsuario})
        fonte->OnDataChange = [this] { DSMemReducoesDataChange(); };
}

void TFrameMemoriaFiscal::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    QueryMemoria.Close();
    QueryMemoria.Params(0).SetValue(coo);
    QueryMemoria.Open();
    for (TTable* tabela : {&TbReinicioOperacao, &TBMemContribuinte, &TBImpressaoMFD, &TbMemReducoes,
                           &TbResumoMensal, &TBResumoUsuario, &TbVersaoSB, &TbCartoesMFD})
        tabela->Open();
    traz();
}

void TFrameMemoriaFiscal::DSMemReducoesDataChange() {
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
