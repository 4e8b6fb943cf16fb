#pragma once
// What the user chooses in the step-by-step wizard, and the rules that follow
// from it: the flag words each output sets, the source files and names each
// output needs before Next, the ".txt" rule and the range check. No window is
// needed for any of it.
#include <cstddef>
#include <string>
#include <string_view>

#include "BoundedText.h"
#include "WizardPort.h"

constexpr size_t kWizardPathSize = kPathSize;  // a chosen path: up to 1024 characters
constexpr size_t kWizardDateSize = 9;          // "DDMMYYYY"

enum class WizardOutput { Sped, Sintegra, Mirrors, MfdRj, Cat52 };
constexpr WizardOutput kWizardOutputs[] = {WizardOutput::Sped, WizardOutput::Sintegra, WizardOutput::Mirrors,
                                           WizardOutput::MfdRj, WizardOutput::Cat52};

struct WizardChoices {
    unsigned char m_bFromFiles = 0;  // 0 the printer, 1 binary files on disk
    unsigned char m_bSintegra = 0, m_bSped = 0, m_bMirrors = 0, m_bCat52 = 0, m_bMfdRj = 0;
    int m_nMemoryFlags = 0;    // 0, 2 (MFD RJ) or 3 (TDM/CAT52)
    int m_nSintegraFlags = 0;  // 0 or all record types
    int m_nDocumentFlags = 0;  // 0 or all documents
    int m_nSpedProfile = 0;    // 0 or the profile chosen
    int m_nRangeType = 0;      // always by date
    char m_szMfdRjName[kWizardPathSize] = "";
    char m_szCat52Name[kWizardPathSize] = "";
    char m_szSintegraName[kWizardPathSize] = "";
    char m_szSpedName[kWizardPathSize] = "";
    char m_szMirrorName[kWizardPathSize] = "";
    char m_szMfdFile[kWizardPathSize] = "";
    char m_szMfFile[kWizardPathSize] = "";
    char m_szStart[kWizardDateSize] = "";
    char m_szEnd[kWizardDateSize] = "";
    FoundPort m_foundPort;  // where the printer answered on the port page
};

// Every output and its flag word off.
void ClearOutputs(WizardChoices& choices);
// Turns an output on or off with its flag word; the MFD RJ and TDM/CAT52
// files exclude each other (one memory flag word, one output of the DLL).
void ToggleOutput(WizardChoices& choices, WizardOutput output);
bool IsChosen(const WizardChoices& choices, WizardOutput output);
bool AnyOutputChosen(const WizardChoices& choices);
// The Sintegra record types and the SPED profile, in one word.
int FileFlags(const WizardChoices& choices);

// The binary files a reading from files needs for the chosen outputs.
bool NeedsMfFile(const WizardChoices& choices);
bool NeedsMfdFile(const WizardChoices& choices);
bool SourceFilesChosen(const WizardChoices& choices);

// The name field of an output.
char (&OutputName(WizardChoices& choices, WizardOutput output))[kWizardPathSize];
const char (&OutputName(const WizardChoices& choices, WizardOutput output))[kWizardPathSize];
// No chosen output is left under the DLL's temporary name.
bool AllChosenOutputsNamed(const WizardChoices& choices);
void ClearOutputNames(WizardChoices& choices);
// ".txt" is appended unless ".txt" or ".TXT" is already anywhere in the path.
std::string WithTextExtension(std::string_view path);
// Whether a path fits a name field whole.
bool FitsPathField(std::string_view path);

// "DDMMYYYY" of a date.
std::string DateText(int day, int month, int year);
enum class RangeProblem { None, NoStart, NoEnd, BadDates };
// The start and end as formatted from the pickers: both are needed, each
// eight digits and not zero. The order of the two dates is not checked.
RangeProblem CheckDateRange(std::string_view start, std::string_view end);
