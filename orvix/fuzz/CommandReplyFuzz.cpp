// libFuzzer target: the console's raw commands. The printer's reply is cut into
// returned values and listed, and the typed fields are read as numbers and
// combo values; whatever they hold, each value must end within its slot, the
// values are the reply's pieces, and a combo value is a piece of its text.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BoundedText.h"
#include "CommandJob.h"
#include "CommandTexts.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;
using fuzzcheck::Terminated;

namespace {

// The non-empty pieces between "|" characters.
std::vector<std::string> Pieces(const std::string& reply) {
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < reply.size()) {
        size_t end = reply.find('|', at);
        if (end == std::string::npos) end = reply.size();
        if (end > at) pieces.push_back(reply.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

// A decimal number as the C library reads it, kept within an int.
int Reference(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static CommandJob job;
    std::memset(&job, 0, sizeof(job));

    // The reply buffer as the DLL leaves it: at most its size, not always terminated.
    std::memcpy(job.szReply, bytes.data(), std::min(bytes.size(), sizeof(job.szReply)));
    SplitReply(job);
    Check(job.nReturned >= 0 && job.nReturned <= kReturnedValueSlots);
    const std::string reply(job.szReply, strnlen(job.szReply, sizeof(job.szReply)));
    const std::vector<std::string> pieces = Pieces(reply);
    Check(job.nReturned == static_cast<int>(std::min(pieces.size(), size_t{kReturnedValueSlots})));
    for (int k = 0; k < job.nReturned; ++k) {
        Terminated(job.aszReturned[k]);
        Check(pieces[k].compare(0, kReturnedValueSize - 1, job.aszReturned[k]) == 0);
    }
    static const CommandDef labels = {};
    ReturnedValuesText(labels, job);

    // The same bytes typed into the fields, one line each, then sent as a raw line.
    int fields = 0;
    size_t at = 0;
    while (fields < kCommandFieldSlots && at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        CopyText(job.aszField[fields], bytes.substr(at, end - at));
        const std::string_view value = ComboFieldValue(job.aszField[fields]);
        Check(value.empty() || (value.data() >= job.aszField[fields] &&
                                value.data() + value.size() <= job.aszField[fields] + kCommandFieldSize));
        const int number = FieldNumber(job.aszField[fields]);
        Check(number == Reference(job.aszField[fields]));
        Check(FieldFlag(job.aszField[fields]) == (number == 1 ? 1 : 0));
        ++fields;
        at = end + 1;
    }
    const bool built = BuildCommandLine(job, "1234", bytes.substr(0, 8), fields);
    Terminated(job.szCommandLine);
    Check(built || job.szCommandLine[0] == '\0');
    return 0;
}
