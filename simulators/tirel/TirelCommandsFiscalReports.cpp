// The fiscal reports' commands: Leitura X (printed or saved), the Z reduction,
// the fiscal-memory reading and the opening of the day.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

namespace tirelsim {

namespace {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kZReply = 12;

int ReduceDay(const char* date, const char* time, char* reply) {
    if (const int r = NonNull({{date, 1}, {time, 2}})) return r;
    if (*date && !ValidDate(date)) return Fault(kParamDateOrEmpty, 1);
    if (*time && !ValidTime(time)) return Fault(kParamTimeOrEmpty, 2);
    int crz = 0;
    const int result = Printer([&](PrinterState& state, const Hardware&) {
        const int r = ReduceZ(state, IssDiscountAllowed(state));
        crz = state.crz;
        return r;
    });
    if (result == kTirelOk && reply && !Omits(4)) CopyBounded(reply, kZReply, Digits(crz, 6));
    return result;
}

}  // namespace

namespace impl {

int TIREL_RelatorioFiscal_LeituraX() { return EmitDocument(DocKind::LeituraX, "", 0); }

int TIREL_RelatorioFiscal_RZ(const char* date, const char* time, int, char* reply) {
    if (!reply) return Fault(kParamNullPointer, 4);
    return ReduceDay(date, time, reply);
}

int TIREL_RelatorioFiscal_RZEX(int) { return ReduceDay("", "", nullptr); }

int TIREL_RelatorioFiscal_Leitura_MF(const char* start, const char* end, int type,
                                     const char* mirrorPath, const char* header, int, int) {
    if (!header) return Fault(kParamNullPointer, 5);
    return FiscalMemoryReading(start, end, type, mirrorPath, 4, nullptr, 0);
}

int TIREL_RelatorioFiscal_Salvar_LeituraX(const char* path) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    std::string text;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        if (const int r = Emit(state, DocKind::LeituraX, "", 0)) return r;
        text = DocumentMirror(state, hardware, state.documents.back());
        return static_cast<int>(kTirelOk);
    });
    if (result != kTirelOk) return result;
    return FinishLongExport({{path, text, Omits(1)}}, nullptr, 0);
}

int TIREL_RelatorioFiscal_Abrir_Jornada() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (ZPending(state)) return static_cast<int>(kTirelErrZPending);
        if (state.periodOpen || DayClosed(state)) return static_cast<int>(kTirelErrState);
        state.periodOpen = true;
        state.periodDate = ClockDate(state);
        state.periodTime = state.clock.substr(8);
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace impl

}  // namespace tirelsim
