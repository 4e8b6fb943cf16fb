#pragma once
// The fiscal parameter records in their files of the current directory: read
// as the file's first bytes through the record layout, written whole and only
// ever replaced by a complete new record.
#include <cstddef>
#include <string>

#include "FileReplace.h"
#include "FiscalParams.h"

// The first `size` bytes of the file: fewer when it is shorter, none when it does not open.
std::string ReadFileStart(const char* fileName, std::size_t size);

// The file's record, or a record of empty fields when the file is missing or short.
template <class Record>
void LoadParams(Record& record) {
    DecodeParams(ReadFileStart(ParamFile<Record>::kName, sizeof(Record)), record);
}

// False, with the stored record untouched, when the file cannot be replaced.
template <class Record>
bool SaveParams(const Record& record) {
    return WriteFileReplacing(ParamFile<Record>::kName, EncodeParams(record));
}
