// The simulated "QUORFI32.DLL": its 27 exports, each journalled and run under
// its switches, over the printer state shared with the QuorMFD DLLs.
#include <string>

#include "Quorfi32.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneHost.h"
#include "QuorvaneImage.h"
#include "QuorvanePdf417.h"
#include "QuorvaneReadings.h"
#include "SimText.h"

namespace quorsim {

const DllHost kThisDll = {{kQuorvaneNames, "QuorvaneSim", kQuorfiErrExecution},
                          kQuorfiErrExecution};

namespace {

using simcommon::Digits;
using simcommon::Field;
using simcommon::FillText;

constexpr const char* kDllVersion = "01.00.00";
constexpr const char* kDefaultResultFolder = "C:";
constexpr size_t kTapeCounterDigits = 6;
constexpr size_t kTapePlaceDigits = 3;

std::string Text(const char* text) { return text ? text : std::string(); }

// Runs fn on the state when the printer answers; fn gives the result.
int WithPrinter(const std::function<int(PrinterState&)>& fn) {
    int result = kQuorfiErrExecution;
    if (!WithState([&](PrinterState& state) {
            result = CheckPrinter(state);
            if (result == kQuorfiOk) result = fn(state);
        }))
        return kQuorfiErrExecution;
    return result;
}

// A counter answer: exactly `chars` digits into the caller's blanks.
int CounterAnswer(char* buffer, int chars, const std::function<long long(const Counters&)>& pick) {
    if (!buffer) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        if (!Omits(1)) FillText(buffer, chars, Digits(pick(CountersOf(state.history)), chars));
        return kQuorfiOk;
    });
}

// The image of a memory's range, signed with the printer's key; "" when it cannot be signed.
std::string SignedImage(const PrinterState& state, Memory memory, const DownloadRange& range) {
    const std::string body = SignedBody(state, memory, range);
    const std::string signature = SignHex(KeySeedOf(state), body);
    return signature.empty() ? std::string() : ImageFile(state, memory, range, body, signature);
}

int Download(const char* file, Memory memory, const DownloadRange& range, const char* what) {
    const std::string target = Text(file);
    if (target.empty()) return kQuorfiErrParameter;
    std::string image;
    const int result = WithPrinter([&](PrinterState& state) {
        if (memory == Memory::Tdm && FamilyOfModel(state.identity.model) != 3)
            return kQuorfiErrExecution;
        const fiscal::Selection selection = Select(state, memory, range);
        if (selection.documents.empty() && selection.reductions.empty() && memory != Memory::Sb)
            return kQuorfiErrParameter;
        image = SignedImage(state, memory, range);
        return image.empty() ? kQuorfiErrExecution : kQuorfiOk;
    });
    if (result != kQuorfiOk) return result;
    return WriteOutput(target, 1, what, image,
                       {kQuorfiOk, kQuorfiErrExecution, kQuorfiErrExecution});
}

int DownloadTape(const char* file, const char* kind, const char* start, const char* end,
                 const char* user, Memory memory, const char* what) {
    DownloadRange range;
    if (!ParseDownloadRange(Text(kind), Text(start), Text(end), Text(user), memory == Memory::Tdm,
                            range))
        return kQuorfiErrParameter;
    return Download(file, memory, range, what);
}

// The printed tape's barcodes, as a scanner application saves them: one bitmap
// a barcode in the state folder, "fita-<CFD>-<n>.bmp" (the print's detail-tape
// counter in six digits, then the barcode's place on the tape from 001).
bool SaveTapeBarcodes(const std::string& image, int cfd) {
    const std::string folder = simcommon::StateFolder(kThisDll.sim);
    const std::vector<fiscal::ScannerPacket> packets = TapePackets(image);
    for (size_t i = 0; i < packets.size(); ++i) {
        const std::optional<fiscal::GreyPicture> barcode =
            DrawPdf417(fiscal::EncodePacket(packets[i]));
        const std::string name = "fita-" + Digits(cfd, kTapeCounterDigits) + "-" +
                                 Digits(static_cast<long long>(i + 1), kTapePlaceDigits) + ".bmp";
        if (!barcode || !WriteFileReplacing(simcommon::InFolder(folder, name.c_str()),
                                            fiscal::WriteBitmap(*barcode)))
            return false;
    }
    return !packets.empty();
}

std::string ResultFile() {
    std::string folder = CurrentSettings().path;
    if (folder.empty()) folder = kDefaultResultFolder;
    if (folder.back() == '\\' || folder.back() == '/') folder.pop_back();
    return folder + "\\retorno.txt";
}

