/*
 * Backs the port page's lists and checks. A speed entry maps to its bit rate by list position, and
 * a port entry is the port number itself. A printer's identification is searched for a fixed
 * marker.
 */
#include "WizardPort.h"

#include <cstring>

namespace {
constexpr int kSpeeds[kWizardSpeedCount] = {9600, 19200, 38400, 115200};
constexpr char kRealProgressMarker[] = "ZQRVX";
}  // namespace

// An index outside 0 to kWizardSpeedCount-1 gives 0, the "no speed" value that CanTestPort refuses
// for a COM port.
int SpeedOfEntry(int index) { return index >= 0 && index < kWizardSpeedCount ? kSpeeds[index] : 0; }

int EntryOfSpeed(int speed) {
    for (int index = 0; index < kWizardSpeedCount; ++index)
        if (kSpeeds[index] == speed) return index;
    return -1;
}

int EntryOfPort(int port) { return port >= 0 && port < kWizardPortCount ? port : -1; }

// USB (port 0) can always be tested. A COM port needs an entry in the list and a nonzero speed, so
// port 3 at speed 0 cannot be tested.
bool CanTestPort(int port, int speed) { return port == 0 || (EntryOfPort(port) > 0 && speed != 0); }

bool ReportsRealProgress(const char* identification, std::size_t size) {
    // The DLL's text may fill the buffer: it is searched within it only.
    const void* end = std::memchr(identification, '\0', size);
    // The length stops at the first NUL inside the buffer, or is the whole size when there is
    // none, so neither search reads past `size` bytes.
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - identification) : size;
    const std::size_t marker = sizeof(kRealProgressMarker) - 1;
    // The marker's length leaves out its terminator. A text shorter than the marker never enters
    // the loop and gives false.
    for (std::size_t at = 0; at + marker <= length; ++at)
        if (std::memcmp(identification + at, kRealProgressMarker, marker) == 0) return true;
    return false;
}
