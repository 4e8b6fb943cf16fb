#pragma once
// The rules of the PDF417 bitmap decoding window's list. No window here.
#include <string>
#include <vector>

// Whether the list holds that file already: Windows names a file in any
// letter case (Windows-1252 accented letters too).
bool JaNaLista(const std::vector<std::string>& lista, const std::string& arquivo);
// What the user is told of the bitmaps the DLL could not decode: each file on
// a line of its own, at most kMaximoBmpsNomeados of them, and then how many more.
constexpr size_t kMaximoBmpsNomeados = 10;
std::string TextoBmpsNaoDecodificados(const std::vector<std::string>& arquivos);
// The one box of a decoding in which some bitmaps were not decoded: those
// bitmaps, then how the decoding ended (`desfecho`).
std::string TextoDecodificacaoParcial(const std::vector<std::string>& arquivos, const std::string& desfecho);
// How it ended when the other bitmaps made the whole image, written to `arquivo`.
std::string TextoImagemGravada(const std::string& arquivo);
