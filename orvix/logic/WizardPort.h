#pragma once
// The wizard's port page without its window: the two lists, what their
// entries stand for, when a port can be tested, and the port a reading uses
// (the one the detection found or the user tested). No window is needed.
#include <cstddef>

// The port list: its index is the port number the DLL takes (0 = USB).
constexpr const char* kWizardPortNames[] = {"USB", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
constexpr const char* kWizardSpeedNames[] = {"9600", "19200", "38400", "115200"};
constexpr int kWizardPortCount = static_cast<int>(sizeof(kWizardPortNames) / sizeof(kWizardPortNames[0]));
constexpr int kWizardSpeedCount = static_cast<int>(sizeof(kWizardSpeedNames) / sizeof(kWizardSpeedNames[0]));

// The speed of a speed entry in bit/s; 0 for no entry.
int SpeedOfEntry(int index);
// The entry of a speed, -1 when the list has none for it.
int EntryOfSpeed(int speed);
// The entry of a port number, -1 when the list has none for it (above COM8).
int EntryOfPort(int port);
// A port can be tested once one is chosen: USB needs no speed, a COM port does.
bool CanTestPort(int port, int speed);

// Where the printer answered: found by the detection or by a test, on a port
// of the list. The reading and the fiscal-memory dump open this port.
struct FoundPort {
    bool found = false;
    int speed = 0;  // bit/s
    int port = 0;   // 0 USB, 1 to 8 COM1 to COM8
};

// The printer's identification, as the DLL wrote it into a buffer of `size`
// bytes: a model that reports real progress during a reading carries "ZQRVX".
bool ReportsRealProgress(const char* identification, std::size_t size);
