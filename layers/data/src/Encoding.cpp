#include "Encoding.h"

#include <climits>

namespace encoding {

std::wstring Widen(const std::string& text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX) return std::wstring();
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Narrow(const std::wstring& text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX) return std::string();
    // UTF-8 takes no replacement character: it has them all.
    const bool utf = codePage == CP_UTF8;
    const char replacement = '?';
    const int length = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             utf ? nullptr : &replacement, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length,
                              utf ? nullptr : &replacement, nullptr);
    return narrow;
}

std::string Convert(const std::string& text, UINT from, UINT to) {
    // Plain ASCII reads the same in every code page these programs meet.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? text : Narrow(Widen(text, from), to);
}

}  // namespace encoding
