#include "FrameDetalhe.h"

#include <data/Formats.h>

#include <algorithm>

namespace {

// What the closing labels show of an amount the receipt has not.
const char kReaisZero[] = "R$ 0,00";

}  // namespace

RECT Retangulo(HWND controle, HWND pai) {
    RECT r = {};
    ::GetWindowRect(controle, &r);
    ::MapWindowPoints(nullptr, pai, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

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

std::string TextoDe(TQuery& consulta, const char* campo) {
    return consulta.Active() && !consulta.IsEmpty() ? consulta.FieldByName(campo).AsString() : std::string();
}

bool Cancelado(TQuery& consulta) {
    return consulta.Active() && !consulta.IsEmpty() && consulta.FieldByName("Cancelado").AsBoolean();
}

void TFrameDetalhe::ConectaDados(TConnection& conexao) {
    descricao_ = Descricao();
    for (const TConsulta& consulta : descricao_.consultas) consulta.consulta->SetConnection(&conexao);
    for (const TDetalhe& detalhe : descricao_.detalhes) detalhe.tabela->SetConnection(&conexao);
    for (const TConsulta& consulta : descricao_.consultas) consulta.consulta->SetSQL(consulta.linhas);
    for (const TDetalhe& detalhe : descricao_.detalhes) {
        detalhe.tabela->SetTableName(detalhe.nome);
        detalhe.tabela->SetIndexFieldNames(detalhe.campoDetalhe);
        detalhe.tabela->SetMasterSource(detalhe.mestre, "contCOO");
    }
    for (const TFonte& fonte : descricao_.fontes) fonte.fonte->SetDataSet(fonte.conjunto);
    AjustaDados();
}

void TFrameDetalhe::AdicionaPaginas() {
    TPageControl& paginas = Paginas();
    for (const TPagina& pagina : descricao_.paginas) paginas.AddPage(pagina.titulo, pagina.modelo);
    paginas.SetActivePageIndex(descricao_.primeira);
}

void TFrameDetalhe::LigaCampos() {
    for (const TLigacao& ligacao : descricao_.ligacoes) {
        textos_.push_back(std::make_unique<TDBText>(&form_, ligacao.id));
        textos_.back()->Bind(ligacao.fonte, ligacao.campo);
    }
    for (const TGrade& grade : descricao_.grades) {
        grades_.push_back(std::make_unique<TDBGrid>(&form_, grade.id));
        grades_.back()->SetDataSource(grade.fonte);
        grades_.back()->SetFieldColumns(grade.colunas);
    }
}

void TFrameDetalhe::Estica() const {
    for (const TEsticado& e : descricao_.esticados) {
        HWND controle = form_.Control(e.id);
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
}

void TFrameDetalhe::EscondePaginas() const {
    for (const TPagina& pagina : descricao_.paginas)
        if (HWND janela = form_.Control(pagina.modelo)) ::ShowWindow(janela, SW_HIDE);
}

void TFrameDetalhe::MostraFechamento(TQuery& consulta, const int rotulos[]) const {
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
    for (int i = 0; i < 5; ++i) ::SetWindowTextA(form_.Control(rotulos[i]), textos[i].c_str());
}
