#include "FiscalParams.h"

#include <windows.h>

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
    // The stored record is replaced only by a complete new one: the bytes go to a
    // file of their own first, which then takes the record's name in one move.
    char temporary[MAX_PATH] = {};
    if (!::GetTempFileNameA(".", "par", 0, temporary)) return false;
    std::FILE* file = std::fopen(temporary, "wb");
    bool written = file && std::fwrite(record, 1, size, file) == size;
    if (file) written = std::fclose(file) == 0 && written;
    written = written && ::MoveFileExA(temporary, fileName,
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
    if (!written) ::DeleteFileA(temporary);
    return written;
}
