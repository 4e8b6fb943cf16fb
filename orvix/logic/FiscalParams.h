#pragma once
// The fiscal parameter records the printer DLL needs for the SINTEGRA, SPED
// and PAF-ECF files. Each is kept as one fixed-size binary record in its own
// file of the current directory: no header, no count, nothing else. Every
// field is a NUL-terminated text of at most its width minus one byte.
// Here are their layouts and how a record is read from a file's bytes and
// written back; the files themselves are in FiscalParamFiles.h.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

struct SpedParams {
    char szCfop[5];
    char szAliquotaPis[6];
    char szAliquotaCofins[6];
    char szCodigoObs[7];
    char szUf[3];
};

struct SintegraParams {
    char szRazaoSocial[36];
    char szLogradouro[35];
    char szNumero[6];
    char szComplemento[23];
    char szBairro[16];
    char szMunicipio[31];
    char szUf[4];  // two letters
    char szTelefone[13];
    char szFax[11];
    char szContato[29];
    char szCep[9];
};

struct PafEcfParams {
    char szCnpj[15];
    char szIe[15];
    char szIm[15];
    char szRazaoSocial[41];
    char szNomeComercial[41];
    char szVersaoPaf[11];
    char szMd5[33];
    char szVersaoEr[5];
};

static_assert(sizeof(SpedParams) == 27 && sizeof(SintegraParams) == 213 && sizeof(PafEcfParams) == 176,
              "the records are the files' layouts");

// Where a text field lies in its record.
struct ParamField {
    std::size_t offset;
    std::size_t width;
};

#define PARAM_FIELD_(Record, field) ParamField{offsetof(Record, field), sizeof(Record::field)}

// A record's file name and its fields.
template <class Record>
struct ParamFile;

template <>
struct ParamFile<SpedParams> {
    static constexpr const char* kName = "sped.dat";
    static constexpr ParamField kFields[] = {
        PARAM_FIELD_(SpedParams, szCfop),      PARAM_FIELD_(SpedParams, szAliquotaPis),
        PARAM_FIELD_(SpedParams, szAliquotaCofins), PARAM_FIELD_(SpedParams, szCodigoObs),
        PARAM_FIELD_(SpedParams, szUf)};
};

template <>
struct ParamFile<SintegraParams> {
    static constexpr const char* kName = "sintegra.dat";
    static constexpr ParamField kFields[] = {
        PARAM_FIELD_(SintegraParams, szRazaoSocial), PARAM_FIELD_(SintegraParams, szLogradouro),
        PARAM_FIELD_(SintegraParams, szNumero),      PARAM_FIELD_(SintegraParams, szComplemento),
        PARAM_FIELD_(SintegraParams, szBairro),      PARAM_FIELD_(SintegraParams, szMunicipio),
        PARAM_FIELD_(SintegraParams, szUf),          PARAM_FIELD_(SintegraParams, szTelefone),
        PARAM_FIELD_(SintegraParams, szFax),         PARAM_FIELD_(SintegraParams, szContato),
        PARAM_FIELD_(SintegraParams, szCep)};
};

template <>
struct ParamFile<PafEcfParams> {
    static constexpr const char* kName = "PAFECF.dat";
    static constexpr ParamField kFields[] = {
        PARAM_FIELD_(PafEcfParams, szCnpj),          PARAM_FIELD_(PafEcfParams, szIe),
        PARAM_FIELD_(PafEcfParams, szIm),            PARAM_FIELD_(PafEcfParams, szRazaoSocial),
        PARAM_FIELD_(PafEcfParams, szNomeComercial), PARAM_FIELD_(PafEcfParams, szVersaoPaf),
        PARAM_FIELD_(PafEcfParams, szMd5),           PARAM_FIELD_(PafEcfParams, szVersaoEr)};
};

#undef PARAM_FIELD_

// The fields follow one another from the record's first byte to its last, so
// that every byte of a record belongs to a field.
template <class Record>
constexpr bool FieldsFillRecord() {
    std::size_t next = 0;
    for (const ParamField& field : ParamFile<Record>::kFields) {
        if (field.offset != next || field.width == 0) return false;
        next += field.width;
    }
    return next == sizeof(Record);
}

static_assert(FieldsFillRecord<SpedParams>() && FieldsFillRecord<SintegraParams>() &&
                  FieldsFillRecord<PafEcfParams>(),
              "every byte of a record is in a field");

// The record a file holding `bytes` gives (length of them; the file comes from
// outside and may hold anything). Fewer than `size` bytes give a record of
// empty fields; more give the record of the first `size`. Each field takes its
// text up to its terminator or its width less one byte, whichever comes first;
// the rest of the field is zeroed, so every byte of the record is written.
void DecodeParamRecord(const char* bytes, std::size_t length, char* record, std::size_t size,
                       const ParamField* fields, std::size_t fieldCount);
// The `size` bytes a record is stored as: each field's text, cut at its width
// less one byte when it has no terminator, then zeros to the end of the field.
std::string EncodeParamRecord(const char* record, std::size_t size, const ParamField* fields,
                              std::size_t fieldCount);

template <class Record>
void DecodeParams(std::string_view bytes, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    DecodeParamRecord(bytes.data(), bytes.size(), reinterpret_cast<char*>(&record), sizeof(Record),
                      ParamFile<Record>::kFields, std::size(ParamFile<Record>::kFields));
}

template <class Record>
std::string EncodeParams(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return EncodeParamRecord(reinterpret_cast<const char*>(&record), sizeof(Record), ParamFile<Record>::kFields,
                             std::size(ParamFile<Record>::kFields));
}
