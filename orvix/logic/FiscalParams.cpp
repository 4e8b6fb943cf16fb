#include "FiscalParams.h"

#include <cstring>

namespace {

// Each field's text from `from` into `to` (zeroed beforehand), ending inside the field.
void CopyFieldTexts(const char* from, char* to, const ParamField* fields, std::size_t fieldCount) {
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const ParamField& field = fields[i];
        std::memcpy(to + field.offset, from + field.offset, ::strnlen(from + field.offset, field.width - 1));
    }
}

}  // namespace

void DecodeParamRecord(const char* bytes, std::size_t length, char* record, std::size_t size,
                       const ParamField* fields, std::size_t fieldCount) {
    std::memset(record, 0, size);
    // A short file is no record at all: the form opens empty.
    if (length >= size) CopyFieldTexts(bytes, record, fields, fieldCount);
}

std::string EncodeParamRecord(const char* record, std::size_t size, const ParamField* fields,
                              std::size_t fieldCount) {
    std::string bytes(size, '\0');
    CopyFieldTexts(record, bytes.data(), fields, fieldCount);
    return bytes;
}
