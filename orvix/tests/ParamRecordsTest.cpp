// The fiscal parameter records, window-free: their layouts, what a parameter
// file of any length or content reads as, and the bytes a record is stored as.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FiscalParams.h"
#include "ParamImages.h"

using orvixtest::BytesOf;
using orvixtest::Image;
using orvixtest::kPafImage;
using orvixtest::kSintegraImage;
using orvixtest::kSpedImage;

namespace {

// The record read from a file of these bytes, over garbage so that what the read leaves behind shows.
template <class Record>
Record Read(std::string_view file) {
    // The record is filled with '#' before the read, so any byte DecodeParams leaves unset stays
    // '#'. The expected images are zero wherever no text lies, so such a byte makes the comparison
    // fail.
    Record record;
    std::memset(&record, '#', sizeof(record));
    DecodeParams(file, record);
    return record;
}

// The bytes stored for a record whose memory holds these bytes.
template <class Record>
std::string Written(std::string_view memory) {
    // The size check makes sure the given image lines up with the record. The memcpy then copies
    // sizeof(record) bytes, so EncodeParams sees exactly the given bytes, in the fields and
    // between them.
    Record record;
    EXPECT_EQ(memory.size(), sizeof(record));
    std::memcpy(&record, memory.data(), sizeof(record));
    return EncodeParams(record);
}

// Each pair is compared as C strings and numbered from 0 in the order listed, so a failure names
// the field's place in the list. EXPECT_STREQ stops at the first zero, so bytes after a terminator
// are left to the byte-for-byte EncodeParams checks.
void ExpectTexts(std::initializer_list<std::pair<const char*, const char*>> fields) {
    int index = 0;
    for (const auto& [field, text] : fields) EXPECT_STREQ(field, text) << "field " << index++;
}

// One record kind seen through bytes alone.
struct Kind {
    const char* file;
    std::string image;  // every field its own value
    std::string (*read)(std::string_view file);
    std::string (*written)(std::string_view memory);
};

// The read lambda captures nothing, so it converts to the plain function pointer that Kind holds.
template <class Record>
Kind KindOf(const std::string& image) {
    return {ParamFile<Record>::kName, image, [](std::string_view file) { return BytesOf(Read<Record>(file)); },
            Written<Record>};
}

// The vector is built once, on the first call. Later tests pick kinds by index, with 0 for Sped, 1
// for Sintegra and 2 for PAF-ECF, and terminators[k] follows the same order, so the order here
// must not change.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {KindOf<SpedParams>(kSpedImage), KindOf<SintegraParams>(kSintegraImage),
                                            KindOf<PafEcfParams>(kPafImage)};
    return kinds;
}

// The fields are kept as (offset, width) pairs, so a whole layout compares with a single
// EXPECT_EQ.
struct Layout {
    const char* file;
    size_t size;
    std::vector<std::pair<size_t, size_t>> fields;  // offset, width
};

template <class Record>
Layout LayoutOf() {
    Layout layout{ParamFile<Record>::kName, sizeof(Record), {}};
    // The fields are copied in kFields order, so the comparison also checks that order.
    for (const ParamField& field : ParamFile<Record>::kFields) layout.fields.emplace_back(field.offset, field.width);
    return layout;
}

}  // namespace

TEST(ParamRecords, LayoutsAreTheFilesLayouts) {
    // Each offset plus its width gives the next offset, and the last one gives the size. For
    // sped.dat this is 0+5=5, 5+6=11, 11+6=17, 17+7=24 and 24+3=27, so the records have no gaps
    // and no trailing padding.
    const Layout expected[] = {
        {"sped.dat", 27, {{0, 5}, {5, 6}, {11, 6}, {17, 7}, {24, 3}}},
        {"sintegra.dat",
         213,
         {{0, 36}, {36, 35}, {71, 6}, {77, 23}, {100, 16}, {116, 31}, {147, 4}, {151, 13}, {164, 11}, {175, 29},
          {204, 9}}},
        {"PAFECF.dat", 176, {{0, 15}, {15, 15}, {30, 15}, {45, 41}, {86, 41}, {127, 11}, {138, 33}, {171, 5}}},
    };
    const Layout actual[] = {LayoutOf<SpedParams>(), LayoutOf<SintegraParams>(), LayoutOf<PafEcfParams>()};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_STREQ(actual[i].file, expected[i].file);
        EXPECT_EQ(actual[i].size, expected[i].size);
        EXPECT_EQ(actual[i].fields, expected[i].fields);
    }
}

