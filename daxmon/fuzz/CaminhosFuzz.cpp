// libFuzzer target: the path rules over any name (a chosen file, the "Path" of
// "quorfi32.ini", the program's own name). Every result is made of pieces of
// the name: its folder and file name put back together give it; the temporary
// output differs only by "~Daxmon_" before the file name, in the same folder,
// and the private folder's name only by "~Daxmon\" there;
// a trailing separator is only ever taken off or put on; a new extension (the
// log's too) replaces only the name's own, the one ExtensaoDe gives; the
// registry key only loses its outer separators.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Caminhos.h"
#include "FuzzCheck.h"
#include "RegrasSaidaTemporaria.h"

using fuzzcheck::Check;

namespace {

const std::string kPrefixoTemporario = "~Daxmon_";
const std::string kPastaTemporaria = "~Daxmon\\";

bool SoBarras(const std::string& texto) { return texto.find_first_not_of('\\') == std::string::npos; }

void ConfereArquivo(const std::string& nome) {
    const std::string pasta = PastaDe(nome), arquivo = NomeDoArquivo(nome);
    Check(arquivo.find_first_of("\\/") == std::string::npos);
    if (nome.find_first_of("\\/") == std::string::npos)
        Check(pasta.empty() && arquivo == nome);
    else
        Check(pasta.size() + 1 + arquivo.size() == nome.size() && nome.compare(0, pasta.size(), pasta) == 0 &&
              nome.compare(pasta.size() + 1, std::string::npos, arquivo) == 0);

    // The temporary name: the target's folder (a drive's too), then the prefix, then the target's file name.
    const std::string temporario = ArquivoTemporarioDe(nome);
    const size_t inicioNome = nome.find_last_of("\\/:") + 1;  // 0 when there is none
    Check(temporario.size() == nome.size() + kPrefixoTemporario.size());
    Check(temporario.compare(0, inicioNome, nome, 0, inicioNome) == 0);
    Check(temporario.compare(inicioNome, kPrefixoTemporario.size(), kPrefixoTemporario) == 0);
    Check(temporario.compare(inicioNome + kPrefixoTemporario.size(), std::string::npos, nome, inicioNome) == 0);
    Check(PastaDe(temporario) == pasta);

    // In the private folder: the target's folder (or drive), the folder, the target's own file name.
    const std::string naPasta = ArquivoNaPastaTemporaria(nome);
    Check(naPasta.size() == nome.size() + kPastaTemporaria.size());
    Check(PastaDe(naPasta) + "\\" == nome.substr(0, inicioNome) + kPastaTemporaria);
    Check(NomeDoArquivo(naPasta) == nome.substr(inicioNome));
}

void ConferePasta(const std::string& pasta) {
    const std::string sem = PastaSemBarraFinal(pasta), com = PastaComBarraFinal(pasta);
    const bool temBarra = !pasta.empty() && pasta.back() == '\\';
    Check(temBarra ? sem + "\\" == pasta : sem == pasta);
    Check(temBarra ? com == pasta : com == pasta + "\\");
}

// Only the extension changes: what comes before it stays, in the same folder,
// and what was taken off is a "." and what follows it up to the end, no separator.
void ConfereExtensao(const std::string& nome, const std::string& extensao) {
    const std::string trocado = TrocaExtensao(nome, extensao);
    const std::string fim = "." + extensao;
    Check(trocado.size() >= fim.size() && trocado.compare(trocado.size() - fim.size(), fim.size(), fim) == 0);
    const std::string base = trocado.substr(0, trocado.size() - fim.size());
    Check(nome.compare(0, base.size(), base) == 0);
    const std::string tirado = nome.substr(base.size());
    Check(tirado.empty() || (tirado[0] == '.' && tirado.find_first_of(".\\/:", 1) == std::string::npos));
    Check(tirado == ExtensaoDe(nome));
    Check(PastaDe(trocado) == PastaDe(nome));
}

void ConfereChave(const std::string& chave) {
    const std::string caminho = CaminhoChaveRegistro(chave);
    if (caminho.empty()) return Check(SoBarras(chave));
    Check(caminho.front() != '\\' && caminho.back() != '\\');
    const size_t onde = chave.find(caminho);
    Check(onde != std::string::npos && SoBarras(chave.substr(0, onde)) &&
          SoBarras(chave.substr(onde + caminho.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string nome(reinterpret_cast<const char*>(data), size);
    ConfereArquivo(nome);
    ConferePasta(nome);
    ConfereExtensao(nome, "txt");
    Check(ArquivoLogDoPrograma(nome) == TrocaExtensao(nome, "LOG"));
    ConfereChave(nome);
    return 0;
}
