#include "DialogTemplate.h"

#include <cstring>

namespace {

// Offsets of the style words in the two template layouts (DLGTEMPLATEEX, DLGTEMPLATE).
const size_t kExStyleOffsetEx = 8, kStyleOffsetEx = 12, kHeaderSizeEx = 26;
const size_t kStyleOffset = 0, kExStyleOffset = 4, kHeaderSize = 18;

DWORD ReadDword(const std::vector<BYTE>& bytes, size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

void WriteDword(std::vector<BYTE>& bytes, size_t offset, DWORD value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Steps over a "string or ordinal" field; false when it runs past the end.
bool SkipField(const std::vector<BYTE>& bytes, size_t& offset) {
    WORD first = 0;
    if (offset + 2 > bytes.size()) return false;
    std::memcpy(&first, bytes.data() + offset, 2);
    if (first == 0x0000) return (offset += 2), true;
    if (first == 0xFFFF) return (offset += 4) <= bytes.size();
    for (WORD c = first; c != 0; offset += 2) {
        if (offset + 2 > bytes.size()) return false;
        std::memcpy(&c, bytes.data() + offset, 2);
    }
    return true;
}

}  // namespace

DialogTemplate::DialogTemplate(HINSTANCE instance, int id) {
    HRSRC resource = ::FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!data) return;
    std::vector<BYTE> bytes(data, data + ::SizeofResource(instance, resource));
    if (bytes.size() < kHeaderSize) return;
    extended_ = bytes.size() >= kHeaderSizeEx && bytes[2] == 0xFF && bytes[3] == 0xFF;
    size_t offset = extended_ ? kHeaderSizeEx : kHeaderSize;
    if (!SkipField(bytes, offset) || !SkipField(bytes, offset)) return;  // menu, window class
    const size_t titleStart = offset;
    if (!SkipField(bytes, offset)) return;
    std::wstring title;
    for (size_t at = titleStart; at + 2 <= offset - 2; at += 2) {
        wchar_t c = 0;
        std::memcpy(&c, bytes.data() + at, 2);
        title.push_back(c);
    }
    if (!title.empty()) {
        const int length = static_cast<int>(title.size());
        const int size = ::WideCharToMultiByte(CP_ACP, 0, title.c_str(), length, nullptr, 0, nullptr, nullptr);
        caption_.resize(static_cast<size_t>(size > 0 ? size : 0));
        ::WideCharToMultiByte(CP_ACP, 0, title.c_str(), length, caption_.data(), size, nullptr, nullptr);
    }
    bytes_ = std::move(bytes);
}

DWORD DialogTemplate::Style() const { return ReadDword(bytes_, extended_ ? kStyleOffsetEx : kStyleOffset); }

DWORD DialogTemplate::ExStyle() const { return ReadDword(bytes_, extended_ ? kExStyleOffsetEx : kExStyleOffset); }

std::vector<BYTE> DialogTemplate::AsPanel(bool visible) const {
    std::vector<BYTE> panel = bytes_;
    const DWORD fontBits = Style() & (DS_SETFONT | DS_FIXEDSYS);
    const DWORD style = WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS | fontBits | (visible ? WS_VISIBLE : 0);
    WriteDword(panel, extended_ ? kStyleOffsetEx : kStyleOffset, style);
    WriteDword(panel, extended_ ? kExStyleOffsetEx : kExStyleOffset, WS_EX_CONTROLPARENT);
    return panel;
}
