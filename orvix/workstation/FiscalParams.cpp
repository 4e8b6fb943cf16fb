#include "FiscalParams.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FileReplace.h"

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
    // The stored record is replaced only by a complete new one.
    return WriteFileReplacing(fileName, std::string(static_cast<const char*>(record), size));
}
