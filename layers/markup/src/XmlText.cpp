/*
 * Converts between the document's character data and single Windows-1252 bytes, and locates an
 * element's content in the raw document string without building a tree. DecodeCharacterData
 * expands the five predefined entities and numeric references through CharacterReference and
 * Cp1252Of, and copies any other '&' as a plain byte; EscapeCharacterData escapes only '&', '<'
 * and '>'. FindElementExtent reads the start tag with NameEnd and TagClose. It then scans forward,
 * skipping comments, CDATA and processing instructions and counting nested start tags, until it
 * reaches the end tag at depth zero.
 */
#include "XmlText.h"

#include <cstring>

namespace markup {

namespace {

constexpr size_t kNotFound = std::string::npos;

// Windows-1252 bytes 0x80 to 0x9F and the characters they stand for; the five
// bytes the code page leaves undefined stand for the control character of their value.
constexpr unsigned kHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Values below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252; any other value is
// searched for in the table, so 0x20AC at index 0 gives 0x80, and a value with no entry, such as
// 0x0100, gives '?'.
char Cp1252Of(unsigned character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
    for (unsigned byte = 0; byte < 32; ++byte)
        if (kHighCharacters[byte] == character) return static_cast<char>(0x80 + byte);
    return '?';
}

// Returns -1 for any byte that is not a digit of the base, which ends the digit loop in
// CharacterReference; letters count only in base 16.
int DigitValue(char c, unsigned base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A character reference "&#N;" or "&#xH;" at text[0]: its byte and length, or 0.
size_t CharacterReference(const char* text, size_t length, char& byte) {
    // The shortest accepted form, "&#N;", has four bytes, so text[2] can be read here without a
    // further check.
    if (length < 4 || text[1] != '#') return 0;
    size_t at = 2;
    unsigned base = 10;
    // Only a lowercase 'x' selects hexadecimal; "&#X41;" is rejected because 'X' is not a decimal
    // digit, so no digits are read.
    if (text[at] == 'x') {
        base = 16;
        ++at;
    }
    const size_t digitsAt = at;
    unsigned long value = 0;
    for (; at < length && DigitValue(text[at], base) >= 0; ++at) {
        value = value * base + static_cast<unsigned>(DigitValue(text[at], base));
        // Stopping as soon as the value passes 0x10FFFF keeps a long run of digits from
        // overflowing.
        if (value > 0x10FFFF) return 0;
    }
    // For "&#0;" the value is 0, so 0 is returned and the caller keeps the bytes as written.
    if (at == digitsAt || at >= length || text[at] != ';' || value == 0) return 0;
    byte = Cp1252Of(static_cast<unsigned>(value));
    // The length includes the ';': "&#233;" gives 6, with byte 0xE9 because 233 lies in the range
    // Cp1252Of passes through.
    return at + 1;
}

struct Entity {
    const char* text;
    char byte;
};
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

bool At(const std::string& doc, size_t at, size_t limit, const char* text) {
    const size_t length = std::strlen(text);
    // at <= limit is checked first, so limit - at cannot wrap, and a text that would run past
    // limit is no match.
    return at <= limit && length <= limit - at && doc.compare(at, length, text) == 0;
}

// Just past the first `terminator` from `at` that ends before limit.
size_t Past(const std::string& doc, size_t at, size_t limit, const char* terminator) {
    const size_t found = doc.find(terminator, at);
    const size_t length = std::strlen(terminator);
    // A terminator that starts or ends past limit gives kNotFound, which ends the scan loop of
    // FindElementExtent with false.
    return found == kNotFound || found > limit || length > limit - found ? kNotFound : found + length;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameByte(char c) { return c != '\0' && !IsSpace(c) && c != '/' && c != '>' && c != '<'; }

size_t NameEnd(const std::string& doc, size_t at, size_t limit) {
    while (at < limit && IsNameByte(doc[at])) ++at;
    return at;
}

// The '>' that ends a tag whose name ends at `at` (quoted attribute values may hold '>').
size_t TagClose(const std::string& doc, size_t at, size_t limit, bool& empty) {
    char quote = 0;
    for (size_t i = at; i < limit; ++i) {
        const char c = doc[i];
        if (c == '\0') return kNotFound;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // An empty tag is recognised only when '/' sits directly before '>', as in "<VALOR/>"
            // or "<VALOR />".
            empty = doc[i - 1] == '/';
            return i;
        }
    }
    return kNotFound;
}

}  // namespace

std::string DecodeCharacterData(const char* text, size_t length) {
    std::string data;
    data.reserve(length);
    for (size_t i = 0; i < length;) {
        if (text[i] != '&') {
            data += text[i++];
            continue;
        }
        size_t used = 0;
        char byte = '&';
        for (const Entity& entity : kEntities) {
            const size_t size = std::strlen(entity.text);
            if (size <= length - i && std::memcmp(text + i, entity.text, size) == 0) {
                used = size;
                byte = entity.byte;
            }
        }
        // An '&' that is neither a predefined entity nor a valid reference leaves used at 0, so
        // only the '&' is copied and the bytes after it, such as "unknown;", follow one by one.
        if (!used) used = CharacterReference(text + i, length - i, byte);
        data += byte;
        i += used ? used : 1;
    }
    return data;
}

std::string EscapeCharacterData(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

bool FindElementExtent(const std::string& doc, size_t nameAt, size_t limit, ElementExtent& extent) {
    limit = limit < doc.size() ? limit : doc.size();
    // nameAt - 1 is read only after nameAt is known to be non-zero and inside the clamped limit.
    if (nameAt == 0 || nameAt >= limit || doc[nameAt - 1] != '<') return false;
    const size_t nameEnd = NameEnd(doc, nameAt, limit);
    bool empty = false;
    const size_t close = TagClose(doc, nameEnd, limit, empty);
    if (close == kNotFound) return false;
    if (empty) {
        // The extent is the two bytes "/>": in "<V/>" with nameAt 1, close is 3, giving from 2 and
        // to 4.
        extent = {close - 1, close + 1, true};
        return true;
    }
    // Skips what the content holds until the end tag at the element's own depth.
    size_t depth = 0;
    for (size_t at = close + 1; at != kNotFound && at < limit;) {
        const size_t open = doc.find('<', at);
        if (open == kNotFound || open >= limit) return false;
        if (At(doc, open, limit, "<!--")) {
            at = Past(doc, open + 4, limit, "-->");
        } else if (At(doc, open, limit, "<![CDATA[")) {
            at = Past(doc, open + 9, limit, "]]>");
        } else if (At(doc, open, limit, "<?")) {
            at = Past(doc, open + 2, limit, "?>");
        } else if (At(doc, open, limit, "<!")) {
            return false;  // no declaration belongs inside an element
        } else if (At(doc, open, limit, "</")) {
            const size_t tagName = open + 2;
            const size_t tagNameEnd = NameEnd(doc, tagName, limit);
            size_t gt = tagNameEnd;
            while (gt < limit && IsSpace(doc[gt])) ++gt;
            if (gt >= limit || doc[gt] != '>') return false;
            if (depth == 0) {
                // Only the end tag at depth zero is compared with the element's name; in
                // "<B>x</C>" the mismatch makes the element unfinished.
                if (doc.compare(tagName, tagNameEnd - tagName, doc, nameAt, nameEnd - nameAt) != 0) return false;
                // In "<V>10</V>" the extent is the two bytes "10", from just after '>' to the '<'
                // of the end tag.
                extent = {close + 1, open, false};
                return true;
            }
            --depth;
            at = gt + 1;
        } else {
            bool childEmpty = false;
            // Any other '<' is taken as a child start tag; only a child that is not empty raises
            // the depth.
            const size_t childClose = TagClose(doc, NameEnd(doc, open + 1, limit), limit, childEmpty);
            if (childClose == kNotFound) return false;
            if (!childEmpty) ++depth;
            at = childClose + 1;
        }
    }
    return false;
}

}  // namespace markup
