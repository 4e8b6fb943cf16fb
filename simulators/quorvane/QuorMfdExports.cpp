// The simulated "QuorMFD.dll", "QuorMFD2.dll" and "QuorMFD3.dll", built from
// this one source with QUORMFD_FAMILY 1, 2 or 3: each family's exports with its
// own argument lists. The generating exports check their arguments, read
// their image and show their progress (Generates) and then, until their
// generation is built, return kQuorMfdNotBuilt (QuorvaneSimControl.h). A
// generation builds its file from the image ReadImage gives: the builders of
// FiscalFiles.h on FileSource{image.identity, image.history, range}, the text
// signed by EadLine (QuorvaneCrypto.h), written by WriteFileReplacing.
#include <initializer_list>
#include <string>

#include "QuorvaneCrypto.h"
#include "QuorvaneHost.h"
#include "QuorvaneImage.h"
#include "SimText.h"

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

std::string Text(const char* text) { return text ? text : std::string(); }

// The source must be one of the printer's images (ReadImage, the one reader
// of them all) with a serial number and something in it.
int Source(const char* source) {
    std::string bytes;
    const std::optional<Image> image =
        source && ReadFileLimited(source, kReadLimit, bytes) ? ReadImage(bytes) : std::nullopt;
    if (!image) return kQuorMfdErrOpenMfd;
    if (simcommon::Trim(image->identity.serial).empty()) return kQuorMfdErrNoSerial;
    if (image->history.documents.empty() && image->history.reductions.empty() &&
        image->memory != Memory::Sb)
        return kQuorMfdErrNoData;
    return kQuorMfdOk;
}

int Output(const char* path, int failure) { return Text(path).empty() ? failure : kQuorMfdOk; }

// "dd/mm/yyyy" (or, for the CAT 52 files' days, "ddmmyy"), the first not after the last.
int Dates(const char* first, const char* last, bool days = false) {
    auto key = [days](const std::string& text) {
        std::string date;
        if (days && text.size() == 6 && simcommon::AllDigits(text))
            date = text.substr(0, 4) + "20" + text.substr(4);
        else if (!days && text.size() == 10 && text[2] == '/' && text[5] == '/')
            date = text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 4);
        return simcommon::ValidDate(date) ? simcommon::DateKey(date) : std::string();
    };
    const std::string a = key(Text(first)), b = key(Text(last));
    return a.empty() || b.empty() || a > b ? kQuorMfdErrDate : kQuorMfdOk;
}

int CooRange(int first, int last) {
    return first >= 1 && first <= last ? kQuorMfdOk : kQuorMfdErrParameter;
}

int Check(bool valid) { return valid ? kQuorMfdOk : kQuorMfdErrParameter; }

// The first failed check, else the result of a generation not built yet.
int NotBuilt(std::initializer_list<int> checks) {
    for (int check : checks)
        if (check != kQuorMfdOk) return check;
    return kQuorMfdNotBuilt;
}

// A generation: its checks, then its progress in the folder of its output (a
// file, or a folder ending in its separator), as its switches let it go; a
// generation not built yet then answers so, and writes nothing.
int Generates(const std::string& output, std::initializer_list<int> checks) {
    for (int check : checks)
        if (check != kQuorMfdOk) return check;
    if (ReportProgress(output, "Gerando arquivo") != simcommon::ProgressOutcome::Complete)
        return CurrentSwitches().failCode.value_or(kQuorMfdErrNotExecuted);
    return kQuorMfdNotBuilt;
}

int SpedProfile(const char* profile) {
    const std::string text = Text(profile);
    return Check(text == "A" || text == "B" || text == "T");
}

}  // namespace

