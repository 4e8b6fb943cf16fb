#include "CommandLineRequest.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "BoundedText.h"
#include "TextNumber.h"

namespace {

// What the job's fields hold, less their terminators.
const size_t kMaxRangeText = kRangeTextSize - 1;
const size_t kMaxPrefixText = kPathSize - 1;

}  // namespace

CommandLineRequest::CommandLineRequest(const char* commandLine) : m_szCommandLine(), m_apszTokens() {
    m_bCut = !CopyText(m_szCommandLine, commandLine ? commandLine : "");
    Tokenize();
}

void CommandLineRequest::Tokenize() {
    const size_t length = std::strlen(m_szCommandLine);
    int slot = 0;
    size_t i = 0;
    while (i < length) {
        const char c = m_szCommandLine[i];
        if (c == ' ' || c == '-' || c == ',' || c == '\0') {
            ++i;
            continue;
        }
        char* token;
        size_t end;
        if (c == '"') {
            // The character after the quote belongs to the token whatever it is.
            token = &m_szCommandLine[i + 1];
            end = i + 2;
            while (end < length && m_szCommandLine[end] != '"') ++end;
        } else {
            token = &m_szCommandLine[i];
            end = i + 1;
            while (end < length && m_szCommandLine[end] != ',' && m_szCommandLine[end] != ' ') ++end;
        }
        if (end < length) m_szCommandLine[end] = '\0';
        i = end + 1;
        // Only the first slots are kept; tokens past them are never used.
        if (slot < kTokenSlots) m_apszTokens[slot++] = token;
    }
}

bool CommandLineRequest::HasArguments() const { return m_apszTokens[1] != nullptr; }

bool CommandLineRequest::IsValid() const {
    if (!m_apszTokens[1] || m_apszTokens[1][0] != '1') return false;
    for (int i = 2; i <= 8; ++i)
        if (!m_apszTokens[i]) return false;
    return true;
}

int CommandLineRequest::TokenNumber(int index) const {
    const char* token = Token(index);
    return token ? TextNumber(token) : 0;
}

bool CommandLineRequest::NumberFits(int index) const {
    const char* token = Token(index);
    if (!token) return true;
    errno = 0;
    const long long value = std::strtoll(token, nullptr, 10);
    return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

bool CommandLineRequest::ArgumentsFit() const {
    // A cut line has lost the end of its last argument: the outputs would go under another name.
    if (m_bCut) return false;
    if (std::strlen(m_apszTokens[2]) > kMaxRangeText || std::strlen(m_apszTokens[3]) > kMaxRangeText ||
        std::strlen(m_apszTokens[8]) > kMaxPrefixText)
        return false;
    // A number beyond its field would turn into flags nobody asked for.
    for (int i = 4; i <= 7; ++i)
        if (!NumberFits(i)) return false;
    return true;
}
