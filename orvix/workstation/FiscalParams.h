#pragma once
// The fiscal parameter records the printer DLL needs for the SINTEGRA, SPED
// and PAF-ECF files. Each is kept as one fixed-size binary record in its own
// file of the current directory: no header, no count, nothing else. Every
// field is a NUL-terminated text of at most its width minus one byte.
#include <cstddef>
#include <iterator>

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

// Reads the first `size` bytes of the file into the record. A missing or
// shorter file leaves every field empty; a field without a terminator is cut
// at its width.
void ReadParamRecord(const char* fileName, void* record, std::size_t size, const ParamField* fields,
                     std::size_t fieldCount);
// Writes the whole record to the file, replacing what it held only once every
// byte is written; false, with the old file untouched, when that fails.
bool WriteParamRecord(const char* fileName, const void* record, std::size_t size);

template <class Record>
void LoadParams(Record& record) {
    ReadParamRecord(ParamFile<Record>::kName, &record, sizeof(Record), ParamFile<Record>::kFields,
                    std::size(ParamFile<Record>::kFields));
}

template <class Record>
bool SaveParams(const Record& record) {
    return WriteParamRecord(ParamFile<Record>::kName, &record, sizeof(Record));
}
