// libFuzzer target: what the DLL writes into the buffers of the printer state
// dialog's worker and of the wizard's identification query: any bytes,
// terminated or not, and any query results. A failed query offers no action;
// the identification is searched within its buffer only.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "PrinterInfoDecoder.h"
#include "WizardPort.h"

using fuzzcheck::Check;

namespace {

// The buffer filled as far as the input goes; the rest stays zero.
template <size_t N>
void Fill(FuzzedDataProvider& input, char (&buffer)[N]) {
    const std::vector<char> bytes = input.ConsumeBytes<char>(input.ConsumeIntegralInRange<size_t>(0, N));
    for (size_t i = 0; i < bytes.size(); ++i) buffer[i] = bytes[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    DetectedPort port = {};
    PrinterInfoJob job = {};
    job.nAction = kReadPrinterState;
    job.nJornadaResult = input.ConsumeIntegralInRange(-1, 2);
    job.nClockResult = input.ConsumeIntegralInRange(-1, 2);
    job.nStatusResult = input.ConsumeIntegralInRange(-1, 2);
    Fill(input, port.szPort);
    Fill(input, port.szSpeed);
    Fill(input, job.szClock);
    Fill(input, job.szJornada);
    Fill(input, job.szStatus);

    const PrinterInfoView view = DecodePrinterInfo(port, job);
    if (job.nJornadaResult != 0 || job.nStatusResult != 0) Check(!view.bZPending && !view.bDocumentOpen);
    DocumentEndFor(job.szStatus);

    // The wizard's identification buffer, 116 bytes, zeroed before the query.
    char identification[116] = {};
    Fill(input, identification);
    ReportsRealProgress(identification, sizeof(identification));
    return 0;
}
