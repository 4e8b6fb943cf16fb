#include "FiscalParams.h"

#include <cstdio>
#include <cstring>

void ReadParamRecord(const char* fileName, void* record, std::size_t size, const ParamField* fields,
                     std::size_t fieldCount) {
    auto* bytes = static_cast<char*>(record);
    std::size_t got = 0;
    if (std::FILE* file = std::fopen(fileName, "rb")) {
        got = std::fread(bytes, 1, size, file);
        std::fclose(file);
    }
    if (got < size) {
        std::memset(bytes, 0, size);
        return;
    }
    // The file comes from outside: every field must end inside its width.
    for (std::size_t i = 0; i < fieldCount; ++i) bytes[fields[i].offset + fields[i].width - 1] = '\0';
}

bool WriteParamRecord(const char* fileName, const void* record, std::size_t size) {
    std::FILE* file = std::fopen(fileName, "wb");
    if (!file) return false;
    const bool written = std::fwrite(record, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
