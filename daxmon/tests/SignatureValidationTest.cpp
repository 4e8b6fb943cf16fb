// The two signature windows against the simulated printer of family 3: the
// images the printer downloaded and a CF-e file its DLL wrote pass under the
// printer's key, and fail with one byte changed or under another key; a check
// that could not be made says so, apart from an invalid signature; the kind
// chosen, not the file's name, picks the check. The EAD window checks the EAD
// line of a Tipo E file with the key of the settings (the maker's by default),
// and fails after an edit, without the line, or under another key; with the
// Tirel maker's key in the settings it checks a Tirel file.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "CfeTestSupport.h"
#include "FiscalFiles.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneEadKey.h"
#include "QuorvaneImage.h"
#include "TirelEad.h"
#include "TirelEadKey.h"
#include "UnitQuorMFD.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"

using daxmontest::Argumentos;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanelaAssinatura[] = "Validação de Assinatura Digital de Arquivo";
const char kJanelaEAD[] = "Validação de Registro EAD";
const char kValida[] = "Assinatura Válida!";
const char kInvalida[] = "Assinatura Inválida.";
const char kInvalidaEAD[] = "Assinatura Inválida!";
const char kSemAbrir[] = "Erro na Abertura do Arquivo MFD.";
const char kChaveCoo3[] = "35250311222333000181590001234560000010079196";
// Where an MFD image keeps its container, and where its signed body starts.
const size_t kDados = 525824;
const size_t kCorpo = kDados + 128;

const std::string kModuloEAD = std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond;

std::string ComByteTrocado(std::string texto, size_t posicao, char novo) {
    texto[posicao] = novo;
    return texto;
}

class SignatureValidation : public cfetest::JanelasCfe {
protected:
    void SetUp() override {
        cfetest::JanelasCfe::SetUp();
        imagem_ = BaixaImagem("fita.mfd");
        chave_ = ChaveDaImpressora();
        EXPECT_EQ(DLLQuorMFD->QuorGeraXmlCfePorCOO(imagem_, pasta_.Path(), 3, 3, std::string()), kQuorMfdOk);
        cfe_ = pasta_.File(std::string("CFe") + kChaveCoo3 + ".xml");
        sim_.ClearJournal();
    }

    // The signature window's fields and kind, its button; the box's text.
    std::string Valida(const std::string& arquivo, const ChaveImpressora& chave, bool cfe) {
        return TextoDaCaixa(*FormValidaAssinatura, kJanelaAssinatura, IDC_VALIDAASSINATURA_BTCANCELA,
                            [&](DialogHandle& janela) {
                                janela.SetText(IDC_VALIDAASSINATURA_TBARQUIVOMFD, arquivo);
                                janela.SetText(IDC_VALIDAASSINATURA_TBCHAVEIMPRESSORA, chave.chave);
                                janela.SetText(IDC_VALIDAASSINATURA_TBEXPOENTE, chave.expoente);
                                janela.Click(cfe ? IDC_VALIDAASSINATURA_RDCFE : IDC_VALIDAASSINATURA_RDMFD_TDM);
                                janela.Click(IDC_VALIDAASSINATURA_BTVALIDA);
                            });
    }

    // The EAD window's file and its button; the box's text and caption.
    winui::MessageBoxCall ValidaEAD(const std::string& arquivo) {
        TextoDaCaixa(*FormValidaEAD, kJanelaEAD, IDCANCEL, [&](DialogHandle& janela) {
            janela.SetText(IDC_VALIDAEAD_EDARQUIVOORIGEM, arquivo);
            janela.Click(IDC_VALIDAEAD_BITBTN1);
        });
        return caixas_.Last();
    }

    // The Tipo E (Ato COTEPE) file of the downloaded image with its EAD line,
    // as the printers' DLLs generate and sign them.
    std::string TextoAssinado(const std::string& nome, std::string& conteudo) {
        const std::optional<quorsim::Image> lida = quorsim::ReadImage(ReadFileText(imagem_));
        EXPECT_TRUE(lida.has_value());
        if (!lida) return std::string();
        conteudo = fiscal::BuildCotepe({lida->identity, lida->history, fiscal::Range()}, fiscal::CotepeOptions());
        EXPECT_EQ(conteudo.rfind("E01", 0), 0u);
        const std::string arquivo = pasta_.File(nome);
        EXPECT_TRUE(WriteFileText(arquivo, conteudo + quorsim::EadLine(conteudo)));
        return arquivo;
    }

    std::string imagem_, cfe_;
    ChaveImpressora chave_;
};

}  // namespace