namespace mfd {

template <typename... T>
void Unused(const T&...) {}

#if QUORMFD_FAMILY == 3

// A folder as the output of its files.
std::string InsideFolder(const char* folder) { return Text(folder) + "\\"; }

// An optional fiscal-memory file: empty, or a readable image.
int OptionalSource(const char* source) {
    return Text(source).empty() ? kQuorMfdOk : Source(source);
}

// The printer key "modulus|exponent"; empty (or "|" alone) means none.
int Key(const char* key) {
    const std::string text = Text(key);
    if (text.empty() || text == "|") return kQuorMfdOk;
    const size_t bar = text.find('|');
    return Check(bar != std::string::npos &&
                 WellFormedKey(text.substr(0, bar), text.substr(bar + 1)));
}

int QuorValidate(const char* file, const char* key) {
    return NotBuilt({Source(file), Key(key), Check(!Text(key).empty())});
}

int QuorValidaCFe(const char* file, const char* key) {
    std::string bytes;
    return NotBuilt(
        {file && ReadFileLimited(file, kReadLimit, bytes) ? kQuorMfdOk : kQuorMfdErrOpenMfd,
         Key(key), Check(!Text(key).empty())});
}

int QuorGeraXmlCfePorData(const char* source, const char* folder, const char* firstDate,
                          const char* lastDate, const char* reserved) {
    Unused(reserved);
    return Generates(InsideFolder(folder), {Source(source), Output(folder, kQuorMfdErrOpenTxt),
                                            Dates(firstDate, lastDate)});
}

int QuorGeraXmlCfePorCOO(const char* source, const char* folder, int firstCoo, int lastCoo,
                         const char* reserved) {
    Unused(reserved);
    return Generates(InsideFolder(folder), {Source(source), Output(folder, kQuorMfdErrOpenTxt),
                                            CooRange(firstCoo, lastCoo)});
}

int QuorGeraTxtTotal(const char* source, const char* destination, const char* key) {
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt), Key(key)});
}

int QuorGeraTxtPorData(const char* source, const char* destination, const char* firstDate,
                       const char* lastDate, const char* key) {
    return Generates(Text(destination), {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                                         Dates(firstDate, lastDate), Key(key)});
}

int QuorGeraTxtPorCOO(const char* source, const char* destination, int firstCoo, int lastCoo,
                      const char* key) {
    return Generates(Text(destination), {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                                         CooRange(firstCoo, lastCoo), Key(key)});
}

int QuorGeraSqliteDBTotal(const char* source, const char* mfFile, const char* destination) {
    return Generates(Text(destination), {Source(source), OptionalSource(mfFile),
                                         Output(destination, kQuorMfdErrOpenDb)});
}

int QuorGeraSqliteDBPorData(const char* source, const char* mfFile, const char* destination,
                            const char* firstDate, const char* lastDate) {
    return Generates(Text(destination),
                     {Source(source), OptionalSource(mfFile),
                      Output(destination, kQuorMfdErrOpenDb), Dates(firstDate, lastDate)});
}

int QuorGeraSqliteDBPorCOO(const char* source, const char* mfFile, const char* destination,
                           int firstCoo, int lastCoo) {
    return Generates(Text(destination),
                     {Source(source), OptionalSource(mfFile),
                      Output(destination, kQuorMfdErrOpenDb), CooRange(firstCoo, lastCoo)});
}

int QuorGeraTxtMFPorData(const char* source, const char* destination, const char* firstDate,
                         const char* lastDate, int complete) {
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                      Dates(firstDate, lastDate), Check(complete == 0 || complete == 1)});
}

int QuorGeraTxtMFPorCRZ(const char* source, const char* destination, int firstCrz, int lastCrz,
                        int complete) {
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                      CooRange(firstCrz, lastCrz), Check(complete == 0 || complete == 1)});
}

// From the fiscal memory ("MF") the MF file is the source: none is what a missing file is.
int TipoE(bool cat52, const char* source, const char* mfFile, const char* destination,
          const char* firstDate, const char* lastDate, const char* typeToken, const char* key) {
    const std::string token = simcommon::Upper(Text(typeToken));
    return Generates(Text(destination),
                     {token == "MF" ? Source(mfFile) : Source(source),
                      token == "MF" ? kQuorMfdOk : OptionalSource(mfFile),
                      Output(destination, kQuorMfdErrOpenTxt), Dates(firstDate, lastDate, cat52),
                      Check(token == "MF" || token == "MFD" || token == "TDM"), Key(key)});
}

int QuorGeraSpedFiscalCompleto(const char* source, const char* destination, const char* firstDate,
                               const char* lastDate, const char* profile, const char* cfop,
                               const char* remarkCode, const char* pisRate, const char* cofinsRate,
                               const char* establishment, const char* ibgeTown, const char* key) {
    Unused(cfop, remarkCode, pisRate, cofinsRate, establishment, ibgeTown);
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                      Dates(firstDate, lastDate), SpedProfile(profile), Key(key)});
}

