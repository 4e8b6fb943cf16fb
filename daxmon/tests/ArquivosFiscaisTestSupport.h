#pragma once
// What the SINTEGRA and SPED suites share: the printer's detail tape saved
// into a file, as the user would have downloaded it, and the text window a
// generation opens.
#include <string>

namespace daxmontest {

// The printer's whole detail tape (or, tdm, its TDM) downloaded into the file,
// and nothing else left beside it (the DLL's progress file removed); false
// when the printer refused.
bool BaixaFita(const std::string& arquivo, bool tdm = false);

// The text window on top of the main window: its caption, and its text as the
// file's with every line feed dropped (as a rich edit gives it back); both
// empty when there is none.
struct JanelaTexto {
    std::string titulo;
    std::string texto;
};
JanelaTexto TextoAberto();
// The file's text as a text window shows it.
std::string ComoNaJanela(const std::string& conteudo);

}  // namespace daxmontest
