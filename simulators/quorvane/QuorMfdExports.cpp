// The simulated "QuorMFD.dll", "QuorMFD2.dll" and "QuorMFD3.dll", built from
// this one source with QUORMFD_FAMILY 1, 2 or 3: each family's exports with its
// own argument lists. The generating exports check their arguments, read
// their image and show their progress. The reports (text, RTF, XML of the
// detail tape, text and RTF of the fiscal memory), the databases and the
// SINTEGRA and SPED Fiscal files are written from the range's part of the image
// (QuorvaneReports.h, QuorvaneDatabase.h, QuorvaneFiscalFiles.h), the Registros
// Tipo E and CAT 52 files and the EAD record by QuorMfdTipoE.h, the CF-e files
// by QuorvaneCfe.h. A generation builds its file from the image ReadImage
// gives: the builders of FiscalFiles.h on FileSource{image.identity,
// image.history, range}, the text signed by EadLine (QuorvaneCrypto.h),
// written by WriteOutput.
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "QuorvaneCfe.h"
#include "QuorMfdTipoE.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneDatabase.h"
#include "QuorvaneFiscalFiles.h"
#include "QuorvaneHost.h"
#include "QuorvaneImage.h"
#include "QuorvanePdf417.h"
#include "ScannerPackets.h"
#include "QuorvaneReports.h"
#include "SimText.h"
#include "SpedFile.h"

#if QUORMFD_FAMILY == 3
#include "QuorMFD3.h"
#define QUORMFD_FAMILY_EXPORTS QUORMFD3_EXPORTS
#else
#include "QuorMFD.h"
#define QUORMFD_FAMILY_EXPORTS QUORMFD_EXPORTS
#endif

namespace quorsim {

const DllHost kThisDll = {{kQuorvaneNames, "QuorvaneSim", kQuorMfdErrNotExecuted},
                          kQuorMfdErrNotExecuted};

namespace {

// What the progress lines of a generation say.
constexpr const char* kGenerating = "Gerando arquivo";

std::string Text(const char* text) { return text ? text : std::string(); }

// The source must be one of the printer's images (ReadImage, the one reader
// of them all) with a serial number and something in it.
int LoadSource(const char* source, std::optional<Image>& image) {
    std::string bytes;
    image = source && ReadFileLimited(source, kReadLimit, bytes) ? ReadImage(bytes) : std::nullopt;
    if (!image) return kQuorMfdErrOpenMfd;
    if (simcommon::Trim(image->identity.serial).empty()) return kQuorMfdErrNoSerial;
    if (image->history.documents.empty() && image->history.reductions.empty() &&
        image->memory != Memory::Sb)
        return kQuorMfdErrNoData;
    return kQuorMfdOk;
}

int Source(const char* source) {
    std::optional<Image> image;
    return LoadSource(source, image);
}

int Output(const char* path, int failure) { return Text(path).empty() ? failure : kQuorMfdOk; }

// A date "dd/mm/yyyy" (or "ddmmyy" for the CAT 52 files' days and the
// fiscal-memory reports) as DDMMAAAA; "" when it has neither shape.
std::string Ddmmaaaa(const std::string& text, bool days) {
    if (days && text.size() == 6 && simcommon::AllDigits(text))
        return text.substr(0, 4) + "20" + text.substr(4);
    if (!days && text.size() == 10 && text[2] == '/' && text[5] == '/')
        return text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 4);
    return std::string();
}

// Two such dates, the first not after the last: the range of those days.
int Dates(const char* first, const char* last, bool days, DownloadRange& range) {
    return ParseDateRange(Ddmmaaaa(Text(first), days), Ddmmaaaa(Text(last), days), range) ? kQuorMfdOk
                                                                                          : kQuorMfdErrDate;
}

int Dates(const char* first, const char* last, bool days = false) {
    DownloadRange range;
    return Dates(first, last, days, range);
}

int CooRange(int first, int last) {
    return first >= 1 && first <= last ? kQuorMfdOk : kQuorMfdErrParameter;
}

// A range of counters; a COO range of user 0 is the image's user's.
DownloadRange CounterRange(DownloadRange::Kind kind, int first, int last, int user = 0) {
    DownloadRange range;
    range.kind = kind;
    range.first = first;
    range.last = last;
    range.user = user;
    return range;
}

int Check(bool valid) { return valid ? kQuorMfdOk : kQuorMfdErrParameter; }

// A printer key "modulus|exponent" of the accepted shape, split.
int KeyParts(const std::string& text, std::string& modulus, std::string& exponent) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return kQuorMfdErrParameter;
    modulus = text.substr(0, bar);
    exponent = text.substr(bar + 1);
    return Check(WellFormedKey(modulus, exponent));
}

