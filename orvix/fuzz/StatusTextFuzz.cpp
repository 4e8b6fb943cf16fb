// libFuzzer target: the printer's state text decoded into the console's texts.
// The text comes from the printer: any bytes, of any length, must decode into
// texts that end within their buffers, and a failed query must leave them be.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "PrinterStatus.h"

using fuzzcheck::Check;
using fuzzcheck::Terminated;

namespace {

void CheckTexts(const CommandResult& result) {
    Terminated(result.szParametros);
    Terminated(result.szComunicacao);
    Terminated(result.szImpressora);
    Terminated(result.szFiscal);
    Terminated(result.szExecucao);
}

// The DLL's message for a return code: here as long as a message can be.
std::string Message(const char* code) { return std::string(kErrorMessageSize - 1, 'm') + code; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string status(reinterpret_cast<const char*>(data), size);  // terminated, as a reply buffer is

    const PrinterStatusFields fields = SplitPrinterStatus(status.c_str());
    Terminated(fields.szParametro);
    Terminated(fields.szCampo);
    Terminated(fields.szComunicacao);
    Terminated(fields.szImpressora);
    Terminated(fields.szFiscal);
    Terminated(fields.szRetorno);
    // The sub-fields are the text's first 20 characters, in order.
    const std::string joined = std::string(fields.szParametro) + fields.szCampo + fields.szComunicacao +
                               fields.szImpressora + fields.szFiscal + fields.szRetorno;
    Check(joined == std::string(status.c_str()).substr(0, kPrinterStatusChars));

    CommandResult result = {};
    DecodeStatusText(0, status.c_str(), Message, result);
    CheckTexts(result);

    CommandResult failed = result;
    DecodeStatusText(1, status.c_str(), Message, failed);
    Check(failed.nResult == 1);
    CheckTexts(failed);
    Check(std::memcmp(failed.szParametros, result.szParametros, sizeof(result.szParametros)) == 0 &&
          std::memcmp(failed.szFiscal, result.szFiscal, sizeof(result.szFiscal)) == 0);
    return 0;
}
