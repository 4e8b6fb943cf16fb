// libFuzzer target: the data folder's text, which comes from the printer DLL's
// setting "Path", and the names built on it. Whatever bytes the DLL leaves in
// the buffer (terminated or not), the folder chosen ends within its buffer and
// is either the DLL's text or the fallback; the output prefix ends within its
// buffer, holds the folder's first characters and gives the folder back when
// it fitted; a folder whose names fit gives temporary names that fit; the
// write probe and a dump's temporary name keep their folder or target whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BinaryDumpNames.h"
#include "BoundedText.h"
#include "DataFolderChoice.h"
#include "FuzzCheck.h"
#include "OutputNames.h"

using fuzzcheck::Check;

namespace {

const std::string kPrefixName = "\\TempDocs___";

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

// The folder chosen from what the DLL wrote; which folders are usable is the input's choice.
std::string CheckChoice(const std::string& written, bool settingRead, bool dllUsable, bool fallbackUsable) {
    char* folder = new char[kPathSize];  // on the heap, so that a write past it is caught
    std::memset(folder, 0, kPathSize);
    std::memcpy(folder, written.data(), written.size() < kPathSize ? written.size() : kPathSize);
    const std::string given(folder, strnlen(folder, kPathSize - 1));
    const auto usable = [&](const std::string& candidate) {
        return candidate == kFallbackDataFolder ? fallbackUsable : dllUsable;
    };
    int asked = 0;
    const bool chosen = ChooseDataFolder(folder, settingRead, [&](const char* candidate) {
        ++asked;
        Check(Terminated(candidate, kPathSize));
        return usable(candidate);
    });
    Check(Terminated(folder, kPathSize));
    const std::string result(folder);
    if (settingRead && !given.empty() && usable(given)) {
        Check(chosen && result == given && asked == 1);
    } else {
        // The fallback, with nothing of the DLL's text left after it.
        Check(result == kFallbackDataFolder && chosen == fallbackUsable);
        for (std::size_t i = result.size(); i < kPathSize; ++i) Check(folder[i] == '\0');
    }
    Check(NamesDataFolder(folder) == !(folder[0] == '?' && folder[1] == '?'));
    delete[] folder;
    return result;
}

void CheckNames(const std::string& folder) {
    char* prefix = new char[kPathSize];
    const bool fits = BuildOutputPrefix(folder.c_str(), prefix);
    Check(Terminated(prefix, kPathSize));
    const std::string built(prefix);
    const std::string whole = folder.substr(0, kPathSize - 1) + kPrefixName;
    Check(fits == (whole.size() < kPathSize));
    Check(built == whole.substr(0, kPathSize - 1));
    // Written back: the prefix less its name is the folder.
    if (fits) Check(built.substr(0, built.size() - kPrefixName.size()) == folder);
    if (OutputNamesFit(folder.c_str())) {
        Check(fits);
        for (const char* suffix : kTemporarySuffixes) {
            const std::string name = TemporaryOutputPath(prefix, suffix);
            Check(name.size() < kPathSize && name == built + suffix);
        }
    }
    delete[] prefix;
}

void CheckProbe(const std::string& folder, uint32_t process, uint32_t tick) {
    const std::string probe = WriteProbePath(folder.c_str(), process, tick);
    // The folder, "\~orvix", sixteen hexadecimal digits that read back, ".tmp".
    Check(probe.size() == folder.size() + 27 && probe.compare(0, folder.size(), folder) == 0);
    const std::string name = probe.substr(folder.size());
    Check(name.compare(0, 7, "\\~orvix") == 0 && name.compare(23, 4, ".tmp") == 0);
    Check(std::strtoul(name.substr(7, 8).c_str(), nullptr, 16) == process);
    Check(std::strtoul(name.substr(15, 8).c_str(), nullptr, 16) == tick);
}

uint32_t WordAt(const uint8_t* data, std::size_t size, std::size_t at) {
    uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && at + i < size; ++i) word |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte of choices, eight for the probe's numbers, then the DLL's text.
    const uint8_t choices = size > 0 ? data[0] : 0;
    const uint32_t process = WordAt(data, size, 1);
    const uint32_t tick = WordAt(data, size, 5);
    const std::string written = size > 9 ? std::string(reinterpret_cast<const char*>(data) + 9, size - 9) : std::string();

    const std::string folder = CheckChoice(written, choices & 1, choices & 2, choices & 4);
    CheckNames(folder);
    // A folder text of any length, as a caller may hand one.
    const std::string any(written.c_str());
    CheckNames(any);
    CheckProbe(any, process, tick);
    // A dump's target typed in a chooser: the temporary name keeps it whole.
    const std::string temporary = TemporaryBesideTarget(any);
    Check(temporary.size() > any.size() && temporary.compare(0, any.size(), any) == 0);
    return 0;
}