// The printer key "modulus|exponent"; empty (or "|" alone) means none.
bool NoKey(const char* key) { return Text(key).empty() || Text(key) == "|"; }

// A key of the accepted shape, when one is given.
int Key(const char* key) {
    std::string modulus, exponent;
    return NoKey(key) ? kQuorMfdOk : KeyParts(Text(key), modulus, exponent);
}

// A key given must be the one that signed the image.
int Signature(const Image& image, const char* key) {
    if (NoKey(key)) return kQuorMfdOk;
    const std::string text = Text(key);
    const size_t bar = text.find('|');
    return VerifyHex(image.signedBody, text.substr(0, bar), text.substr(bar + 1), image.signature)
               ? kQuorMfdOk
               : kQuorMfdErrSignature;
}

// A report's bytes; nothing when they could not be made.
using Builder = std::function<std::optional<std::string>(const ReportScope&)>;

// A report of what the range selects in the source (the Z reductions alone for
// the fiscal memory's): the source's checks, the others in order and the
// key's signature, nothing in the range (6), then the file on the destination
// (the argument at `position`: the second of every report but family 3's
// database) with its progress; `unwritable` when it cannot be made or
// written, and then nothing is left on the destination.
int Report(const char* source, const char* destination, std::initializer_list<int> checks,
           DownloadRange range, bool reductionsOnly, const Builder& build,
           const char* key = nullptr, int position = 2, int unwritable = kQuorMfdErrOpenTxt) {
    std::optional<Image> image;
    if (const int loaded = LoadSource(source, image); loaded != kQuorMfdOk) return loaded;
    for (int check : checks)
        if (check != kQuorMfdOk) return check;
    if (const int signature = Signature(*image, key); signature != kQuorMfdOk) return signature;
    if (range.kind == DownloadRange::Coo && range.user == 0)
        range.user = image->identity.userNumber;
    const PrinterState state{image->identity, image->history, ""};
    const ReportScope scope{*image, Select(state, reductionsOnly ? Memory::Mf : image->memory, range),
                            RangeText(range), !NoKey(key)};
    if (scope.selection.documents.empty() && scope.selection.reductions.empty())
        return kQuorMfdErrNoData;
    const std::optional<std::string> bytes = build(scope);
    if (!bytes) return unwritable;
    return WriteOutput(Text(destination), position, kGenerating, *bytes,
                       {kQuorMfdOk, kQuorMfdErrNotExecuted, unwritable});
}

Builder Tape(PageFormat format) {
    return [format](const ReportScope& scope) { return TapeReport(scope, format); };
}

Builder FiscalMemory(bool complete, PageFormat format) {
    return [complete, format](const ReportScope& scope) {
        return FiscalMemoryReport(scope, complete, format);
    };
}

// The database reports (QuorvaneDatabase.h) of the range: the readings of the
// fiscal memory show the lists of the MF file when one is named, else the
// image's own. Family 3 names its database third. A database that cannot be
// built (or that the switch "database.fail" says cannot) is 5, no file.
int DatabaseReport(const char* source, const char* mfFile, const char* destination,
                   std::initializer_list<int> checks, const DownloadRange& range, int position) {
    std::optional<Image> mf;
    if (!Text(mfFile).empty()) LoadSource(mfFile, mf);
    const Builder build = [&mf](const ReportScope& scope) -> std::optional<std::string> {
        if (DatabaseBuildFails()) return std::nullopt;
        return DatabaseFile(scope.image, scope.selection, mf ? mf->history : scope.image.history);
    };
    return Report(source, destination, checks, range, false, build, nullptr, position, kQuorMfdErrOpenDb);
}

// ---- SINTEGRA and SPED Fiscal: files of the detail tape's history.

