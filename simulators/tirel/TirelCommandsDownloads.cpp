// The long readings and reports: the memories' readings with progress, the
// detail-tape reports, the binary dumps and the fiscal-memory report; and the
// later exports kept with them (the logo's mode, a raw command line).
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include "TirelReports.h"

namespace tirelsim {

namespace {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kReply = 1027;

int DetailTapeReport(const char* start, const char* end, int print, const char* fileName,
                     bool byDate) {
    if (const int r = NonNull({{start, 1}, {end, 2}, {fileName, 5}})) return r;
    if (!*start) return Fault(kParamEmpty, 1);
    if (!*end) return Fault(kParamEmpty, 2);
    const Range range{byDate ? 0 : 2, start, end};
    ParamFault fault;
    if (!CheckRange(range, fault, 1, 3)) return Fault(fault.code, fault.field);
    if (print == 0 && !*fileName) return Fault(kParamEmpty, 5);
    std::string text, folder;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        const Selection selection = Select(state, range);
        if (selection.documents.empty()) return static_cast<int>(kTirelErrRange);
        for (const Document* document : selection.documents)
            text += DocumentMirror(state, hardware, *document);
        const std::string* path = FindSetting(state.settings, "Path");
        folder = path ? *path : StateFolder();
        if (print != 0) RecordPrint(state, {"MFD", byDate ? "DATA" : "COO", start, end});
        return static_cast<int>(kTirelOk);
    });
    if (result != kTirelOk) return result;
    // A bare file name goes to the data folder.
    const std::string target = FolderOf(fileName).empty() ? folder + "\\" + fileName : fileName;
    std::vector<Output> outputs;
    if (print == 0) outputs.push_back({target, text, Omits(5)});
    return FinishLongExport(outputs, nullptr, 0);
}

}  // namespace

namespace impl {

int TIREL_Obter_Dados_MF_MFD_Progresso(const char* start, const char* end, int rangeType,
                                       int documentFlags, int memoryFlags, int fileFlags,
                                       const char* prefix, char* progress) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, nullptr,
                   nullptr, false, progress, true);
}

int TIREL_EJ_Report(const char* startCoo, const char* endCoo, int, int print, const char* fileName,
                    int, int, int) {
    return DetailTapeReport(startCoo, endCoo, print, fileName, false);
}

int TIREL_EJ_Report_By_Date(const char* startDate, const char* endDate, int, int print,
                            const char* fileName, int, int, int) {
    return DetailTapeReport(startDate, endDate, print, fileName, true);
}

int TIREL_Obter_Arquivo_Binario_MFD_Progresso(const char* path, char* progress) {
    if (!progress) return Fault(kParamNullPointer, 2);
    return SaveDump(path, 1, MemoryKind::DetailTape, Range(), progress);
}

int TIREL_Config_Habilita_LogotipoEX(int mode) {
    if (mode < 0 || mode > 3) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoMode = mode;
        return kTirelOk;
    });
}

int TIREL_FM_Report(const char* start, const char* end, int type, int, const char* mirrorPath,
                    char* reply, int replySize) {
    return FiscalMemoryReading(start, end, type, mirrorPath, 5, reply, replySize);
}

int TIREL_Salvar_Binario_MF(const char* path) { return SaveDump(path, 1, MemoryKind::Fiscal); }

// A raw command line is "number|extension|parameter|...". The printer knows
// two commands, each with the extension "0000": 0800, the communication test,
// which takes no parameter, and 0801, which echoes its parameters. It answers
// with its last return code, the command, the extension and the parameters;
// any other line is refused as a bad value (4, argument 1).
int TIREL_Send_From_FileEX(const char* commandLine, char* reply) {
    if (const int r = NonNull({{commandLine, 1}, {reply, 2}})) return r;
    const std::vector<std::string> parts = Split(commandLine, '|');
    const bool known = parts.size() >= 2 && parts[1] == "0000" &&
                       (parts[0] == "0801" || (parts[0] == "0800" && parts.size() == 2));
    if (!known) return Fault(kParamBadValue, 1);
    return Query({{reply, kReply, 2}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        Texts answer = {Digits(s.lastResult, 4)};
        answer.insert(answer.end(), parts.begin(), parts.end());
        texts = {Join(answer)};
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace impl

}  // namespace tirelsim
