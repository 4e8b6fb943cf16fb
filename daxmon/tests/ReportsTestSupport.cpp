#include "ReportsTestSupport.h"

#include <forms/Forms.h>

#include <algorithm>

#include "FormsTestKit.h"
#include "Quorfi32.h"
#include "RegrasSaidaTemporaria.h"
#include "UnitGeraRelatorio.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitRelatorioMF.h"
#include "UnitTexto.h"

using winui::test::DialogHandle;
using winui::test::UiScript;

namespace reportstest {

namespace {

template <class F>
void Libera(F*& janela) {
    Application->Free(janela);
    janela = nullptr;
}

}  // namespace

std::vector<std::string> Argumentos(const quorsim::JournalCall& chamada) {
    std::vector<std::string> argumentos;
    for (const std::string& argumento : chamada.args) {
        if (const auto texto = quorsim::JournalText(argumento))
            argumentos.push_back(*texto);
        else
            argumentos.push_back(argumento == "NULL" ? "<NULL>" : "#" + argumento);
    }
    return argumentos;
}

std::vector<std::string> ArgumentosDe(const quorsim::SimFolder& sim, const std::string& exportacao) {
    const auto chamadas = sim.CallsTo(exportacao);
    EXPECT_EQ(chamadas.size(), 1u) << exportacao;
    return chamadas.size() == 1 ? Argumentos(chamadas[0]) : std::vector<std::string>();
}

std::string ComoMostrado(const std::string& texto) {
    std::string mostrado;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        mostrado += texto[i] == '\n' ? '\r' : texto[i];
    }
    return mostrado;
}

std::string ComoTextoMostrado(const std::string& rtfMostrado) { return rtfMostrado + '\r'; }

void Clica(const DialogHandle& janela, int id) {
    HWND botao = janela.Item(id);
    ASSERT_NE(botao, nullptr) << id;
    ::PostMessageA(::GetParent(botao), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(botao));
}

void JanelaDeRelatorio::SetUp() {
    JanelaDoMenu::SetUp();
    sim_.Set("*", "progress_ms", "0");
}

void JanelaDeRelatorio::CriaJanela() {
    Application->CreateForm(FormRelatorio);
    Application->CreateForm(FormRelatorioMF);
}

void JanelaDeRelatorio::LiberaJanela() {
    Libera(FormRelatorioMF);
    Libera(FormRelatorio);
}

std::string JanelaDeRelatorio::BaixaFitaDetalhe(const std::string& nome) const {
    const std::string arquivo = pasta_.File(nome);
    EXPECT_EQ(Quorvane_FI_DownloadMFD(arquivo.c_str(), "0", "0", "0", "1"), 1) << arquivo;
    return arquivo;
}

std::string JanelaDeRelatorio::BaixaMemoriaFiscal(const std::string& nome) const {
    const std::string arquivo = pasta_.File(nome);
    EXPECT_EQ(Quorvane_FI_DownloadMF(arquivo.c_str()), 1) << arquivo;
    return arquivo;
}

void JanelaDeRelatorio::Executa(TForm& janela, const std::string& titulo, int botao,
                                const std::function<void(DialogHandle&)>& preenche) {
    UiScript roteiro;
    roteiro.OnWindow(titulo, [&](DialogHandle& dialogo) {
        preenche(dialogo);
        Clica(dialogo, botao);
    });
    janela.ShowModal();
    EXPECT_TRUE(roteiro.AllDone()) << titulo;
}

void JanelaDeRelatorio::ConfereRecusas(const TForm& janela, const std::vector<HWND>& focos,
                                       const std::vector<Recusa>& recusas) const {
    ASSERT_EQ(caixas_.Count(), recusas.size());
    ASSERT_EQ(focos.size(), recusas.size());
    for (size_t i = 0; i < recusas.size(); ++i) {
        EXPECT_EQ(caixas_.Calls()[i].text, recusas[i].texto);
        EXPECT_EQ(caixas_.Calls()[i].caption, "Erro");
        EXPECT_EQ(focos[i], janela.Control(recusas[i].campo)) << recusas[i].texto;
    }
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing was generated";
}

void JanelaDeRelatorio::PreparaFalha(const std::string& destino, bool naoEscrito, const char* exportacao,
                                     const char* argumento) {
    ASSERT_TRUE(testsupport::WriteFileText(destino, "ANTIGO"));
    sim_.ClearSwitches();
    sim_.Set("*", "progress_ms", "0");
    sim_.ClearJournal();
    if (naoEscrito) return sim_.Set(exportacao, "omit", argumento);
    preso_ = ::CreateFileA(destino.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(preso_, INVALID_HANDLE_VALUE);
}

void JanelaDeRelatorio::ConfereFalha(const std::string& destino, bool naoEscrito, const char* exportacao) {
    if (preso_ != INVALID_HANDLE_VALUE) ::CloseHandle(preso_);
    preso_ = INVALID_HANDLE_VALUE;
    EXPECT_EQ(sim_.CallsTo(exportacao).size(), 1u);
    ASSERT_GT(caixas_.Count(), 0u);
    EXPECT_EQ(caixas_.Last().text, naoEscrito ? "O arquivo \"" + destino + "\" não foi gerado."
                                              : "Não foi possível substituir o arquivo \"" + destino +
                                                    "\". O resultado foi mantido em \"" +
                                                    ArquivoTemporarioDe(destino) + "\".");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 0) << "no window on the old file";
    EXPECT_EQ(testsupport::ReadFileText(destino), "ANTIGO");
}

TFormTexto* JanelaDeRelatorio::TextoAberto() const {
    return dynamic_cast<TFormTexto*>(FormPrincipal->ActiveMDIChild());
}

void JanelaDeRelatorio::FechaTextos() const {
    while (TForm* filha = FormPrincipal->ActiveMDIChild()) {
        ::SendMessageA(filha->Handle(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(formstest::PumpUntil([filha] { return FormPrincipal->ActiveMDIChild() != filha; }));
    }
}

}  // namespace reportstest
