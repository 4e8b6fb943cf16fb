#pragma once
// Texts between the programs' code page (Windows-1252), the system's and the
// databases' (UTF-8, UTF-16): a character the target lacks becomes the
// nearest it has (Ł, L), else '?'.
#include <windows.h>

#include <string>

namespace encoding {

constexpr UINT kProgramCodePage = 1252;

std::wstring Widen(const std::string& text, UINT codePage);
std::string Narrow(const std::wstring& text, UINT codePage);
std::string Convert(const std::string& text, UINT from, UINT to);

}  // namespace encoding