// The tape's image: the MFD, or on family 3 the TDM that holds it too.
int TapeImage(const char* source, std::optional<Image>& image) {
    const int read = LoadSource(source, image);
    if (read != kQuorMfdOk) return read;
    const bool tape =
        image->memory == Memory::Mfd || (QUORMFD_FAMILY == 3 && image->memory == Memory::Tdm);
    return tape ? kQuorMfdOk : kQuorMfdErrOpenMfd;
}

// The file of the image's history over the range, written to the destination
// (the second argument of every generation) once its progress is through; a
// range without a Z reduction has nothing to write. A call cut short writes
// nothing, or (partial) the start of the file.
int Generated(const char* destination, const Image& image, const fiscal::Range& range,
              const std::function<std::string(const fiscal::FileSource&)>& build) {
    if (fiscal::Select(image.history, range).reductions.empty()) return kQuorMfdErrNoData;
    return WriteOutput(Text(destination), 2, kGenerating, build({image.identity, image.history, range}),
                       {kQuorMfdOk, kQuorMfdErrNotExecuted, kQuorMfdErrOpenTxt});
}

// "dd/mm/yyyy" as the history keeps dates, DDMMAAAA.
std::string Day(const char* date) {
    const std::string text = Text(date);
    return text.size() == 10 ? text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 4) : text;
}

// The ECF records of block C, or the whole file; family 3 also passes the key
// the image was signed with (none for a file the program did not download).
int Sped(bool complete, const char* source, const char* destination, const char* firstDate,
         const char* lastDate, const char* profile, const SpedRequest& request,
         const char* key = nullptr) {
    std::optional<Image> image;
    if (const int read = TapeImage(source, image); read != kQuorMfdOk) return read;
    if (const int output = Output(destination, kQuorMfdErrOpenTxt); output != kQuorMfdOk)
        return output;
    if (const int dates = Dates(firstDate, lastDate); dates != kQuorMfdOk) return dates;
    const std::optional<fiscal::SpedProfile> chosen = SpedProfileOf(QUORMFD_FAMILY, Text(profile));
    const std::optional<fiscal::SpedFileOptions> options =
        chosen ? SpedOptionsOf(*chosen, request, UfOf(image->history), complete) : std::nullopt;
    if (!options) return kQuorMfdErrParameter;
    if (const int shape = Key(key); shape != kQuorMfdOk) return shape;
    if (const int signedWith = Signature(*image, key); signedWith != kQuorMfdOk) return signedWith;
    return Generated(destination, *image, {0, Day(firstDate), Day(lastDate)},
                     [&](const fiscal::FileSource& file) {
                         return complete ? fiscal::BuildSpedFile(file, *options)
                                         : fiscal::BuildSped(file, options->sped);
                     });
}

}  // namespace

