/*
 * Returns a file's first bytes, up to the size asked, cut to what fread actually delivered.
 */
#include "FiscalParamFiles.h"

#include <cstdio>

std::string ReadFileStart(const char* fileName, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    if (std::FILE* file = std::fopen(fileName, "rb")) {
        got = std::fread(bytes.data(), 1, size, file);
        std::fclose(file);
    }
    bytes.resize(got);
    return bytes;
}