TEST_F(SignatureValidation, AnImageAndACfeFilePassUnderThePrintersKeyAndFailWithOneByteChanged) {
    EXPECT_EQ(Valida(imagem_, chave_, false), kValida);
    EXPECT_EQ(Valida(cfe_, chave_, true), kValida);
    const std::vector<quorsim::JournalCall> chamadas = sim_.Journal();
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].name, "QuorValidate");
    EXPECT_EQ(Argumentos(chamadas[0]), (Textos{imagem_, chave_.chave + "|" + chave_.expoente}));
    EXPECT_EQ(chamadas[1].name, "QuorValidaCFe");
    EXPECT_EQ(Argumentos(chamadas[1]), (Textos{cfe_, chave_.chave + "|" + chave_.expoente}));

    // The TDM is checked as the MFD is.
    const std::string tdm = BaixaImagem("fita.tdm");
    EXPECT_EQ(Valida(tdm, chave_, false), kValida);

    const std::string imagem = ReadFileText(imagem_);
    const std::string bytesTdm = ReadFileText(tdm);
    const std::string cfe = ReadFileText(cfe_);
    const size_t total = cfe.find("<vCFe>34.90</vCFe>");
    const size_t assinatura = cfe.find("<SignatureValue>") + 20;
    ASSERT_NE(total, std::string::npos);
    struct Caso {
        const char* nome;
        std::string arquivo, bytes;
        bool cfe;
    };
    const Caso casos[] = {
        {"an image's body", imagem_, ComByteTrocado(imagem, kCorpo + 40, imagem[kCorpo + 40] ^ 1), false},
        {"an image's blank part", imagem_, ComByteTrocado(imagem, 100, '\0'), false},
        {"the middle of a TDM", tdm, ComByteTrocado(bytesTdm, bytesTdm.size() / 2, bytesTdm[bytesTdm.size() / 2] ^ 1), false},
        {"the total of a CF-e", cfe_, ComByteTrocado(cfe, total + 10, '1'), true},
        {"the signature of a CF-e", cfe_,
         ComByteTrocado(cfe, assinatura, cfe[assinatura] == 'A' ? 'B' : 'A'), true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(caso.arquivo, caso.bytes));
        EXPECT_EQ(Valida(caso.arquivo, chave_, caso.cfe), kInvalida);
    }
}

TEST_F(SignatureValidation, AnotherKeyFailsAndAKeyThatIsNoKeyIsRefused) {
    const quorsim::PublicKey outra = quorsim::PublicKeyOf("outra impressora");
    const std::vector<std::pair<ChaveImpressora, const char*>> casos = {
        {{outra.modulus, outra.exponent}, kInvalida},
        {{kModuloEAD, kQuorvaneEadExponent}, kInvalida},
        {{chave_.chave, "10001"}, kInvalida},
        {{chave_.chave.substr(2), chave_.expoente}, "Erro de Parâmetro Inválido."},
        {{"chave", "03"}, "Erro de Parâmetro Inválido."},
    };
    for (const auto& [chave, texto] : casos) {
        SCOPED_TRACE(chave.chave + "|" + chave.expoente);
        EXPECT_EQ(Valida(imagem_, chave, false), texto);
        EXPECT_EQ(Valida(cfe_, chave, true), texto);
    }
}

