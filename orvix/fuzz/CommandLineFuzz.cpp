// libFuzzer target: Orvix's command line, split in place into its arguments.
// Whatever the line, every argument is a piece of it (of its first 2,048
// characters), at most 20 are kept, numbers read as the C library reads them
// (kept within an int), and a valid request can be checked for fit.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommandLineRequest.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The line as the program gets it: a C string.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string line(bytes.c_str());
    const std::string kept = line.substr(0, CommandLineRequest::kMaxCommandLine);
    const CommandLineRequest request(line.c_str());

    int count = 0;
    while (count < CommandLineRequest::kTokenSlots && request.Token(count)) ++count;
    for (int i = count; i < CommandLineRequest::kTokenSlots; ++i) Check(!request.Token(i));
    Check(!request.Token(-1) && !request.Token(CommandLineRequest::kTokenSlots));
    for (int i = 0; i < count; ++i) {
        const char* token = request.Token(i);
        Check(std::strlen(token) <= kept.size() && kept.find(token) != std::string::npos);
        const long long value = std::strtoll(token, nullptr, 10);
        Check(request.TokenNumber(i) == static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
    }
    Check(request.HasArguments() == (count > 1));
    if (request.IsValid()) request.ArgumentsFit();
    return 0;
}
