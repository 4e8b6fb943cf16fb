// The Registros Tipo E and CAT 52 windows' rules as tables: the type token
// and command of each kind, the source fields and filters of each kind per
// family, the results of QUORFI32 that stop a generation, and the CAT 52
// names (the date's characters, the models, the serial's part, and serials
// that cannot make a name leave their folder).
#include <gtest/gtest.h>

#include <string>

#include "Datas.h"
#include "NomeArquivoCAT52.h"
#include "RegrasRegistrosE.h"

namespace {

DataHora Dia(int64_t ano, int mes, int dia) {
    DataHora valor;
    EXPECT_TRUE(CompoeDataHora(DataCivil{ano, mes, dia, 14, 30, 0}, valor));
    return valor;
}

}  // namespace

TEST(DaxmonDates, EncodeDateCAT52GivesDigitsThenLettersAToVThenAnAt) {
    struct Caso {
        int numero;
        char caractere;
    };
    const Caso casos[] = {{0, '0'},  {1, '1'},  {9, '9'},  {10, 'A'}, {11, 'B'}, {12, 'C'}, {19, 'J'},
                          {25, 'P'}, {30, 'U'}, {31, 'V'}, {32, '@'}, {99, '@'}, {-1, '@'}, {100, '@'}};
    for (const Caso& caso : casos) EXPECT_EQ(encodeDateCAT52(caso.numero), caso.caractere) << caso.numero;
}