namespace mfd {

template <typename... T>
void Unused(const T&...) {}

#if QUORMFD_FAMILY == 3

// An optional fiscal-memory file: empty, or a readable image.
int OptionalSource(const char* source) {
    return Text(source).empty() ? kQuorMfdOk : Source(source);
}

// A signature check: the file read, then checked under the key, which it needs.
int Validates(const char* file, const char* key,
              int (*check)(const std::string&, const std::string&, const std::string&)) {
    std::string bytes, modulus, exponent;
    if (!file || !ReadFileLimited(file, kReadLimit, bytes)) return kQuorMfdErrOpenMfd;
    if (const int parts = KeyParts(Text(key), modulus, exponent)) return parts;
    return check(bytes, modulus, exponent);
}

int QuorValidate(const char* file, const char* key) {
    return Validates(file, key, CheckImageSignature);
}

int QuorValidaCFe(const char* file, const char* key) {
    return Validates(file, key, CheckCfeSignature);
}

// The seed of the key that signed the image: the attached printer's when the
// image is its own, else the default of the printer whose serial it names.
std::string ImageKeySeed(const PrinterState& attached, const std::string& serial) {
    return attached.identity.serial == serial ? KeySeedOf(attached) : serial;
}

// One signed XML file per CF-e receipt of the range, named by its access key
// (its digits checked), into the folder; nothing is written unless every
// file was made, and a file is never left half-written under its name.
int CfeFiles(const char* source, const char* folder, int rangeCheck, const CfeRange& range) {
    std::optional<Image> image;
    for (int check : {LoadSource(source, image), Output(folder, kQuorMfdErrOpenTxt), rangeCheck})
        if (check != kQuorMfdOk) return check;
    std::string into = Text(folder);
    while (!into.empty() && (into.back() == '\\' || into.back() == '/')) into.pop_back();
    if (!FileExists(into + "\\")) return kQuorMfdErrOpenTxt;
    into += "\\";
    std::string seed;
    if (!WithState([&](PrinterState& state) { seed = ImageKeySeed(state, image->identity.serial); }))
        return kQuorMfdErrNotExecuted;
    std::vector<CfeFile> files;
    if (const int built = BuildCfeFiles(*image, range, seed, files)) return built;
    const simcommon::ExportSwitches& switches = CurrentSwitches();
    const int failCode = switches.failCode.value_or(kQuorMfdErrNotExecuted);
    switch (ReportProgress(into, "Gerando arquivo")) {
        case simcommon::ProgressOutcome::Fail:
            return failCode;
        case simcommon::ProgressOutcome::Partial:
            // A generation that dies while writing leaves the start of its first file.
            WriteFileReplacing(into + files.front().name,
                               files.front().xml.substr(0, files.front().xml.size() *
                                                               static_cast<size_t>(*switches.partial) / 100));
            return failCode;
        case simcommon::ProgressOutcome::Complete:
            break;
    }
    std::vector<std::pair<std::string, std::string>> written;
    for (const CfeFile& file : files) written.emplace_back(into + file.name, file.xml);
    if (!Omits(2) && !WriteFilesTogether(written)) return kQuorMfdErrOpenTxt;
    ReportDone(into, "Gerando arquivo");
    return kQuorMfdOk;
}

// A date as Dates takes it, as AAAAMMDD; "" when it is none.
std::string DayKey(const std::string& text, bool days) {
    const std::string date = Ddmmaaaa(text, days);
    return simcommon::ValidDate(date) ? simcommon::DateKey(date) : std::string();
}

int QuorGeraXmlCfePorData(const char* source, const char* folder, const char* firstDate,
                          const char* lastDate, const char* reserved) {
    Unused(reserved);
    const int dates = Dates(firstDate, lastDate);
    CfeRange range;
    if (dates == kQuorMfdOk)
        range = {false, std::stoll(DayKey(Text(firstDate), false)),
                 std::stoll(DayKey(Text(lastDate), false))};
    return CfeFiles(source, folder, dates, range);
}

int QuorGeraXmlCfePorCOO(const char* source, const char* folder, int firstCoo, int lastCoo,
                         const char* reserved) {
    Unused(reserved);
    return CfeFiles(source, folder, CooRange(firstCoo, lastCoo), {true, firstCoo, lastCoo});
}

// The detail tape's text report; a key given must have signed the image.
int QuorGeraTxtTotal(const char* source, const char* destination, const char* key) {
    return Report(source, destination, {Output(destination, kQuorMfdErrOpenTxt), Key(key)},
                  DownloadRange(), false, Tape(PageFormat::Text), key);
}

int QuorGeraTxtPorData(const char* source, const char* destination, const char* firstDate,
                       const char* lastDate, const char* key) {
    DownloadRange range;
    const int dates = Dates(firstDate, lastDate, false, range);
    return Report(source, destination, {Output(destination, kQuorMfdErrOpenTxt), dates, Key(key)},
                  range, false, Tape(PageFormat::Text), key);
}

int QuorGeraTxtPorCOO(const char* source, const char* destination, int firstCoo, int lastCoo,
                      const char* key) {
    return Report(source, destination,
                  {Output(destination, kQuorMfdErrOpenTxt), CooRange(firstCoo, lastCoo), Key(key)},
                  CounterRange(DownloadRange::Coo, firstCoo, lastCoo), false, Tape(PageFormat::Text),
                  key);
}

int QuorGeraSqliteDBTotal(const char* source, const char* mfFile, const char* destination) {
    return DatabaseReport(source, mfFile, destination,
                          {OptionalSource(mfFile), Output(destination, kQuorMfdErrOpenDb)}, DownloadRange(), 3);
}

int QuorGeraSqliteDBPorData(const char* source, const char* mfFile, const char* destination,
                            const char* firstDate, const char* lastDate) {
    DownloadRange range;
    const int dates = Dates(firstDate, lastDate, false, range);
    return DatabaseReport(source, mfFile, destination,
                          {OptionalSource(mfFile), Output(destination, kQuorMfdErrOpenDb), dates}, range, 3);
}

int QuorGeraSqliteDBPorCOO(const char* source, const char* mfFile, const char* destination,
                           int firstCoo, int lastCoo) {
    return DatabaseReport(source, mfFile, destination,
                          {OptionalSource(mfFile), Output(destination, kQuorMfdErrOpenDb), CooRange(firstCoo, lastCoo)},
                          CounterRange(DownloadRange::Coo, firstCoo, lastCoo), 3);
}

// The fiscal memory's text report, complete (1) or simplified (0); its days "ddmmyy".
int QuorGeraTxtMFPorData(const char* source, const char* destination, const char* firstDate,
                         const char* lastDate, int complete) {
    DownloadRange range;
    const int dates = Dates(firstDate, lastDate, true, range);
    return Report(source, destination,
                  {Output(destination, kQuorMfdErrOpenTxt), dates, Check(complete == 0 || complete == 1)},
                  range, true, FiscalMemory(complete == 1, PageFormat::Text));
}

int QuorGeraTxtMFPorCRZ(const char* source, const char* destination, int firstCrz, int lastCrz,
                        int complete) {
    return Report(source, destination,
                  {Output(destination, kQuorMfdErrOpenTxt), CooRange(firstCrz, lastCrz),
                   Check(complete == 0 || complete == 1)},
                  CounterRange(DownloadRange::Crz, firstCrz, lastCrz), true,
                  FiscalMemory(complete == 1, PageFormat::Text));
}

// From the fiscal memory ("MF") the MF file is the source: none is what a
// missing file is. A file of both memories from an MFD image takes the MF
// file's fiscal memory. The file carries its EAD record.
int TipoE(bool cat52, bool version2, const char* source, const char* mfFile,
          const char* destination, const char* firstDate, const char* lastDate,
          const char* typeToken, const char* key) {
    const std::string token = simcommon::Upper(Text(typeToken));
    const std::optional<TipoECommand> command = TipoECommandOfToken(token);
    TipoERequest request;
    request.command = command.value_or(TipoECommand::TDM);
    request.version2 = version2;
    request.firstDate = Ddmmaaaa(Text(firstDate), cat52);
    request.lastDate = Ddmmaaaa(Text(lastDate), cat52);
    request.signs = true;
    request.key = Text(key);
    const bool fromMf = token == "MF";
    return GenerateTipoE(Text(fromMf ? mfFile : source), fromMf ? "" : Text(mfFile),
                         Text(destination), 3, request,
                         {fromMf ? Source(mfFile) : Source(source),
                          fromMf ? kQuorMfdOk : OptionalSource(mfFile),
                          Output(destination, kQuorMfdErrOpenTxt), Dates(firstDate, lastDate, cat52),
                          Check(command.has_value()), Key(key)});
}

int QuorGeraSpedFiscalCompleto(const char* source, const char* destination, const char* firstDate,
                               const char* lastDate, const char* profile, const char* cfop,
                               const char* remarkCode, const char* pisRate, const char* cofinsRate,
                               const char* establishment, const char* ibgeTown, const char* key) {
    return Sped(true, source, destination, firstDate, lastDate, profile,
                {Text(cfop), Text(remarkCode), Text(pisRate), Text(cofinsRate), Text(establishment),
                 Text(ibgeTown)},
                key);
}

int QuorGeraSpedFiscalECF(const char* source, const char* destination, const char* firstDate,
                          const char* lastDate, const char* profile, const char* cfop,
                          const char* remarkCode, const char* pisRate, const char* cofinsRate,
                          const char* key) {
    return Sped(false, source, destination, firstDate, lastDate, profile,
                {Text(cfop), Text(remarkCode), Text(pisRate), Text(cofinsRate), "", ""}, key);
}

#define QUORMFD_FAMILY_TIPOE_PARAMS QUORMFD3_TIPOE_PARAMS
#define QUORMFD_FAMILY_TIPOE_ARGS QUORMFD3_TIPOE_ARGS

#else

int QuorDLLGeraRegistroEAD(const char* file) { return SignTextFile(Text(file)); }

// The Access databases (the browser's tables, in SQLite): whole, by dates, by COO.
int QuorGeraMdbTotal(const char* source, const char* destination) {
    return DatabaseReport(source, nullptr, destination, {Output(destination, kQuorMfdErrOpenDb)}, DownloadRange(),
                          2);
}

int QuorGeraMdbPorData(const char* source, const char* destination, const char* firstDate,
                       const char* lastDate) {
    DownloadRange range;
    const int dates = Dates(firstDate, lastDate, false, range);
    return DatabaseReport(source, nullptr, destination, {Output(destination, kQuorMfdErrOpenDb), dates}, range, 2);
}

int QuorGeraMdbPorCOO(const char* source, const char* destination, int user, int firstCoo,
                      int lastCoo) {
    return DatabaseReport(source, nullptr, destination,
                          {Output(destination, kQuorMfdErrOpenDb), Check(user >= 1 && user <= 99),
                           CooRange(firstCoo, lastCoo)},
                          CounterRange(DownloadRange::Coo, firstCoo, lastCoo, user), 2);
}

// The detail tape's reports: whole, by dates, by COO of a user.
int TapeWhole(const char* source, const char* destination, const Builder& build) {
    return Report(source, destination, {Output(destination, kQuorMfdErrOpenTxt)}, DownloadRange(),
                  false, build);
}

int TapeByDates(const char* source, const char* destination, const char* firstDate,
                const char* lastDate, const Builder& build) {
    DownloadRange range;
    const int dates = Dates(firstDate, lastDate, false, range);
    return Report(source, destination, {Output(destination, kQuorMfdErrOpenTxt), dates}, range,
                  false, build);
}

int TapeByCoo(const char* source, const char* destination, int user, int firstCoo, int lastCoo,
              const Builder& build) {
    return Report(source, destination,
                  {Output(destination, kQuorMfdErrOpenTxt), Check(user >= 1 && user <= 99),
                   CooRange(firstCoo, lastCoo)},
                  CounterRange(DownloadRange::Coo, firstCoo, lastCoo, user), false, build);
}

#define QUORMFD_TAPE_REPORTS(Kind, build)                                                   \
    int QuorGera##Kind##Total(const char* source, const char* destination) {                \
        return TapeWhole(source, destination, build);                                       \
    }                                                                                       \
    int QuorGera##Kind##PorData(const char* source, const char* destination,                \
                                const char* firstDate, const char* lastDate) {              \
        return TapeByDates(source, destination, firstDate, lastDate, build);                \
    }                                                                                       \
    int QuorGera##Kind##PorCOO(const char* source, const char* destination, int user,       \
                               int firstCoo, int lastCoo) {                                 \
        return TapeByCoo(source, destination, user, firstCoo, lastCoo, build);              \
    }
