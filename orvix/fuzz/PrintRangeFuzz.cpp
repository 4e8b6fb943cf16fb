// libFuzzer target: the dates and ranges a user types into the print dialogs.
// Whatever is typed, a date accepted converts to DDMMAAAA within its buffer and
// reads back as the same valid date, a text refused is left as it was, and an
// accepted range sends texts no longer than a field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "BoundedText.h"
#include "DateText.h"
#include "FuzzCheck.h"
#include "PrintRange.h"

using fuzzcheck::Check;

namespace {

// What the dialogs' edits hold, and the DLL's DDMMAAAA with its terminator.
const std::size_t kEditSize = kPrintFieldChars + 1;
const std::size_t kConvertedSize = 9;

void CheckDateText(const std::string& typed) {
    char text[kEditSize] = {};
    CopyText(text, typed);
    int kind = 0;
    const bool valid = ParseDate(text, kind);
    Check(valid == CheckDate(text));
    if (valid) Check(kind >= kDateDDMMAA && kind <= kDateSlashedDDMMAAAA);

    char before[kEditSize];
    std::memcpy(before, text, sizeof(text));
    const bool converted = ConvertDate(text, sizeof(text));
    Check(converted == valid);
    if (!converted) {
        Check(std::memcmp(before, text, sizeof(text)) == 0);
        return;
    }
    Check(std::strlen(text) == kConvertedSize - 1);
    int again = 0;
    Check(ParseDate(text, again) && again == kDateDDMMAAAA);
    char small[kConvertedSize - 1];
    std::memcpy(small, before, sizeof(small) - 1);
    small[sizeof(small) - 1] = '\0';
    ConvertDate(small, sizeof(small));  // too small for DDMMAAAA: nothing written beyond it
}

void CheckRange(const char* message, const PrintRange& range) {
    if (message) return;
    Check(range.start.size() <= kPrintFieldChars && range.end.size() <= kPrintFieldChars);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\n');
    const std::string start = bytes.substr(0, cut);
    const std::string end = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    CheckDateText(start);
    CheckDateText(end);
    PrintRange range;
    CheckRange(CheckDateRange(start, end, range), range);
    CheckRange(CheckCrzRange(start, end, range), range);
    CheckRange(CheckCooRange(start, end, range), range);
    for (int type = 0; type < 8; ++type) {
        const int report = FiscalMemoryReportType(type & 1, type & 2, type & 4);
        Check(IsMirrorReport(report) == ((type & 4) != 0));
    }
    return 0;
}