TEST(ParamRecords, EveryFieldReadsItsOwnTextAndIsWrittenBackByteForByte) {
    const SpedParams sped = Read<SpedParams>(kSpedImage);
    ExpectTexts({{sped.szCfop, "5405"},
                 {sped.szAliquotaPis, "1,650"},
                 {sped.szAliquotaCofins, "7,600"},
                 {sped.szCodigoObs, "123456"},
                 {sped.szUf, "RS"}});
    // Comparing the re-encoded record with the image checks every byte, including the zeros after
    // each text, which ExpectTexts cannot see.
    EXPECT_EQ(EncodeParams(sped), kSpedImage);

    const SintegraParams sintegra = Read<SintegraParams>(kSintegraImage);
    ExpectTexts({{sintegra.szRazaoSocial, "Comercial Andorinha de Alimentos SA"},
                 {sintegra.szLogradouro, "Rua Coronel Vicente de Paula Souza"},
                 {sintegra.szNumero, "12345"},
                 {sintegra.szComplemento, "Sala 1201 Bloco B Fund"},
                 {sintegra.szBairro, "Jardim Botânico"},
                 {sintegra.szMunicipio, "São José dos Campos do Interio"},
                 {sintegra.szUf, "SP"},
                 {sintegra.szTelefone, "011987654321"},
                 {sintegra.szFax, "0113456789"},
                 {sintegra.szContato, "Maria Aparecida Conceição Lu"},
                 {sintegra.szCep, "12245000"}});
    EXPECT_EQ(EncodeParams(sintegra), kSintegraImage);

    const PafEcfParams paf = Read<PafEcfParams>(kPafImage);
    ExpectTexts({{paf.szCnpj, "11222333000181"},
                 {paf.szIe, "110042490114"},
                 {paf.szIm, "98765432100012"},
                 {paf.szRazaoSocial, "Desenvolvimento de Sistemas Ipê Ltda ME"},
                 {paf.szNomeComercial, "Caixa Fácil Gestão de Vendas e Estoques"},
                 {paf.szVersaoPaf, "01.02.0003"},
                 {paf.szMd5, "0123456789abcdef0123456789ABCDEF"},
                 {paf.szVersaoEr, "0209"}});
    EXPECT_EQ(EncodeParams(paf), kPafImage);
}

TEST(ParamRecords, ShortFileGivesEmptyFieldsAndALongerOneItsFirstBytes) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.file);
        const size_t size = kind.image.size();
        const std::string empty(size, '\0');
        // A file even one byte shorter than the record reads as all zeros, keeping no part of it.
        // A file at least as long reads as its first size bytes; the 7-length string constructor
        // keeps the zeros inside the extra bytes.
        const struct {
            const char* name;
            std::string file;
            std::string record;
        } cases[] = {
            {"empty", "", empty},
            {"one byte", kind.image.substr(0, 1), empty},
            {"one byte short", kind.image.substr(0, size - 1), empty},
            {"exact", kind.image, kind.image},
            {"longer", kind.image + std::string("RJ\0\0XYZ", 7), kind.image},
            {"twice as long", kind.image + kind.image, kind.image},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(kind.read(c.file), c.record);
        }
    }
}

TEST(ParamRecords, FieldWithoutTerminatorIsCutAtItsWidth) {
    // Nothing but 'X', in the file or in memory: each field keeps its width less one byte.
    const std::vector<size_t> terminators[] = {
        {4, 10, 16, 23, 26},
        {35, 70, 76, 99, 115, 146, 150, 163, 174, 203, 212},
        {14, 29, 44, 85, 126, 137, 170, 175},
    };
    // Each terminator offset is the last byte of a field, its offset plus width less one. For
    // sped.dat, {0,5} gives 4 and {5,6} gives 10.
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.file);
        const std::string unterminated(kind.image.size(), 'X');
        std::string expected = unterminated;
        for (size_t at : terminators[k]) expected[at] = '\0';
        EXPECT_EQ(kind.read(unterminated), expected);
        EXPECT_EQ(kind.written(unterminated), expected);
    }
}

TEST(ParamRecords, BytesAfterATerminatorAreNeitherReadNorWritten) {
    // Old text left behind a terminator, in a file or in a record's memory, is no part of the field.
    const std::string leftovers = Image(27, {{0, "5405"}, {5, std::string("1,6\0" "50", 6)}, {11, "7,600"},
                                             {17, std::string("12\0" "3456", 7)}, {24, std::string("R\0Z", 3)}});
    // The extra "" splits after \0 keep it from joining the following digits into a longer octal
    // escape. The explicit lengths keep the zeros inside the strings. The clean image has zeros
    // where "50", "3456" and "Z" stood.
    const std::string clean = Image(27, {{0, "5405"}, {5, "1,6"}, {11, "7,600"}, {17, "12"}, {24, "R"}});
    EXPECT_EQ(Kinds()[0].read(leftovers), clean);
    EXPECT_EQ(Kinds()[0].written(leftovers), clean);
    // Two letters in the UF's four bytes: the fourth carries nothing.
    const std::string uf = kSintegraImage.substr(0, 147) + std::string("SP\0Z", 4) + kSintegraImage.substr(151);
    // Byte 150, the 'Z' behind "SP\0", reads and writes as zero, which gives back kSintegraImage
    // unchanged.
    EXPECT_EQ(Kinds()[1].read(uf), kSintegraImage);
    EXPECT_EQ(Kinds()[1].written(uf), kSintegraImage);
}