TEST_F(SignatureValidation, ACheckThatCouldNotBeMadeSaysSoApartFromAnInvalidSignature) {
    const std::string semAssinatura = pasta_.File("sem-assinatura.xml");
    std::string cfe = ReadFileText(cfe_);
    ASSERT_TRUE(WriteFileText(semAssinatura, cfe.substr(0, cfe.find("<Signature")) + "</CFe>"));
    const std::string texto = pasta_.File("texto.xml");
    ASSERT_TRUE(WriteFileText(texto, "<nota>sem CF-e</nota>"));
    struct Caso {
        const char* nome;
        std::string arquivo;
        bool cfe;
        const char* exportacao;
        const char* texto;
    };
    const Caso casos[] = {
        {"a missing image", pasta_.File("nenhuma.mfd"), false, "QuorValidate", kSemAbrir},
        {"a missing CF-e", pasta_.File("nenhum.xml"), true, "QuorValidaCFe", kSemAbrir},
        // The kind chosen, not the name, says which check it is.
        {"a CF-e checked as an image", cfe_, false, "QuorValidate", kSemAbrir},
        {"an image checked as a CF-e", imagem_, true, "QuorValidaCFe", "Arquivo sem dados válidos"},
        {"an XML that is no CF-e", texto, true, "QuorValidaCFe", "Arquivo sem dados válidos"},
        {"a CF-e without its signature", semAssinatura, true, "QuorValidaCFe", "Erro de decodificação da assinatura."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        sim_.ClearJournal();
        EXPECT_EQ(Valida(caso.arquivo, chave_, caso.cfe), caso.texto);
        EXPECT_EQ(sim_.CallsTo(caso.exportacao).size(), 1u);
    }
    // The DLL or its export missing.
    sim_.Set("QuorValidate", "result", "-1");
    EXPECT_EQ(Valida(imagem_, chave_, false), "Erro desconhecido. iRetorno =\"-1\"");
}

TEST_F(SignatureValidation, EveryFieldIsNeededBeforeTheCheck) {
    const std::vector<std::pair<std::string, ChaveImpressora>> casos = {
        {"", chave_}, {imagem_, {"", chave_.expoente}}, {imagem_, {chave_.chave, ""}}};
    for (const auto& [arquivo, chave] : casos) {
        EXPECT_EQ(Valida(arquivo, chave, false), "Preencha todos os campos!");
        EXPECT_EQ(Valida(arquivo, chave, true), "Preencha todos os campos!");
    }
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(SignatureValidation, TheChooserFollowsTheKindAndEscClosesTheWindow) {
    arquivos_.Choose(imagem_).Choose(cfe_);
    Usa(*FormValidaAssinatura, kJanelaAssinatura, IDC_VALIDAASSINATURA_BTCANCELA, [&](DialogHandle& janela) {
        EXPECT_TRUE(janela.IsChecked(IDC_VALIDAASSINATURA_RDMFD_TDM)) << "as made";
        janela.Click(IDC_VALIDAASSINATURA_BTBUSCARMFD);
        EXPECT_EQ(janela.Text(IDC_VALIDAASSINATURA_TBARQUIVOMFD), imagem_);
        janela.Click(IDC_VALIDAASSINATURA_RDCFE);
        janela.Click(IDC_VALIDAASSINATURA_BTBUSCARMFD);
        EXPECT_EQ(janela.Text(IDC_VALIDAASSINATURA_TBARQUIVOMFD), cfe_);
    });
    ASSERT_EQ(arquivos_.Requests().size(), 2u);
    EXPECT_EQ(arquivos_.Requests()[0].filter, "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm");
    EXPECT_EQ(arquivos_.Requests()[1].filter, "Cupom Fiscal Eletrônico (*.xml)|*.xml");

    UiScript roteiro;
    roteiro.OnWindow(kJanelaAssinatura, [](DialogHandle& janela) {
        janela.Activate();
        ::SetFocus(janela.Item(IDC_VALIDAASSINATURA_TBEXPOENTE));
        ::PostMessageA(janela.Item(IDC_VALIDAASSINATURA_TBEXPOENTE), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    FormValidaAssinatura->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_FALSE(FormValidaAssinatura->Visible());
}

TEST_F(SignatureValidation, TheEadLineOfAGeneratedTipoEFilePassesAndFailsAfterAnEditOrWithoutIt) {
    std::string conteudo;
    const std::string arquivo = TextoAssinado("registros.txt", conteudo);
    const std::string assinado = ReadFileText(arquivo);
    EXPECT_EQ(ValidaEAD(arquivo).text, kValida);
    // The maker's key by default, as QUORFI32.DLL takes it.
    const std::vector<quorsim::JournalCall> chamadas = sim_.CallsTo("Quorvane_FI_CheckEADSignatureEECFC");
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(Argumentos(chamadas[0]), (Textos{arquivo, kModuloEAD, "03"}));

    const std::vector<std::pair<const char*, std::string>> casos = {
        {"a byte of the records", ComByteTrocado(assinado, conteudo.size() / 2, assinado[conteudo.size() / 2] == '9' ? '8' : '9')},
        {"a byte of the line", ComByteTrocado(assinado, conteudo.size() + 10, assinado[conteudo.size() + 10] == '1' ? '2' : '1')},
        {"a line added", assinado + "E03\r\n"},
        {"no line", conteudo},
    };
    for (const auto& [nome, bytes] : casos) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(WriteFileText(arquivo, bytes));
        const winui::MessageBoxCall caixa = ValidaEAD(arquivo);
        EXPECT_EQ(caixa.text, kInvalidaEAD);
        EXPECT_EQ(caixa.caption, "Daxmon2");
    }
}

TEST_F(SignatureValidation, AnEadCheckThatCouldNotBeMadeSaysWhyInAnErrorBox) {
    struct Caso {
        const char* nome;
        std::string arquivo;
        const char* resultado;  // forced, or none
        const char* texto;
    };
    std::string conteudo;
    const std::string arquivo = TextoAssinado("registros.txt", conteudo);
    const Caso casos[] = {
        {"a missing file", pasta_.File("nenhum.txt"), nullptr,
         "Não foi possível validar a assinatura: o arquivo não pôde ser lido."},
        {"a key the DLL refuses", arquivo, "-2",
         "Não foi possível validar a assinatura: a chave pública EAD foi recusada pela DLL."},
        {"a printer DLL failure", arquivo, "-13", "Não foi possível validar a assinatura. iRetorno =\"-13\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        sim_.ClearSwitches();
        if (caso.resultado) sim_.Set("Quorvane_FI_CheckEADSignatureEECFC", "result", caso.resultado);
        const winui::MessageBoxCall caixa = ValidaEAD(caso.arquivo);
        EXPECT_EQ(caixa.text, caso.texto);
        EXPECT_EQ(caixa.caption, "Erro");
    }
}

TEST_F(SignatureValidation, TheEadKeyIsASettingOfTheProgram) {
    std::string conteudo;
    const std::string arquivo = TextoAssinado("registros.txt", conteudo);
    auto grava = [](const char* nome, const std::string& valor) {
        daxmontest::GravaValorBruto(nome, REG_SZ, valor.c_str(), static_cast<DWORD>(valor.size() + 1));
    };
    // Another key: the printer's own file key does not check the maker's record.
    grava("ChaveEAD", chave_.chave);
    grava("ExpoenteEAD", chave_.expoente);
    EXPECT_EQ(ValidaEAD(arquivo).text, kInvalidaEAD);
    // The maker's key as a shop may type it.
    std::string minusculas = kModuloEAD;
    for (char& c : minusculas) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    grava("ChaveEAD", " " + minusculas + " ");
    grava("ExpoenteEAD", "3");
    EXPECT_EQ(ValidaEAD(arquivo).text, kValida);
    EXPECT_EQ(Argumentos(sim_.CallsTo("Quorvane_FI_CheckEADSignatureEECFC").back()), (Textos{arquivo, kModuloEAD, "3"}));
    // Another maker's key checks its own printers' records: a Tirel file, signed
    // as InterfaceTirel.dll signs it, under the key of printer-api/TirelEadKey.h.
    const std::string tirel = pasta_.File("tirel.txt");
    ASSERT_TRUE(WriteFileText(tirel, conteudo + tirelsim::TirelEadRecord(conteudo)));
    grava("ChaveEAD", std::string(kTirelEadModulusFirst) + kTirelEadModulusSecond);
    grava("ExpoenteEAD", kTirelEadExponent);
    EXPECT_EQ(ValidaEAD(tirel).text, kValida);
    EXPECT_EQ(ValidaEAD(arquivo).text, kInvalidaEAD) << "a Quorvane record under Tirel's key";
    // A setting that is no key: said, and nothing checked.
    sim_.ClearJournal();
    grava("ChaveEAD", kModuloEAD.substr(1));
    const winui::MessageBoxCall caixa = ValidaEAD(arquivo);
    EXPECT_EQ(caixa.text,
              "A chave pública EAD configurada no registro do Windows (valores \"ChaveEAD\" e \"ExpoenteEAD\" de "
              "\\Software\\Quorvane\\Daxmon\\) não é válida: a assinatura não foi validada.");
    EXPECT_EQ(caixa.caption, "Erro");
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(SignatureValidation, TheEadWindowNeedsItsFileAndEscClosesItFromItsField) {
    EXPECT_EQ(ValidaEAD("").text, "Preencha o campo arquivo!");
    EXPECT_TRUE(sim_.Journal().empty());

    std::string conteudo;
    const std::string arquivo = TextoAssinado("registros.txt", conteudo);
    arquivos_.Choose(arquivo);
    Usa(*FormValidaEAD, kJanelaEAD, IDCANCEL, [&](DialogHandle& janela) {
        janela.Click(IDC_VALIDAEAD_SPEEDBUTTON1);
        EXPECT_EQ(janela.Text(IDC_VALIDAEAD_EDARQUIVOORIGEM), arquivo);
    });
    ASSERT_EQ(arquivos_.Requests().size(), 1u);
    EXPECT_EQ(arquivos_.Requests()[0].filter, "Arquivo Texto (*.txt)|*.txt|Todos os Arquivos|*.*");
    EXPECT_EQ(arquivos_.Requests()[0].defaultExt, "txt");

    UiScript roteiro;
    roteiro.OnWindow(kJanelaEAD, [](DialogHandle& janela) {
        janela.Activate();
        ::SetFocus(janela.Item(IDC_VALIDAEAD_EDARQUIVOORIGEM));
        ::PostMessageA(janela.Item(IDC_VALIDAEAD_EDARQUIVOORIGEM), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(FormValidaEAD->ShowModal(), mrCancel);
    EXPECT_TRUE(roteiro.AllDone());
}
