// libFuzzer target: the fiscal parameter files, which anyone can replace or
// damage, read as each of the three records. Every text must end inside its
// field, hold the file's bytes (nothing when the file is short), and a record
// read from any bytes and written back must read back the same; a record's
// memory, terminated or not, is written as the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FiscalParams.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;
using fuzzcheck::Terminated;

namespace {

template <class... Texts>
void AllTerminated(const Texts&... texts) {
    (Terminated(texts), ...);
}

// By the members themselves, so that a layout entry that strays from its member shows.
void CheckTerminated(const SpedParams& r) {
    AllTerminated(r.szCfop, r.szAliquotaPis, r.szAliquotaCofins, r.szCodigoObs, r.szUf);
}

void CheckTerminated(const SintegraParams& r) {
    AllTerminated(r.szRazaoSocial, r.szLogradouro, r.szNumero, r.szComplemento, r.szBairro, r.szMunicipio, r.szUf,
                  r.szTelefone, r.szFax, r.szContato, r.szCep);
}

void CheckTerminated(const PafEcfParams& r) {
    AllTerminated(r.szCnpj, r.szIe, r.szIm, r.szRazaoSocial, r.szNomeComercial, r.szVersaoPaf, r.szMd5,
                  r.szVersaoEr);
}

template <class Record>
bool Same(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

template <class Record>
void FuzzRecord(std::string_view file) {
    Record record;
    std::memset(&record, '#', sizeof(record));
    DecodeParams(file, record);
    CheckTerminated(record);
    const char* bytes = reinterpret_cast<const char*>(&record);
    for (const ParamField& field : ParamFile<Record>::kFields) {
        const char* text = bytes + field.offset;
        const size_t length = ::strnlen(text, field.width);
        // The file's text up to its terminator or the field's last byte; nothing from a short file.
        if (file.size() < sizeof(Record)) {
            Check(length == 0);
        } else {
            const char* stored = file.data() + field.offset;
            Check(length == ::strnlen(stored, field.width - 1) && std::memcmp(text, stored, length) == 0);
        }
        // Every byte written: zeros behind the text.
        for (size_t i = length; i < field.width; ++i) Check(text[i] == '\0');
    }

    // Written back and read back: the same record, stored as the same bytes.
    const std::string written = EncodeParams(record);
    Check(written.size() == sizeof(Record));
    Record again;
    std::memset(&again, '#', sizeof(again));
    DecodeParams(written, again);
    Check(Same(again, record));
    Check(EncodeParams(again) == written);

    // The file's bytes taken as a record's memory, unterminated fields and all.
    if (file.size() >= sizeof(Record)) {
        Record memory;
        std::memcpy(&memory, file.data(), sizeof(memory));
        Check(EncodeParams(memory) == written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no pointer to read from; the reads must not touch it.
    const std::string_view file(size ? reinterpret_cast<const char*>(data) : "", size);
    FuzzRecord<SpedParams>(file);
    FuzzRecord<SintegraParams>(file);
    FuzzRecord<PafEcfParams>(file);
    return 0;
}