TEST(DaxmonDates, CAT52NamesEncodeTheDayTheMonthAndTheTwoDigitYear) {
    struct Caso {
        int64_t ano;
        int mes, dia;
        const char* nome;
    };
    const Caso casos[] = {
        {2026, 12, 13, "QVD12345.DCQ"}, {2025, 5, 31, "QVD12345.V5P"}, {2025, 6, 1, "QVD12345.16P"},
        {2009, 1, 9, "QVD12345.919"},   {2000, 10, 1, "QVD12345.1A0"}, {2010, 11, 20, "QVD12345.KBA"},
        {2031, 2, 28, "QVD12345.S2V"},  {2032, 3, 1, "QVD12345.13@"},  {2099, 9, 30, "QVD12345.U9@"},
        {1999, 12, 31, "QVD12345.VC@"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(NomeArquivoCAT52("QR510FI", "QV051000000000012345", Dia(caso.ano, caso.mes, caso.dia)), caso.nome)
            << caso.ano << "-" << caso.mes << "-" << caso.dia;
}

TEST(DaxmonTipoERules, CAT52NamesTakeTheMakerAndModelFromTheTableAndTheSerialsLastFive) {
    struct Caso {
        const char* modelo;
        const char* serie;
        const char* nome;
    };
    const Caso casos[] = {
        {"QR11FI", "12345", "QV612345.DCQ"},    {"QR12FI", "12345", "QV812345.DCQ"},
        {"QR13FI", "12345", "QVB12345.DCQ"},    {"QR14FI", "12345", "QVC12345.DCQ"},
        {"QR510FI", "12345", "QVD12345.DCQ"},   {"QR520FI", "12345", "QVE12345.DCQ"},
        {"QR540FI", "12345", "QVF12345.DCQ"},   {"QR530FI", "12345", "QVG12345.DCQ"},
        {"QR580FI", "12345", "QVH12345.DCQ"},   {"QR550FI", "12345", "QVI12345.DCQ"},
        {"QR560FI", "12345", "QVJ12345.DCQ"},   {"QR570FI", "12345", "QV+12345.DCQ"},
        {"QR570FIII", "12345", "QV+12345.DCQ"}, {"ZK-90R", "12345", "ZKA12345.DCQ"},
        {"ZK90RFI", "12345", "ZKA12345.DCQ"},   {"ZK-90N", "12345", "ZKB12345.DCQ"},
        {"ZK90NFI", "12345", "ZKB12345.DCQ"},   {"ZK21FI", "12345", "ZK412345.DCQ"},
        {"ZK22FI", "12345", "ZK512345.DCQ"},    {"VW31FI", "12345", "VW212345.DCQ"},
        {"VW32FI", "12345", "VW612345.DCQ"},
        // As the DLL gives them, padded with blanks.
        {"QR510FI                   ", "  QV0510000000000123  ", "QVD00123.DCQ"},
        // A short serial whole; an emulator's as any other.
        {"QR510FI", "987", "QVD987.DCQ"},       {"QR510FI", "EMULADOR       ", "QVDLADOR.DCQ"},
        // Unknown models, the case too: no name.
        {"qr510fi", "12345", "_"},              {"QR510", "12345", "_"},
        {"QR510FIX", "12345", "_"},             {"", "12345", "_"},
        {"                          ", "                          ", "_"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(NomeArquivoCAT52(caso.modelo, caso.serie, Dia(2026, 12, 13)), caso.nome)
            << "[" << caso.modelo << "] [" << caso.serie << "]";
}

TEST(DaxmonTipoERules, ASerialMadeToSteerTheNameKeepsOnlyItsLettersAndDigits) {
    struct Caso {
        const char* serie;
        const char* nome;
    };
    const Caso casos[] = {
        {"..\\..\\x", "QVDx.DCQ"},          {"12\\..\\..\\Windows\\34", "QVDows34.DCQ"},
        {"C:\\CAT52\\AB", "QVDT52AB.DCQ"},   {"a/b:c*d?e\"f<g>h|i", "QVDefghi.DCQ"},
        {"QV05\xE7\xE3o12", "QVD05o12.DCQ"}, {"\\/..:*", "_"},
        {"12345\r\n", "QVD12345.DCQ"},
    };
    for (const Caso& caso : casos) {
        const std::string nome = NomeArquivoCAT52("QR510FI", caso.serie, Dia(2026, 12, 13));
        EXPECT_EQ(nome, caso.nome) << caso.serie;
        EXPECT_EQ(nome.find_first_of("\\/:*?\"<>|"), std::string::npos) << nome;
    }
    EXPECT_EQ(SerieCAT52("..\\QV-051/000 12345"), "12345");
}

TEST(DaxmonTipoERules, TheKindGivesItsTypeTokenAndCommand) {
    struct Caso {
        const char* item;
        const char* token;
        const char* comando;
    };
    const Caso casos[] = {
        {"0 - MF", "MF", "0"},   {"1 - MFD", "MFD", "1"}, {"2 - TDM", "TDM", "2"}, {"3 - RZ", "RZ", "3"},
        {"4 - RFD", "RFD", "4"}, {"5|-|XYZ", "XYZ", "5"}, {"1 -", "", "1"},        {"", "", ""},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(TokenTipoArquivo(caso.item), caso.token) << caso.item;
        EXPECT_EQ(ComandoTipoArquivo(caso.item), caso.comando) << caso.item;
    }
}

TEST(DaxmonTipoERules, EachKindShowsItsSourceFieldsAndFiltersPerFamily) {
    using L = TCamposOrigem;
    struct Caso {
        bool familia3;
        int indice;
        L::TLinha origem, mf;
        const char* rotulo;
        const char* filtro;
    };
    const char* const mf = "Memória Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*";
    const char* const mfdTdm =
        "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm|Todos os arquivos (*.*)|*.*";
    const char* const mfd = "Memória de Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";
    const char* const rfd =
        "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo RFD (*.rfd)|*.rfd|Todos os arquivos (*.*)|*.*";
    const Caso casos[] = {
        {true, 0, L::Esconde, L::Mostra, nullptr, mf},
        {true, 1, L::Mostra, L::Esconde, "Arquivo MFD", mfd},
        {true, 2, L::Mostra, L::Esconde, "Arquivo MFD / TDM", mfdTdm},
        {true, -1, L::Mostra, L::Esconde, nullptr, mfdTdm},
        {false, 0, L::Mantem, L::Mantem, "Arquivo MF", mf},
        {false, 1, L::Mantem, L::Mantem, "Arquivo MFD", mfdTdm},
        {false, 2, L::Mantem, L::Mantem, "Arquivo MFD", mfdTdm},
        {false, 3, L::Mantem, L::Mantem, "Arquivo MFD", mfdTdm},
        {false, 4, L::Mantem, L::Mantem, "Arquivo MFD / RFD", rfd},
        {false, -1, L::Mantem, L::Mantem, nullptr, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.familia3 ? "família 3, " : "famílias 1 e 2, ") + std::to_string(caso.indice));
        const TCamposOrigem campos = CamposOrigem(caso.familia3, caso.indice);
        EXPECT_EQ(campos.origem, caso.origem);
        EXPECT_EQ(campos.mf, caso.mf);
        EXPECT_EQ(campos.rotulo ? std::string(campos.rotulo) : "(mantém)", caso.rotulo ? caso.rotulo : "(mantém)");
        EXPECT_EQ(campos.filtro ? std::string(campos.filtro) : "(mantém)", caso.filtro ? caso.filtro : "(mantém)");
    }
    EXPECT_EQ(kFiltroMFD, std::string(mfd));
}

TEST(DaxmonTipoERules, OnlyATdmFileHoldsBothMemories) {
    EXPECT_TRUE(ArquivoTDM("C:\\dados\\fita.tdm"));
    EXPECT_TRUE(ArquivoTDM("C:\\dados\\FITA.TDM"));
    EXPECT_TRUE(ArquivoTDM("fita.Tdm"));
    EXPECT_FALSE(ArquivoTDM("C:\\dados\\fita.mfd"));
    EXPECT_FALSE(ArquivoTDM("C:\\dados.tdm\\fita"));
    EXPECT_FALSE(ArquivoTDM("C:\\dados\\fita.tdm2"));
    EXPECT_FALSE(ArquivoTDM(""));
}

TEST(DaxmonTipoERules, ResultsOfTheReadsThatStopTheGenerationWithTheirMessages) {
    struct Caso {
        int retorno;
        bool para;
        const char* mensagem;
    };
    const Caso casos[] = {
        {1, false, ""},
        {-27, false, ""},
        {0, true, "Erro de comunicação com o ECF."},
        {-4, true, "O arquivo de inicialização QuorFI32.ini não foi encontrado no diretório de sistema do Windows."},
        {-5, true, "Erro ao abrir a porta de comunicação."},
        {-8, true, "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT."},
        {-13, true, "A impressora não responde."},
        {-2, true, "Erro Parâmetro Inválido!"},
        {-1, true, "Erro durante execução."},
        {2, true, "Erro desconhecido. iRetorno =\"2\""},
    };
    for (const Caso& caso : casos) {
        const TVerificacaoRetorno verificacao = VerificacaoRetorno(caso.retorno);
        EXPECT_EQ(verificacao.para, caso.para) << caso.retorno;
        EXPECT_EQ(verificacao.mensagem, caso.mensagem) << caso.retorno;
    }
    EXPECT_EQ(TextoFalhaAssinaturaEAD(4),
              "Não foi possível incluir a assinatura EAD no arquivo destino: Erro na abertura do arquivo TXT.");
}
