#pragma once
// What a reading dialog shows while a run works: the progress the printer DLL
// writes (a decimal text in hundredths of a percent, shown as "12,34%") and
// the port the run opened.
#include <cstddef>
#include <cstring>
#include <string>

// The progress texts the DLL writes: during a reading (the job's buffer), and
// during a detail-tape dump.
constexpr std::size_t kProgressTextSize = 11;
constexpr std::size_t kDumpProgressSize = 10;
// A percentage as the dialogs show it ("100,00%" and its terminator, with room to spare).
constexpr std::size_t kPercentTextSize = 16;

// Reads a progress text ("1234" = 12,34 %) as a plain text-to-number conversion does
// (anything else reads as 0), a number beyond an int read as the nearest int.
int ProgressValue(const char* text);
// A worker's progress buffer, which the DLL may be rewriting, read from a terminated copy.
template <size_t N>
int ReadProgress(const char (&buffer)[N]) {
    char text[N + 1] = {};
    std::memcpy(text, buffer, N);
    return ProgressValue(text);
}
// "12,34%" for 1234: whole and hundredths of a percent, kept within 0 to 100 %.
void FormatProgress(int value, char* text, size_t size);
// Where a bar of 0 to 100 stands for a progress value: the whole percent.
int ProgressBarPosition(int value);
// The next place of a bar that only shows that work goes on (the wait box's,
// and those of dialogs that poll their own worker): 5 further, back to 0 past 100.
int NextCyclingPosition(int position);
// What a dialog says once the port is open: "Conectado na COM3 a 115200bps." or, port 0, "Conectado na porta USB.".
// The fiscal-memory dump words a serial port its own way ("Conectado em COM").
std::string ConnectionText(int port, int speed, const char* serialLead = "Conectado na COM");