int QuorGeraSpedFiscalECF(const char* source, const char* destination, const char* firstDate,
                          const char* lastDate, const char* profile, const char* cfop,
                          const char* remarkCode, const char* pisRate, const char* cofinsRate,
                          const char* key) {
    Unused(cfop, remarkCode, pisRate, cofinsRate);
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                      Dates(firstDate, lastDate), SpedProfile(profile), Key(key)});
}

#define QUORMFD_FAMILY_TIPOE_PARAMS QUORMFD3_TIPOE_PARAMS
#define QUORMFD_FAMILY_TIPOE_ARGS QUORMFD3_TIPOE_ARGS

#else

int QuorDLLGeraRegistroEAD(const char* file) {
    std::string bytes, content, signature;
    if (!file || !ReadFileLimited(file, kReadLimit, bytes)) return kQuorMfdErrOpenTxt;
    // Signing again replaces the record instead of stacking a second one.
    if (!SplitEad(bytes, content, signature)) content = bytes;
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    // The record is the maker's, whatever printer the file came from.
    const std::string record = EadLine(content);
    if (record.empty()) return kQuorMfdErrNotExecuted;
    if (Omits(1)) return kQuorMfdOk;
    return WriteFileReplacing(file, content + record) ? kQuorMfdOk : kQuorMfdErrOpenTxt;
}

int ByDates(const char* source, const char* destination, const char* firstDate,
            const char* lastDate, int failure) {
    return Generates(Text(destination),
                     {Source(source), Output(destination, failure), Dates(firstDate, lastDate)});
}

int ByCoo(const char* source, const char* destination, int user, int firstCoo, int lastCoo,
          int failure) {
    return Generates(Text(destination),
                     {Source(source), Output(destination, failure), Check(user >= 1 && user <= 99),
                      CooRange(firstCoo, lastCoo)});
}

int Whole(const char* source, const char* destination, int failure) {
    return Generates(Text(destination), {Source(source), Output(destination, failure)});
}

// The text, RTF, database and XML reports: whole, by dates, by COO.
#define QUORMFD_REPORTS(Kind, failure)                                                \
    int QuorGera##Kind##Total(const char* source, const char* destination) {          \
        return Whole(source, destination, failure);                                   \
    }                                                                                 \
    int QuorGera##Kind##PorData(const char* source, const char* destination,          \
                                const char* firstDate, const char* lastDate) {        \
        return ByDates(source, destination, firstDate, lastDate, failure);            \
    }                                                                                 \
    int QuorGera##Kind##PorCOO(const char* source, const char* destination, int user, \
                               int firstCoo, int lastCoo) {                           \
        return ByCoo(source, destination, user, firstCoo, lastCoo, failure);          \
    }
QUORMFD_REPORTS(Txt, kQuorMfdErrOpenTxt)
QUORMFD_REPORTS(Rtf, kQuorMfdErrOpenTxt)
QUORMFD_REPORTS(Mdb, kQuorMfdErrOpenDb)
QUORMFD_REPORTS(Xml, kQuorMfdErrOpenTxt)
#undef QUORMFD_REPORTS

// Kind "d"/"D" by dates (ddmmyy), "c"/"C" by CRZ (six digits).
int FiscalMemoryReport(const char* source, const char* destination, const char* kind,
                       const char* start, const char* end) {
    const std::string k = Text(kind);
    DownloadRange range;
    int rangeCheck = kQuorMfdErrParameter;
    if (k == "d" || k == "D")
        rangeCheck = ParseDownloadRange("1", Text(start), Text(end), "", false, range)
                         ? kQuorMfdOk
                         : kQuorMfdErrDate;
    else if (k == "c" || k == "C")
        rangeCheck = Check(ParseCrzRange(Text(start), Text(end), range));
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt), rangeCheck});
}

int QuorRelatorioMFTxt(const char* source, const char* destination, const char* kind,
                       const char* start, const char* end) {
    return FiscalMemoryReport(source, destination, kind, start, end);
}
int QuorRelatorioMFRtf(const char* source, const char* destination, const char* kind,
                       const char* start, const char* end) {
    return FiscalMemoryReport(source, destination, kind, start, end);
}