QUORMFD_TAPE_REPORTS(Txt, Tape(PageFormat::Text))
QUORMFD_TAPE_REPORTS(Rtf, Tape(PageFormat::Rtf))
QUORMFD_TAPE_REPORTS(Xml, TapeReportXml)
#undef QUORMFD_TAPE_REPORTS

// The fiscal memory's reports. Kind "d"/"D" by dates (ddmmyy), "c"/"C" by CRZ
// (six digits); upper case the complete reading, lower case the simplified one.
int MemoryReport(const char* source, const char* destination, const char* kind,
                 const char* start, const char* end, PageFormat format) {
    const std::string k = Text(kind);
    DownloadRange range;
    int rangeCheck = kQuorMfdErrParameter;
    if (k == "d" || k == "D")
        rangeCheck = ParseDownloadRange("1", Text(start), Text(end), "", false, range)
                         ? kQuorMfdOk
                         : kQuorMfdErrDate;
    else if (k == "c" || k == "C")
        rangeCheck = Check(ParseCrzRange(Text(start), Text(end), range));
    return Report(source, destination, {Output(destination, kQuorMfdErrOpenTxt), rangeCheck}, range,
                  true, FiscalMemory(k == "D" || k == "C", format));
}

int QuorRelatorioMFTxt(const char* source, const char* destination, const char* kind,
                       const char* start, const char* end) {
    return MemoryReport(source, destination, kind, start, end, PageFormat::Text);
}
int QuorRelatorioMFRtf(const char* source, const char* destination, const char* kind,
                       const char* start, const char* end) {
    return MemoryReport(source, destination, kind, start, end, PageFormat::Rtf);
}

