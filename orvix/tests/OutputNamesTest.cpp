// The names of a reading's files, window-free: which folder is the data
// folder, the output prefix and the suffixes the DLL writes under it, and the
// temporary names of the outputs and of the binary dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "BinaryDumpNames.h"
#include "BoundedText.h"
#include "DataFolderChoice.h"
#include "OutputNames.h"

namespace {

// The choice tests expect this folder, trailing backslash included, whenever the DLL's Path cannot
// be used.
const char kFallback[] = "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\";

// The prefix is the folder plus "\\TempDocs___", so a folder that already ends in a backslash gets
// a second one. A 1020-character folder does not fit: the call returns false yet still fills the
// buffer to 1024 characters plus the terminator.
TEST(OutputNames, OutputPrefixIsBoundedByItsBuffer) {
    char prefix[1025];
    EXPECT_TRUE(BuildOutputPrefix("C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\", prefix));
    EXPECT_STREQ(prefix, "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\\\TempDocs___");
    EXPECT_FALSE(BuildOutputPrefix(std::string(1020, 'a').c_str(), prefix));
    EXPECT_EQ(std::strlen(prefix), 1024u);
}

// A 0-character folder gives the 12-character "\\TempDocs___". A 1012-character folder reaches
// exactly 1024, while 1013 loses the last underscore and returns false. At 1024 characters or
// more, only the folder's first 1024 remain.
TEST(OutputNames, PrefixTakesAtMostTheFoldersFirst1024Characters) {
    struct Case {
        size_t folderChars;
        bool fits;
        std::string prefix;
    };
    const Case cases[] = {
        {0, true, "\\TempDocs___"},
        {1012, true, std::string(1012, 'd') + "\\TempDocs___"},  // 1,024 characters: exactly full
        {1013, false, std::string(1013, 'd') + "\\TempDocs__"},
        {1024, false, std::string(1024, 'd')},
        {1500, false, std::string(1024, 'd')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.folderChars);
        // The one byte past the 1025 the prefix may use is filled with 'x' and must stay 'x'.
        char prefix[1025 + 1];
        std::memset(prefix, 'x', sizeof(prefix));
        EXPECT_EQ(BuildOutputPrefix(std::string(test.folderChars, 'd').c_str(), prefix), test.fits);
        EXPECT_EQ(std::string(prefix), test.prefix);
        EXPECT_EQ(prefix[1025], 'x') << "written beyond the buffer";
    }
}

// Each suffix is appended straight to the prefix, so the prefix's "___" and the suffix's leading
// underscore make four underscores in a row.
TEST(OutputNames, EachPartOfARequestHasItsSuffix) {
    const std::string prefix = "D:\\Dados\\TempDocs___";
    struct Case {
        const char* suffix;
        const char* name;
    };
    const Case cases[] = {
        {kSuffixMirror, "D:\\Dados\\TempDocs____ESP.TXT"},   {kSuffixCotepe, "D:\\Dados\\TempDocs____CTP.TXT"},
        {kSuffixPafEcf, "D:\\Dados\\TempDocs____PAF.TXT"},   {kSuffixSintegra, "D:\\Dados\\TempDocs____SIN.TXT"},
        {kSuffixSped, "D:\\Dados\\TempDocs____SPED.TXT"},
    };
    for (const Case& test : cases) EXPECT_EQ(TemporaryOutputPath(prefix.c_str(), test.suffix), test.name);
    // Every one is removed before a run: the list holds each suffix once.
    const std::set<std::string> listed(std::begin(kTemporarySuffixes), std::end(kTemporarySuffixes));
    std::set<std::string> expected;
    for (const Case& test : cases) expected.insert(test.suffix);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), kTemporarySuffixCount);
}

TEST(OutputNames, EveryOutputNameFitsTheDllsPathBuffers) {
    // Folder, "\TempDocs___" and the longest suffix, "_SPED.TXT", within 1,024 characters.
    struct Case {
        size_t folderChars;
        bool fit;
    };
    // 1003 + 12 + 9 = 1024 characters, the most that fits; 1004 gives 1025 and must be refused.
    for (const Case& test : {Case{0, true}, Case{3, true}, Case{1003, true}, Case{1004, false}, Case{1024, false}}) {
        const std::string folder(test.folderChars, 'f');
        EXPECT_EQ(OutputNamesFit(folder.c_str()), test.fit) << test.folderChars;
        if (!test.fit) continue;
        // Every path built on a fitting folder must stay under kPathSize, which leaves room for
        // its terminator.
        char prefix[kPathSize];
        ASSERT_TRUE(BuildOutputPrefix(folder.c_str(), prefix));
        for (const char* suffix : kTemporarySuffixes)
            EXPECT_LT(TemporaryOutputPath(prefix, suffix).size(), kPathSize) << suffix;
    }
}

// The temporary name is the target's full path with ".orvix-parcial" appended, with or without a
// folder.
TEST(OutputNames, DumpIsWrittenBesideItsTargetUnderANameOfOurOwn) {
    EXPECT_EQ(TemporaryBesideTarget("C:\\Dados\\Memoria_Fiscal.mf"), "C:\\Dados\\Memoria_Fiscal.mf.orvix-parcial");
    EXPECT_EQ(TemporaryBesideTarget("Memoria_Fita_Detalhe.mfd"), "Memoria_Fita_Detalhe.mfd.orvix-parcial");
    // A print's mirror file too.
    EXPECT_EQ(TemporaryBesideTarget("E:\\LMF_ESP.txt"), "E:\\LMF_ESP.txt.orvix-parcial");
    // It must fit the job's path whole: ".orvix-parcial" is 14 characters.
    EXPECT_TRUE(FitsBesideTarget(std::string(1010, 'x'), 1025));
    // 1010 + 14 = 1024 leaves the terminator room in 1025, while 1011 + 14 = 1025 does not.
    EXPECT_FALSE(FitsBesideTarget(std::string(1011, 'x'), 1025));
}

// An empty Path or an unread setting goes straight to the fallback, and an unusable Path tries the
// fallback next. When neither is usable the call returns false, yet the fallback is still left in
// the buffer.
TEST(DataFolderChoice, DllPathWhenUsableElseTheFallback) {
    struct Case {
        const char* name;
        bool settingRead;
        std::string path;  // what the DLL wrote for "Path"
        std::set<std::string> usable;
        bool chosen;
        std::string folder;
        std::vector<std::string> asked;  // the folders tried, in order
    };
    const std::string dados = "D:\\Dados";
    const Case cases[] = {
        {"usable Path", true, dados, {dados, kFallback}, true, dados, {dados}},
        {"empty Path", true, "", {dados, kFallback}, true, kFallback, {kFallback}},
        {"Path not usable", true, dados, {kFallback}, true, kFallback, {dados, kFallback}},
        {"setting unreadable", false, dados, {dados, kFallback}, true, kFallback, {kFallback}},
        {"neither usable", true, dados, {}, false, kFallback, {dados, kFallback}},
        // The DLL filled its whole buffer: the text ends within it.
        {"Path fills the buffer", true, std::string(kPathSize, 'p'), {std::string(1024, 'p')}, true,
         std::string(1024, 'p'), {std::string(1024, 'p')}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The buffer has one guard byte past kPathSize, set to 'z', which must stay untouched.
        char folder[kPathSize + 1];
        std::memset(folder, 'z', sizeof(folder));
        // At most kPathSize bytes are copied, so the "fills the buffer" case has no terminator
        // inside. The chooser must end that text within the buffer, leaving 1024 characters.
        std::memcpy(folder, test.path.c_str(), std::min(test.path.size() + 1, kPathSize));
        std::vector<std::string> asked;
        // The probe records every candidate in the order it is asked and answers from the case's
        // usable set.
        const bool chosen = ChooseDataFolder(folder, test.settingRead, [&](const char* candidate) {
            asked.push_back(candidate);
            return test.usable.count(candidate) != 0;
        });
        EXPECT_EQ(chosen, test.chosen);
        EXPECT_EQ(std::string(folder), test.folder);
        EXPECT_EQ(asked, test.asked);
        EXPECT_EQ(folder[kPathSize], 'z') << "written beyond the buffer";
    }
}

// A 5-character text followed by 'p's: after the fallback is written, every byte from its end to
// the buffer's end must be zero.
TEST(DataFolderChoice, TheFallbackIsCopiedOverAllOfTheDllsText) {
    // The fallback clears what the DLL left after it.
    char folder[kPathSize];
    std::memset(folder, 'p', sizeof(folder));
    folder[5] = '\0';
    EXPECT_FALSE(ChooseDataFolder(folder, true, [](const char*) { return false; }));
    EXPECT_STREQ(folder, kFallback);
    for (size_t i = std::strlen(kFallback); i < sizeof(folder); ++i) EXPECT_EQ(folder[i], '\0') << i;
}

TEST(DataFolderChoice, OnlyTwoQuestionMarksSayThereIsNone) {
    struct Case {
        const char* folder;
        bool names;
    };
    const Case cases[] = {
        {"??", false}, {"??\\algo", false}, {"?", true}, {"?a", true}, {"", true}, {"C:\\Dados", true},
    };
    for (const Case& test : cases) EXPECT_EQ(NamesDataFolder(test.folder), test.names) << test.folder;
    EXPECT_FALSE(NamesDataFolder(kNoDataFolder));
}

// The probe name is the folder, a backslash, "~orvix", both numbers as 8 lowercase hex digits
// each, and ".tmp". A folder that already ends in a backslash gets a second one.
TEST(DataFolderChoice, WriteProbeIsANameOfOurOwnInTheFolder) {
    EXPECT_EQ(WriteProbePath("C:\\Dados", 0x1234, 0xABCDEF01), "C:\\Dados\\~orvix00001234abcdef01.tmp");
    EXPECT_EQ(WriteProbePath(kFallback, 7, 0), std::string(kFallback) + "\\~orvix0000000700000000.tmp");
}

}  // namespace