// A serial reading: its text goes into "retorno.txt" in the "Path" folder.
int Reading(const std::function<int(const PrinterState&, std::string&)>& build) {
    std::string text;
    const int result = WithPrinter([&](PrinterState& state) { return build(state, text); });
    if (result != kQuorfiOk || Omits("retorno.txt")) return result;
    return WriteFileReplacing(ResultFile(), text) ? kQuorfiOk : kQuorfiErrStatusFile;
}

int FiscalMemoryReading(bool parsed, const DownloadRange& range) {
    if (!parsed) return kQuorfiErrParameter;
    return Reading([&](const PrinterState& state, std::string& text) {
        const fiscal::Selection selection = Select(state, Memory::Mf, range);
        if (selection.reductions.empty()) return kQuorfiErrParameter;
        text = FiscalMemoryText(state, selection.reductions);
        return kQuorfiOk;
    });
}

}  // namespace

namespace fi {

int Quorvane_FI_DownloadMFD(const char* file, const char* kind, const char* start, const char* end,
                            const char* user) {
    return DownloadTape(file, kind, start, end, user, Memory::Mfd, "Download da MFD");
}

int Quorvane_FI_DownloadTDM(const char* file, const char* kind, const char* start, const char* end,
                            const char* user) {
    return DownloadTape(file, kind, start, end, user, Memory::Tdm, "Download da TDM");
}

int Quorvane_FI_DownloadMF(const char* file) {
    return Download(file, Memory::Mf, DownloadRange(), "Download da Memória Fiscal");
}

int Quorvane_FI_DownloadSB(const char* file) {
    return Download(file, Memory::Sb, DownloadRange(), "Download do Software Básico");
}

int Quorvane_FI_ImpressaoFitaDetalhe(const char* kind, const char* start, const char* end,
                                     const char* user) {
    DownloadRange range;
    if (!ParseDownloadRange(Text(kind), Text(start), Text(end), Text(user), false, range))
        return kQuorfiErrParameter;
    std::string image;
    int cfd = 0;
    const int result = WithPrinter([&](PrinterState& state) {
        if (state.identity.mode != "0") return kQuorfiErrExecution;
        const std::vector<const fiscal::Document*> documents =
            Select(state, Memory::Mfd, range).documents;
        if (documents.empty()) return kQuorfiErrParameter;
        if (fiscal::PrintTape(state.history, documents.front()->coo, documents.back()->coo) !=
            fiscal::kRuleOk)
            return kQuorfiErrExecution;
        // The tape carries the range's image as a download made now gives it.
        image = SignedImage(state, Memory::Mfd, range);
        cfd = state.history.cfd;
        return image.empty() ? kQuorfiErrExecution : kQuorfiOk;
    });
    if (result != kQuorfiOk) return result;
    return SaveTapeBarcodes(image, cfd) ? kQuorfiOk : kQuorfiErrExecution;
}

int Quorvane_FI_VerificaModoOperacao(char* mode) {
    if (!mode) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        if (!Omits(1)) FillText(mode, kQuorfiModeChars, state.identity.mode);
        return kQuorfiOk;
    });
}

int Quorvane_FI_LeituraXSerial() {
    return Reading([](const PrinterState& state, std::string& text) {
        text = LeituraXText(state);
        return kQuorfiOk;
    });
}

int Quorvane_FI_LeituraMemoriaFiscalSerialReducao(const char* firstCrz, const char* lastCrz) {
    DownloadRange range;
    return FiscalMemoryReading(ParseCrzRange(Text(firstCrz), Text(lastCrz), range), range);
}

int Quorvane_FI_LeituraMemoriaFiscalSerialData(const char* firstDate, const char* lastDate) {
    DownloadRange range;
    return FiscalMemoryReading(ParseDateRange(Text(firstDate), Text(lastDate), range), range);
}

int Quorvane_FI_ModeloNumeroSerieArquivoDownload(const char* file, char* model, char* serial) {
    std::string bytes;
    if (!file || !model || !serial) return kQuorfiErrParameter;
    const std::optional<Image> image =
        ReadFileLimited(file, kReadLimit, bytes) ? ReadImage(bytes) : std::nullopt;
    if (!image) return kQuorfiErrExecution;
    if (!Omits(2))
        FillText(model, kQuorfiFileModelChars, Field(image->identity.model, kQuorfiFileModelChars));
    if (!Omits(3))
        FillText(serial, kQuorfiFileSerialChars,
                 Field(image->identity.serial, kQuorfiFileSerialChars));
    return kQuorfiOk;
}

int Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(char* key) {
    if (!key) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        const PublicKey publicKey = PublicKeyOf(KeySeedOf(state));
        if (publicKey.modulus.empty()) return kQuorfiErrExecution;
        if (!Omits(1)) FillText(key, kQuorfiKeyChars, publicKey.modulus + "|" + publicKey.exponent);
        return kQuorfiOk;
    });
}

int Quorvane_FI_CheckEADSignatureEECFC(const char* file, const char* modulus,
                                       const char* exponent) {
    if (!file || !WellFormedKey(Text(modulus), Text(exponent))) return kQuorfiErrParameter;
    std::string bytes, content, signature;
    if (!ReadFileLimited(file, kReadLimit, bytes)) return kQuorfiErrExecution;
    return SplitEad(bytes, content, signature) && VerifyHex(content, modulus, exponent, signature)
               ? kQuorfiOk
               : kQuorfiErrCommunication;
}

int Quorvane_FI_MarcaModeloTipoImpressoraMFD(char* maker, char* model, char* kind) {
    if (!maker || !model || !kind) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        const Identity& id = state.identity;
        if (!Omits(1)) FillText(maker, kQuorfiMakerChars, Field(id.brand, kQuorfiMakerChars));
        if (!Omits(2)) FillText(model, kQuorfiModelChars, Field(id.model, kQuorfiModelChars));
        if (!Omits(3)) FillText(kind, kQuorfiKindChars, Field(id.kind, kQuorfiKindChars));
        return kQuorfiOk;
    });
}

int Quorvane_FI_NumeroReducoes(char* crz) {
    return CounterAnswer(crz, kQuorfiCrzChars, [](const Counters& c) { return c.crz; });
}

int Quorvane_FI_NumeroIntervencoes(char* cro) {
    return CounterAnswer(cro, kQuorfiCroChars, [](const Counters& c) { return c.cro; });
}

int Quorvane_FI_NumeroCupom(char* coo) {
    return CounterAnswer(coo, kQuorfiCooChars, [](const Counters& c) { return c.coo; });
}

int Quorvane_FI_NumeroOperacoesNaoFiscais(char* gnf) {
    return CounterAnswer(gnf, kQuorfiGnfChars, [](const Counters& c) { return c.gnf; });
}

int Quorvane_FI_ContadorCupomFiscalMFD(char* ccf) {
    return CounterAnswer(ccf, kQuorfiCcfChars, [](const Counters& c) { return c.ccf; });
}

int Quorvane_FI_ContadorRelatoriosGerenciaisMFD(char* grg) {
    return CounterAnswer(grg, kQuorfiGrgChars, [](const Counters& c) { return c.grg; });
}

int Quorvane_FI_ContadorFitaDetalheMFD(char* cfd) {
    return CounterAnswer(cfd, kQuorfiCfdChars, [](const Counters& c) { return c.cfd; });
}

int Quorvane_FI_GrandeTotal(char* grandTotal) {
    return CounterAnswer(grandTotal, kQuorfiGrandTotalChars,
                         [](const Counters& c) { return c.grandTotal; });
}

int Quorvane_FI_NumeroCaixa(char* cashRegister) {
    if (!cashRegister) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        if (!Omits(1))
            FillText(cashRegister, kQuorfiCashRegisterChars,
                     Digits(state.identity.cashRegister, kQuorfiCashRegisterChars));
        return kQuorfiOk;
    });
}

int Quorvane_FI_ContadorBilhetePassagem(char* cbp) {
    return CounterAnswer(cbp, kQuorfiCbpChars, [](const Counters& c) { return c.cbp; });
}

int Quorvane_FI_VerificaTipoImpressora(int* kind) {
    if (!kind) return kQuorfiErrParameter;
    return WithPrinter([&](PrinterState& state) {
        if (!Omits(1)) *kind = state.identity.printerKind;
        return kQuorfiOk;
    });
}

int Quorvane_FI_VersaoDll(char* version) {
    if (!version) return kQuorfiErrParameter;
    if (!Omits(1)) FillText(version, kQuorfiVersionChars, kDllVersion);
    return kQuorfiOk;
}

int Quorvane_FI_SelecionaIniLocal() {
    SelectLocalIni();
    return kQuorfiOk;
}

int Quorvane_FI_ReloadINIFile() {
    ReloadIni();
    return kQuorfiOk;
}

}  // namespace fi
}  // namespace quorsim

#define QUORFI32_DEFINE_EXPORT(name, params, args) QUORVANE_DEFINE_EXPORT(fi, name, params, args)
QUORFI32_EXPORTS(QUORFI32_DEFINE_EXPORT)
#undef QUORFI32_DEFINE_EXPORT