// The model, the two counters the printer keeps none of and the document
// kind add nothing to the file: the image names its model, and the counters
// given are those of E11. Without a printer they are all null.
int TipoE(bool cat52, bool version2, const char* source, const char* destination,
          const char* firstDate, const char* lastDate, const char* companyName, const char* address,
          const char* model, const char* command, const char* crz, const char* cro, const char* coo,
          const char* gnf, const char* ccf, const char* counter1, const char* cbp, const char* grg,
          const char* counter2, const char* cfd, const char* grandTotal, const char* cashRegister,
          const char* documentKind) {
    Unused(model, counter1, counter2);
    const std::optional<TipoECommand> kind = TipoECommandOfDigit(Text(command));
    TipoERequest request;
    request.command = kind.value_or(TipoECommand::TDM);
    request.version2 = version2;
    request.firstDate = Ddmmaaaa(Text(firstDate), cat52);
    request.lastDate = Ddmmaaaa(Text(lastDate), cat52);
    request.companyName = Text(companyName);
    request.address = Text(address);
    request.cashRegister = Text(cashRegister);
    const std::string document = Text(documentKind);
    const int counters = ReadPrinterCounts({crz, cro, coo, gnf, ccf, cbp, grg, cfd, grandTotal},
                                           request.counters);
    return GenerateTipoE(
        Text(source), "", Text(destination), 2, request,
        {Source(source), Output(destination, kQuorMfdErrOpenTxt),
         Dates(firstDate, lastDate, cat52), Check(kind.has_value()), counters,
         Check(request.cashRegister.empty() || simcommon::Counter(request.cashRegister) >= 0),
         Check(document.empty() || document == "B" || document == "C")});
}

