/*
 * Builds a job's raw command line from its number, extension text and fields, and cuts szReply
 * into aszReturned. It also reads field texts as integers that stay within an int.
 */
#include "CommandJob.h"

#include <algorithm>
#include <climits>
#include <string>

#include "BoundedText.h"

namespace {

const char kSeparator = '|';
const size_t kExtensionChars = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A field's text, up to its terminator or the end of its slot.
std::string_view FieldText(const char (&field)[kCommandFieldSize]) {
    size_t length = 0;
    while (length < kCommandFieldSize && field[length]) ++length;
    return std::string_view(field, length);
}

}  // namespace

bool BuildCommandLine(CommandJob& job, std::string_view number, std::string_view extensionText, int fieldCount) {
    std::string line(number);
    line += kSeparator;
    line += extensionText.substr(0, kExtensionChars);
    for (int i = 0; i < fieldCount && i < kCommandFieldSlots; ++i) {
        line += kSeparator;
        line += FieldText(job.aszField[i]);
    }
    // Checked before copying, because CopyText would cut the line rather than refuse it.
    if (line.size() >= kCommandLineSize) {
        job.szCommandLine[0] = '\0';
        return false;
    }
    return CopyText(job.szCommandLine, line);
}

void SplitReply(CommandJob& job) {
    job.nReturned = 0;
    size_t length = 0;
    while (length < kCommandReplySize && job.szReply[length]) ++length;
    const std::string_view reply(job.szReply, length);
    size_t at = 0;
    while (job.nReturned < kReturnedValueSlots && at < reply.size()) {
        // With "12||ab|", "12" is kept, the empty piece between the bars is dropped, then "ab" is
        // kept, so nReturned is 2.
        const size_t end = std::min(reply.find(kSeparator, at), reply.size());
        if (end > at) CopyText(job.aszReturned[job.nReturned++], reply.substr(at, end - at));
        at = end + 1;
    }
}

int FieldNumber(const char* text) {
    while (IsBlank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Gathered as a negative number, which reaches INT_MIN too.
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        // Stops value*10 - digit from going below INT_MIN; past that point the value stays at
        // INT_MIN.
        value = value < (INT_MIN + digit) / 10 ? INT_MIN : value * 10 - digit;
    }
    if (negative) return value;
    // An unsigned INT_MIN means the magnitude reached 2147483648 or more, which becomes INT_MAX.
    return value == INT_MIN ? INT_MAX : -value;
}

int FieldFlag(const char* text) { return FieldNumber(text) == 1 ? 1 : 0; }
