#pragma once
// What a reading dialog shows while a run works: the progress the printer DLL
// writes (a decimal text in hundredths of a percent, shown as "12,34%") and
// the port the run opened.
#include <cstddef>
#include <cstring>
#include <string>

// Reads a progress text ("1234" = 12,34 %); anything else reads as 0.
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
// What a dialog says once the port is open: "Conectado na COM3 a 115200bps." or, port 0, "Conectado na porta USB.".
// The fiscal-memory dump words a serial port its own way ("Conectado em COM").
std::string ConnectionText(int port, int speed, const char* serialLead = "Conectado na COM");
