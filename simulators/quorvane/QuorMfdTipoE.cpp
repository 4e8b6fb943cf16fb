#include "QuorMfdTipoE.h"

#include <utility>

#include "FiscalFiles.h"
#include "FiscalRecords.h"
#include "QuorMfdCommon.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneHost.h"
#include "QuorvaneImage.h"
#include "SimText.h"

namespace quorsim {

namespace {

const char kGenerating[] = "Gerando arquivo";
const char kSigning[] = "Gerando assinatura EAD";
const char kActVersion1[] = "AC1704 01.00.00";
const char kActVersion2[] = "AC1704 02.00.00";

struct CommandRow {
    TipoECommand command;
    const char* digit;
    const char* name;  // the token family 3 gives, and E01's command
    fiscal::CotepeCommand records;
    Memory images[2];  // the images that hold those memories
};

// RZ and RFD are read as their images hold them: the documents of the
// reductions with the reductions, the detail tape's records alone.
const CommandRow kCommands[] = {
    {TipoECommand::MF, "0", "MF", fiscal::CotepeCommand::MF, {Memory::Mf, Memory::Tdm}},
    {TipoECommand::MFD, "1", "MFD", fiscal::CotepeCommand::MFD, {Memory::Mfd, Memory::Tdm}},
    {TipoECommand::TDM, "2", "TDM", fiscal::CotepeCommand::TDM, {Memory::Tdm, Memory::Mfd}},
    {TipoECommand::RZ, "3", "RZ", fiscal::CotepeCommand::TDM, {Memory::Rz, Memory::Rz}},
    {TipoECommand::RFD, "4", "RFD", fiscal::CotepeCommand::MFD, {Memory::Rfd, Memory::Rfd}},
};

const CommandRow& RowOf(TipoECommand command) {
    for (const CommandRow& row : kCommands)
        if (row.command == command) return row;
    return kCommands[2];
}

std::optional<Image> LoadImage(const std::string& path) {
    std::string bytes;
    if (path.empty() || !ReadFileLimited(path, kReadLimit, bytes)) return std::nullopt;
    return ReadImage(bytes);
}

// Whether the printer's key (as the caller gives it) signed the image; no key, no check.
bool SignedWith(const Image& image, const std::string& key) {
    const size_t bar = key.find('|');
    if (key.empty() || key == "|" || bar == std::string::npos) return true;
    return VerifyHex(image.signedBody, key.substr(0, bar), key.substr(bar + 1), image.signature);
}

// A field of the file's first record (E01) given another value.
void SetE01(std::string& text, const char* name, const std::string& value) {
    const size_t at = fiscal::kE01.Offset(name);
    const fiscal::FieldLayout* field = fiscal::kE01.Find(name);
    if (at == std::string::npos || !field || text.size() < at + field->width) return;
    text.replace(at, field->width,
                 field->numeric ? simcommon::Digits(simcommon::Counter(value), field->width)
                                : simcommon::Field(value, field->width));
}

std::string Build(const Image& image, const std::optional<Image>& fiscalMemory,
                  const TipoERequest& request) {
    const CommandRow& row = RowOf(request.command);
    Identity identity = image.identity;
    if (!request.companyName.empty()) identity.userName = request.companyName;
    if (!request.address.empty()) identity.userAddress = request.address;
    fiscal::History history = image.history;
    // An MFD image with its fiscal memory: the reductions and lists are the fiscal memory's.
    if (fiscalMemory) {
        const std::vector<fiscal::Document> documents = history.documents;
        history = fiscalMemory->history;
        history.documents = documents;
    }
    const PrinterCounts& c = request.counters;
    const std::pair<const std::optional<long long>&, int&> counts[] = {
        {c.crz, history.crz}, {c.cro, history.cro}, {c.coo, history.coo}, {c.gnf, history.gnf},
        {c.ccf, history.ccf}, {c.cbp, history.cbp}, {c.grg, history.grg}, {c.cfd, history.cfd}};
    for (const auto& count : counts)
        if (count.first) count.second = static_cast<int>(*count.first);
    if (c.grandTotal) history.grandTotal = *c.grandTotal;
    const fiscal::FileSource source{identity, history, {0, request.firstDate, request.lastDate}};
    std::string text = fiscal::BuildCotepe(source, {row.records});
    SetE01(text, "command", row.name);
    SetE01(text, "act", request.version2 ? kActVersion2 : kActVersion1);
    if (!request.cashRegister.empty()) SetE01(text, "ecf", request.cashRegister);
    return text;
}

// Written after the call's progress, as every generation's output is.
int WriteAfterProgress(const std::string& output, int outputPosition, const std::string& text,
                       const char* what) {
    return WriteOutput(output, outputPosition, what, text,
                       {kQuorMfdOk, kQuorMfdErrNotExecuted, kQuorMfdErrOpenTxt});
}

// The text with its EAD record; empty when it cannot be signed.
std::string Signed(const std::string& content) {
    const std::string record = EadLine(content);
    return record.empty() ? std::string() : content + record;
}

}  // namespace

std::optional<TipoECommand> TipoECommandOfDigit(const std::string& digit) {
    for (const CommandRow& row : kCommands)
        if (digit == row.digit) return row.command;
    return std::nullopt;
}

std::optional<TipoECommand> TipoECommandOfToken(const std::string& token) {
    const std::string upper = simcommon::Upper(token);
    for (const CommandRow& row : kCommands)
        if (row.command != TipoECommand::RZ && row.command != TipoECommand::RFD && upper == row.name)
            return row.command;
    return std::nullopt;
}

int ReadPrinterCounts(const CounterTexts& texts, PrinterCounts& counts) {
    struct Read {
        const char* text;
        std::optional<long long> PrinterCounts::*count;
        size_t digits;
    };
    const Read reads[] = {{texts.crz, &PrinterCounts::crz, 9},
                          {texts.cro, &PrinterCounts::cro, 9},
                          {texts.coo, &PrinterCounts::coo, 9},
                          {texts.gnf, &PrinterCounts::gnf, 9},
                          {texts.ccf, &PrinterCounts::ccf, 9},
                          {texts.cbp, &PrinterCounts::cbp, 9},
                          {texts.grg, &PrinterCounts::grg, 9},
                          {texts.cfd, &PrinterCounts::cfd, 9},
                          {texts.grandTotal, &PrinterCounts::grandTotal, 18}};
    counts = PrinterCounts();
    for (const Read& read : reads) {
        const std::string text = read.text ? simcommon::Trim(read.text) : std::string();
        if (text.empty()) continue;
        if (text.size() > read.digits || !simcommon::AllDigits(text)) return kQuorMfdErrParameter;
        counts.*read.count = std::stoll(text);
    }
    return kQuorMfdOk;
}

int GenerateTipoE(const std::string& source, const std::string& mfFile, const std::string& output,
                  int outputPosition, const TipoERequest& request, std::initializer_list<int> checks) {
    for (int check : checks)
        if (check != kQuorMfdOk) return check;
    const std::optional<Image> image = LoadImage(source);
    if (!image) return kQuorMfdErrOpenMfd;
    const CommandRow& row = RowOf(request.command);
    if (image->memory != row.images[0] && image->memory != row.images[1]) return kQuorMfdErrNoData;
    std::optional<Image> fiscalMemory;
    if (!mfFile.empty() && image->memory == Memory::Mfd && request.command == TipoECommand::TDM) {
        fiscalMemory = LoadImage(mfFile);
        if (!fiscalMemory || fiscalMemory->memory != Memory::Mf) return kQuorMfdErrOpenMfd;
        if (fiscalMemory->identity.serial != image->identity.serial) return kQuorMfdErrNoData;
    }
    if (!SignedWith(*image, request.key) || (fiscalMemory && !SignedWith(*fiscalMemory, request.key)))
        return kQuorMfdErrSignature;
    std::string text = Build(*image, fiscalMemory, request);
    if (request.signs) text = Signed(text);
    if (text.empty()) return kQuorMfdErrNotExecuted;
    return WriteAfterProgress(output, outputPosition, text, kGenerating);
}

int SignTextFile(const std::string& file) {
    std::string bytes, content, signature;
    if (file.empty() || !ReadFileLimited(file, kReadLimit, bytes)) return kQuorMfdErrOpenTxt;
    // Signing again replaces the record instead of stacking a second one.
    if (!SplitEad(bytes, content, signature)) content = bytes;
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    // The record is the maker's, whatever printer the file came from.
    const std::string text = Signed(content);
    if (text.empty()) return kQuorMfdErrNotExecuted;
    return WriteAfterProgress(file, 1, text, kSigning);
}

}  // namespace quorsim