int TipoE(bool cat52, const char* source, const char* destination, const char* firstDate,
          const char* lastDate, const char* companyName, const char* address, const char* model,
          const char* command, const char* crz, const char* cro, const char* coo, const char* gnf,
          const char* ccf, const char* counter1, const char* cbp, const char* grg,
          const char* counter2, const char* cfd, const char* grandTotal, const char* cashRegister,
          const char* documentKind) {
    Unused(companyName, address, model, crz, cro, coo, gnf, ccf, counter1, cbp, grg, counter2, cfd,
           grandTotal, cashRegister, documentKind);
    const std::string c = Text(command);
    return Generates(Text(destination), {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                                         Dates(firstDate, lastDate, cat52),
                                         Check(c.size() == 1 && c[0] >= '0' && c[0] <= '4')});
}

int QuorGeraSpedFiscalCompleto(const char* source, const char* destination, const char* firstDate,
                               const char* lastDate, const char* profile, const char* cfop,
                               const char* remarkCode, const char* pisRate, const char* cofinsRate,
                               const char* establishment, const char* ibgeTown) {
    Unused(cfop, remarkCode, pisRate, cofinsRate, establishment, ibgeTown);
    return Generates(Text(destination), {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                                         Dates(firstDate, lastDate), SpedProfile(profile)});
}

int QuorGeraSpedFiscalECF(const char* source, const char* destination, const char* firstDate,
                          const char* lastDate, const char* profile, const char* cfop,
                          const char* remarkCode, const char* pisRate, const char* cofinsRate) {
    Unused(cfop, remarkCode, pisRate, cofinsRate);
    return Generates(Text(destination), {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                                         Dates(firstDate, lastDate), SpedProfile(profile)});
}

int QuorOpenPdf417ToMfd(const char* destination) {
    return NotBuilt({Output(destination, kQuorMfdErrOpenMfd)});
}

int QuorAddBmpFile(const char* bitmap) {
    return NotBuilt({FileExists(Text(bitmap)) ? kQuorMfdOk : kQuorMfdErrParameter});
}

int QuorClosePdf417ToMfd() { return NotBuilt({}); }

#define QUORMFD_FAMILY_TIPOE_PARAMS QUORMFD_TIPOE_PARAMS
#define QUORMFD_FAMILY_TIPOE_ARGS QUORMFD_TIPOE_ARGS

#endif

// The four Registros Tipo E exports share one check of their family's
// arguments; the CAT 52 ones take the day as "ddmmyy".
#define QUORMFD_APPLY(function, arguments) function arguments
#define QUORMFD_TIPOE(...) TipoE(false, __VA_ARGS__)
#define QUORMFD_TIPOE_CAT52(...) TipoE(true, __VA_ARGS__)
int QuorGeraRegistrosTipoE QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_V2 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_CAT52 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE_CAT52, QUORMFD_FAMILY_TIPOE_ARGS);
}
int QuorGeraRegistrosTipoE_CAT52_V2 QUORMFD_FAMILY_TIPOE_PARAMS {
    return QUORMFD_APPLY(QUORMFD_TIPOE_CAT52, QUORMFD_FAMILY_TIPOE_ARGS);
}
#undef QUORMFD_TIPOE_CAT52
#undef QUORMFD_TIPOE
#undef QUORMFD_APPLY

int QuorGeraSintegra(const char* source, const char* destination, int year, int month,
                     const char* companyName, const char* address, int number,
                     const char* complement, const char* district, const char* postcode,
                     const char* town, const char* telephone, const char* fax, const char* contact,
                     int recordMask) {
    Unused(companyName, address, number, complement, district, postcode, town, telephone, fax,
           contact);
    return Generates(Text(destination),
                     {Source(source), Output(destination, kQuorMfdErrOpenTxt),
                      Check(year >= 2000 && year <= 9999 && month >= 1 && month <= 12),
                      Check(recordMask >= 1 && recordMask <= 63)});
}

}  // namespace mfd
}  // namespace quorsim

#define QUORMFD_DEFINE_EXPORT(name, params, args) QUORVANE_DEFINE_EXPORT(mfd, name, params, args)
QUORMFD_FAMILY_EXPORTS(QUORMFD_DEFINE_EXPORT)
#undef QUORMFD_DEFINE_EXPORT
