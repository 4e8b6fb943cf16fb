#include "TipoETestSupport.h"

#include <gtest/gtest.h>

#include <FiscalRecords.h>
#include <QuorvaneCrypto.h>
#include <QuorvaneEadKey.h>
#include <SimText.h>
#include <TestFiles.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "resource.h"

namespace tipoetest {

namespace {

const fiscal::RecordLayout* const kLayouts[] = {
    &fiscal::kE01, &fiscal::kE02, &fiscal::kE04, &fiscal::kE05, &fiscal::kE07, &fiscal::kE08, &fiscal::kE09,
    &fiscal::kE10, &fiscal::kE11, &fiscal::kE12, &fiscal::kE13, &fiscal::kE14, &fiscal::kE15, &fiscal::kE16,
    &fiscal::kE17, &fiscal::kE18, &fiscal::kE19, &fiscal::kE20, &fiscal::kE21};

const char kAguarde[] = "Aguarde...";
const int kTamanhoTexto = 512;

thread_local CaixasVistas* t_vistas = nullptr;

std::string TextoDe(HWND janela) {
    char texto[kTamanhoTexto] = {};
    ::GetWindowTextA(janela, texto, kTamanhoTexto);
    return texto;
}

const fiscal::RecordLayout* LayoutDoTipo(const std::string& tipo) {
    for (const fiscal::RecordLayout* layout : kLayouts)
        if (layout->type == tipo) return layout;
    return nullptr;
}

}  // namespace

CaixasVistas::CaixasVistas() : anterior_(t_vistas) {
    t_vistas = this;
    const DWORD linha = ::GetCurrentThreadId();
    criacao_ = ::SetWindowsHookExA(WH_CBT, &CaixasVistas::Criacao, nullptr, linha);
    mensagem_ = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &CaixasVistas::Mensagem, nullptr, linha);
    EXPECT_TRUE(criacao_ && mensagem_);
}

CaixasVistas::~CaixasVistas() {
    if (mensagem_) ::UnhookWindowsHookEx(mensagem_);
    if (criacao_) ::UnhookWindowsHookEx(criacao_);
    t_vistas = anterior_;
}

LRESULT CALLBACK CaixasVistas::Criacao(int codigo, WPARAM wParam, LPARAM lParam) {
    if (codigo == HCBT_CREATEWND && t_vistas) t_vistas->novas_.insert(reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(nullptr, codigo, wParam, lParam);
}

LRESULT CALLBACK CaixasVistas::Mensagem(int codigo, WPARAM wParam, LPARAM lParam) {
    if (codigo == HC_ACTION && t_vistas) t_vistas->Viu(*reinterpret_cast<const CWPRETSTRUCT*>(lParam));
    return ::CallNextHookEx(nullptr, codigo, wParam, lParam);
}

void CaixasVistas::Viu(const CWPRETSTRUCT& m) {
    // A box counts once, when its window (not the panel of its controls) is
    // first shown: its caption is set by then.
    const bool janela = !(::GetWindowLongA(m.hwnd, GWL_STYLE) & WS_CHILD);
    if (m.message == WM_SHOWWINDOW && m.wParam && janela && novas_.count(m.hwnd) && TextoDe(m.hwnd) == kAguarde) {
        novas_.erase(m.hwnd);
        ++abertas_;
    }
    if (m.message == WM_SETTEXT && ::GetDlgCtrlID(m.hwnd) == IDC_ANIMACAO_LABEL1 &&
        TextoDe(::GetAncestor(m.hwnd, GA_ROOT)) == kAguarde) {
        const std::string rotulo = TextoDe(m.hwnd);
        if (rotulos_.empty() || rotulos_.back() != rotulo) rotulos_.push_back(rotulo);
    }
}

quorsim::PrinterState Impressora(const std::string& modelo) {
    quorsim::PrinterState estado = quorsim::DefaultState();
    estado.identity.model = modelo;
    return estado;
}

quorsim::PrinterState ImpressoraNaViradaDoMes() {
    // Through the state's text, where every date is a DDMMAAAA, the clock's too.
    std::string texto = quorsim::SerializeState(Impressora());
    texto = texto.substr(0, texto.rfind("check="));
    const std::pair<const char*, const char*> dias[] = {
        {"03062025", "30052025"}, {"04062025", "31052025"}, {"05062025", "01062025"}, {"06062025", "02062025"}};
    for (const auto& dia : dias)
        for (size_t at = texto.find(dia.first); at != std::string::npos; at = texto.find(dia.first, at + 8))
            texto.replace(at, 8, dia.second);
    quorsim::PrinterState estado;
    const std::optional<fiscal::StateFault> falha = quorsim::ParseState(texto, estado, false);
    EXPECT_FALSE(falha) << (falha ? falha->reason : "");
    return estado;
}

void UsaImpressora(const quorsim::SimFolder& sim, const quorsim::PrinterState& estado) {
    sim.Reset();
    ASSERT_TRUE(testsupport::WriteFileText(sim.FilePath(quorsim::kStateFile), quorsim::SerializeState(estado)));
}

void GravaImagem(const quorsim::PrinterState& estado, quorsim::Memory memoria, const std::string& arquivo) {
    const quorsim::DownloadRange tudo;
    const std::string corpo = quorsim::SignedBody(estado, memoria, tudo);
    const std::string chave = estado.keySeed.empty() ? estado.identity.serial : estado.keySeed;
    const std::string assinatura = quorsim::SignHex(chave, corpo);
    ASSERT_FALSE(assinatura.empty());
    ASSERT_TRUE(testsupport::WriteFileText(arquivo, quorsim::ImageFile(estado, memoria, tudo, corpo, assinatura)));
}

std::string ArquivoLido::Campo(const char* tipo, const char* campo) const {
    const fiscal::RecordLayout* layout = LayoutDoTipo(tipo);
    for (const std::string& linha : simcommon::SplitLines(conteudo))
        if (layout && linha.compare(0, layout->type.size(), layout->type) == 0)
            return fiscal::ReadField(*layout, linha, campo).value_or("");
    return std::string();
}

ArquivoLido LeArquivo(const std::string& arquivo) {
    ArquivoLido lido;
    const std::string bytes = testsupport::ReadFileText(arquivo);
    std::string assinatura;
    const std::string modulo = std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond;
    lido.eadConfere = quorsim::SplitEad(bytes, lido.conteudo, assinatura) &&
                      quorsim::VerifyHex(lido.conteudo, modulo, kQuorvaneEadExponent, assinatura);
    if (!lido.eadConfere) lido.conteudo = bytes;
    lido.falhas = fiscal::CheckCotepe(lido.conteudo);
    for (const std::string& linha : simcommon::SplitLines(lido.conteudo))
        if (linha.size() >= 3) lido.registros.insert(linha.substr(0, 3));
    return lido;
}

std::vector<std::string> ArquivosGerados(const std::string& pasta) {
    std::vector<std::string> nomes;
    WIN32_FIND_DATAA achado;
    HANDLE busca = ::FindFirstFileA((pasta + "\\*").c_str(), &achado);
    if (busca == INVALID_HANDLE_VALUE) return nomes;
    do {
        const std::string nome = achado.cFileName;
        if (nome != "." && nome != "..") nomes.push_back(nome);
    } while (::FindNextFileA(busca, &achado));
    ::FindClose(busca);
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

}  // namespace tipoetest
