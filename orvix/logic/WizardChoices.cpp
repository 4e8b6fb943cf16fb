/*
 * Keeps the wizard's output choices and the flag words that follow from them, so that they can be
 * checked without a window. ToggleOutput is the only place where a box and its flag word change
 * together; the checks then read those fields to decide which source files and output names must
 * be filled in. MfdRj and Cat52 exclude each other and share m_nMemoryFlags. The date helpers
 * build and check the eight-digit dates of a range.
 */
#include "WizardChoices.h"

#include <cstdio>

#include "ReadingFlags.h"

void ClearOutputs(WizardChoices& c) {
    c.m_bSintegra = c.m_bSped = c.m_bMirrors = c.m_bCat52 = c.m_bMfdRj = 0;
    c.m_nMemoryFlags = c.m_nSintegraFlags = c.m_nSpedProfile = c.m_nDocumentFlags = 0;
}

// Each toggle sets the box and its flags at once, so the two cannot disagree. Unticking MfdRj or
// Cat52 zeroes m_nMemoryFlags even if the other box had set them.
void ToggleOutput(WizardChoices& c, WizardOutput output) {
    const bool on = !IsChosen(c, output);
    switch (output) {
        case WizardOutput::Sped:
            c.m_bSped = on;
            // The profile is chosen on its own page.
            if (!on) c.m_nSpedProfile = 0;
            break;
        case WizardOutput::Sintegra:
            c.m_bSintegra = on;
            // Ticking Sintegra selects every record type (0x7F).
            c.m_nSintegraFlags = on ? kFileSintegraAll : 0;
            break;
        case WizardOutput::Mirrors:
            c.m_bMirrors = on;
            c.m_nDocumentFlags = on ? kDocAll : 0;
            break;
        case WizardOutput::MfdRj:
            c.m_bMfdRj = on;
            // Ticking one memory output unticks the other, whose value in m_nMemoryFlags is then
            // replaced.
            if (on) c.m_bCat52 = 0;
            c.m_nMemoryFlags = on ? kMemoryMfd : 0;
            break;
        case WizardOutput::Cat52:
            c.m_bCat52 = on;
            if (on) c.m_bMfdRj = 0;
            c.m_nMemoryFlags = on ? kMemoryBoth : 0;
            break;
    }
}

bool IsChosen(const WizardChoices& c, WizardOutput output) {
    switch (output) {
        case WizardOutput::Sped: return c.m_bSped != 0;
        case WizardOutput::Sintegra: return c.m_bSintegra != 0;
        case WizardOutput::Mirrors: return c.m_bMirrors != 0;
        case WizardOutput::MfdRj: return c.m_bMfdRj != 0;
        case WizardOutput::Cat52: return c.m_bCat52 != 0;
    }
    return false;
}

bool AnyOutputChosen(const WizardChoices& c) {
    for (WizardOutput output : kWizardOutputs)
        if (IsChosen(c, output)) return true;
    return false;
}

// Sintegra types sit in the low byte and the SPED profile above it, so OR keeps both.
int FileFlags(const WizardChoices& c) { return c.m_nSintegraFlags | c.m_nSpedProfile; }

bool NeedsMfFile(const WizardChoices& c) { return c.m_nMemoryFlags == kMemoryBoth; }

// Cat52 gives 3 and MfdRj gives 2, so both need the MFD file; only Cat52's 3 also needs the MF
// file.
bool NeedsMfdFile(const WizardChoices& c) {
    return c.m_nMemoryFlags >= kMemoryMfd || c.m_bSintegra || c.m_bSped || c.m_bMirrors;
}

bool SourceFilesChosen(const WizardChoices& c) {
    return (!NeedsMfdFile(c) || c.m_szMfdFile[0]) && (!NeedsMfFile(c) || c.m_szMfFile[0]);
}

// Cat52 breaks out to the final return, so every path returns a field.
char (&OutputName(WizardChoices& c, WizardOutput output))[kWizardPathSize] {
    switch (output) {
        case WizardOutput::Sped: return c.m_szSpedName;
        case WizardOutput::Sintegra: return c.m_szSintegraName;
        case WizardOutput::Mirrors: return c.m_szMirrorName;
        case WizardOutput::MfdRj: return c.m_szMfdRjName;
        case WizardOutput::Cat52: break;
    }
    return c.m_szCat52Name;
}

// Reuses the non-const overload, which only picks a field and does not change it.
const char (&OutputName(const WizardChoices& c, WizardOutput output))[kWizardPathSize] {
    return OutputName(const_cast<WizardChoices&>(c), output);
}

bool AllChosenOutputsNamed(const WizardChoices& c) {
    for (WizardOutput output : kWizardOutputs)
        if (IsChosen(c, output) && !OutputName(c, output)[0]) return false;
    return true;
}

void ClearOutputNames(WizardChoices& c) {
    for (WizardOutput output : kWizardOutputs) OutputName(c, output)[0] = '\0';
}

std::string WithTextExtension(std::string_view path) {
    std::string name(path);
    // The extension is looked for anywhere in the name, so "a.txt.bak" is kept as it is.
    if (name.find(".txt") == std::string::npos && name.find(".TXT") == std::string::npos) name += ".txt";
    return name;
}

// Strictly less, to leave room for the NUL.
bool FitsPathField(std::string_view path) { return path.size() < kWizardPathSize; }

std::string DateText(int day, int month, int year) {
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%02d%02d%04d", day, month, year);
    return text;
}

namespace {

// Any eight digits except all zeros; day and month are not checked against a calendar.
bool IsEightDigitDate(std::string_view text) {
    if (text.size() != 8) return false;
    bool nonZero = false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        if (c != '0') nonZero = true;
    }
    return nonZero;
}

}  // namespace

// An empty start is reported before an empty end.
RangeProblem CheckDateRange(std::string_view start, std::string_view end) {
    if (start.empty()) return RangeProblem::NoStart;
    if (end.empty()) return RangeProblem::NoEnd;
    return IsEightDigitDate(start) && IsEightDigitDate(end) ? RangeProblem::None : RangeProblem::BadDates;
}
