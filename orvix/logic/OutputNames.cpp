/*
 * Builds the names of the printer DLL's temporary output files: a prefix made from the data
 * folder, a suffix for each part of a request, and a partial-file name beside a user's target.
 * OutputNamesFit measures against the longest suffix, so a folder that passes leaves room for each
 * suffix listed here.
 */
#include "OutputNames.h"

#include <cstring>
#include <string_view>

#include "BoundedText.h"

const char* const kSuffixMirror = "_ESP.TXT";
const char* const kSuffixCotepe = "_CTP.TXT";
const char* const kSuffixPafEcf = "_PAF.TXT";
const char* const kSuffixSintegra = "_SIN.TXT";
const char* const kSuffixSped = "_SPED.TXT";
const char* const kTemporarySuffixes[kTemporarySuffixCount] = {kSuffixMirror, kSuffixCotepe, kSuffixPafEcf,
                                                                kSuffixSintegra, kSuffixSped};

namespace {

const char kPrefixName[] = "\\TempDocs___";

}  // namespace

bool BuildOutputPrefix(const char* folder, char* prefix) {
    // At most the folder's first 1,024 characters, as the DLL's buffers hold.
    const std::string_view name = std::string_view(folder).substr(0, kPathSize - 1);
    return CopyText(prefix, kPathSize, std::string(name) + kPrefixName);
}

bool OutputNamesFit(const char* folder) {
    // _SPED.TXT is the longest suffix, at nine characters; each of the others has eight.
    const size_t longestSuffix = std::strlen(kSuffixSped);
    // The comparison is strictly below kPathSize, so the terminator also gets a byte.
    return std::strlen(folder) + std::strlen(kPrefixName) + longestSuffix < kPathSize;
}

std::string TemporaryOutputPath(const char* prefix, const char* suffix) { return std::string(prefix) + suffix; }

std::string TemporaryBesideTarget(const std::string& target) { return target + ".orvix-parcial"; }

bool FitsBesideTarget(const std::string& target, std::size_t pathSize) {
    return TemporaryBesideTarget(target).size() < pathSize;
}
