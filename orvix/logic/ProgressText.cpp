/*
 * Reads the DLL's progress texts and formats them for the reading dialogs' labels and bars,
 * clamping each value to 0 to 10000 hundredths of a percent.
 */
#include "ProgressText.h"

#include <algorithm>
#include <cstdio>

#include "TextNumber.h"

int ProgressValue(const char* text) { return TextNumber(text); }

int ProgressBarPosition(int value) { return std::clamp(value, 0, 10000) / 100; }

// For example, 95 steps to 100, and 100 wraps to 0.
int NextCyclingPosition(int position) { return position + 5 > 100 ? 0 : position + 5; }

void FormatProgress(int value, char* text, size_t size) {
    value = std::clamp(value, 0, 10000);
    // "%d,%.2d%%" prints as "%d,%02.2d%%" does (the precision already pads with zeros).
    std::snprintf(text, size, "%d,%.2d%%", value / 100, value % 100);
}

std::string ConnectionText(int port, int speed, const char* serialLead) {
    if (port == 0) return "Conectado na porta USB.";
    return serialLead + std::to_string(port) + " a " + std::to_string(speed) + "bps.";
}