int QuorGeraSpedFiscalCompleto(const char* source, const char* destination, const char* firstDate,
                               const char* lastDate, const char* profile, const char* cfop,
                               const char* remarkCode, const char* pisRate, const char* cofinsRate,
                               const char* establishment, const char* ibgeTown) {
    return Sped(true, source, destination, firstDate, lastDate, profile,
                {Text(cfop), Text(remarkCode), Text(pisRate), Text(cofinsRate), Text(establishment),
                 Text(ibgeTown)});
}

int QuorGeraSpedFiscalECF(const char* source, const char* destination, const char* firstDate,
                          const char* lastDate, const char* profile, const char* cfop,
                          const char* remarkCode, const char* pisRate, const char* cofinsRate) {
    return Sped(false, source, destination, firstDate, lastDate, profile,
                {Text(cfop), Text(remarkCode), Text(pisRate), Text(cofinsRate), "", ""});
}

// The MFD file rebuilt from bitmaps of the printed tape's PDF417 barcodes:
// open names it, each bitmap adds its packet to the image, close writes the
// image, only when every block is there and it reads as the printer's, and
// ends the decoding in any case. One decoding at a time; a new open drops an
// unfinished one.
struct Pdf417Decoding {
    std::string destination;
    fiscal::ScannedImage image;
};
std::mutex pdf417Lock;
std::optional<Pdf417Decoding> pdf417;

int QuorOpenPdf417ToMfd(const char* destination) {
    const std::string path = Text(destination);
    // Nothing is written before the close: an open only checks the folder.
    const std::string folder = FolderOf(path);
    if (path.empty() || (!folder.empty() && !FileExists(folder))) return kQuorMfdErrOpenMfd;
    const std::lock_guard<std::mutex> hold(pdf417Lock);
    pdf417 = Pdf417Decoding{path, {}};
    return kQuorMfdOk;
}

// A bitmap that cannot be read 9; one without a readable barcode, with a
// packet out of shape or of another image 6.
int QuorAddBmpFile(const char* bitmap) {
    {
        const std::lock_guard<std::mutex> hold(pdf417Lock);
        if (!pdf417) return kQuorMfdErrNotExecuted;
    }
    std::string bytes;
    if (!bitmap || !ReadFileLimited(bitmap, kReadLimit, bytes)) return kQuorMfdErrParameter;
    const std::optional<fiscal::GreyPicture> picture = fiscal::ReadBitmap(bytes);
    const std::optional<std::string> symbol = picture ? ReadPdf417(*picture) : std::nullopt;
    const std::optional<fiscal::ScannerPacket> packet = symbol ? fiscal::ReadPacket(*symbol) : std::nullopt;
    if (!packet) return kQuorMfdErrNoData;
    const std::lock_guard<std::mutex> hold(pdf417Lock);
    if (!pdf417) return kQuorMfdErrNotExecuted;
    return pdf417->image.Add(*packet) == fiscal::ScannedImage::Outcome::OtherImage ? kQuorMfdErrNoData
                                                                                   : kQuorMfdOk;
}

int QuorClosePdf417ToMfd() {
    std::optional<Pdf417Decoding> decoding;
    {
        const std::lock_guard<std::mutex> hold(pdf417Lock);
        decoding.swap(pdf417);
    }
    if (!decoding) return kQuorMfdErrNotExecuted;
    const std::string& image = decoding->image.Image();
    if (!decoding->image.Complete() || !ReadImage(image)) return kQuorMfdErrNoData;
    return WriteFileReplacing(decoding->destination, image) ? kQuorMfdOk : kQuorMfdErrOpenMfd;
}

#define QUORMFD_FAMILY_TIPOE_PARAMS QUORMFD_TIPOE_PARAMS
#define QUORMFD_FAMILY_TIPOE_ARGS QUORMFD_TIPOE_ARGS

#endif

// The four Registros Tipo E exports: one generation of their family's
// arguments; the CAT 52 ones take the day as "ddmmyy", the _V2 ones write the
// layout's version 2.
#define QUORMFD_APPLY(function, arguments) function arguments
#define QUORMFD_TIPOE(...) TipoE(false, false, __VA_ARGS__)
#define QUORMFD_TIPOE_V2(...) TipoE(false, true, __VA_ARGS__)
#define QUORMFD_TIPOE_CAT52(...) TipoE(true, false, __VA_ARGS__)
#define QUORMFD_TIPOE_CAT52_V2(...) TipoE(true, true, __VA_ARGS__)
int QuorGeraRegistrosTipoE QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_V2 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE_V2, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_CAT52 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE_CAT52, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_CAT52_V2 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE_CAT52_V2, QUORMFD_FAMILY_TIPOE_ARGS);
}
#undef QUORMFD_TIPOE_CAT52_V2
#undef QUORMFD_TIPOE_CAT52
#undef QUORMFD_TIPOE_V2
#undef QUORMFD_TIPOE
#undef QUORMFD_APPLY

int QuorGeraSintegra(const char* source, const char* destination, int year, int month,
                     const char* companyName, const char* address, int number,
                     const char* complement, const char* district, const char* postcode,
                     const char* town, const char* telephone, const char* fax, const char* contact,
                     int recordMask) {
    std::optional<Image> image;
    if (const int read = TapeImage(source, image); read != kQuorMfdOk) return read;
    if (const int output = Output(destination, kQuorMfdErrOpenTxt); output != kQuorMfdOk)
        return output;
    const std::optional<fiscal::Range> range = MonthRange(year, month);
    if (!range) return kQuorMfdErrDate;
    const std::optional<fiscal::SintegraOptions> options =
        SintegraOptionsOf({Text(companyName), Text(address), number, Text(complement),
                           Text(district), Text(postcode), Text(town), Text(telephone), Text(fax),
                           Text(contact)},
                          UfOf(image->history), recordMask);
    if (!options) return kQuorMfdErrParameter;
    return Generated(destination, *image, *range, [&](const fiscal::FileSource& file) {
        return fiscal::BuildSintegra(file, *options);
    });
}

}  // namespace mfd
}  // namespace quorsim

#define QUORMFD_DEFINE_EXPORT(name, params, args) QUORVANE_DEFINE_EXPORT(mfd, name, params, args)
QUORMFD_FAMILY_EXPORTS(QUORMFD_DEFINE_EXPORT)
#undef QUORMFD_DEFINE_EXPORT
