// libFuzzer target: the one reader of the simulated Quorvane printer's images,
// which come from files a user picks. What it accepts must write back to an
// image of the same records, and every fiscal file must build from it.
//
// Built natively with libFuzzer from the window-free sources (quorvane_sim_model
// and the fiscal core); seeds in corpus/image.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FiscalFiles.h"
#include "QuorvaneImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<quorsim::Image> image = quorsim::ReadImage(bytes);
    if (!image) return 0;
    const fiscal::FileSource source{image->identity, image->history, fiscal::Range()};
    fiscal::BuildCotepe(source, {});
    fiscal::BuildSintegra(source, {});
    fiscal::BuildSped(source, {});
    // Written again over the range it was asked for, when that range holds all of it.
    quorsim::DownloadRange range;
    const quorsim::PrinterState state{image->identity, image->history, ""};
    if (!quorsim::ParseDownloadRange(image->rangeKind, image->rangeStart, image->rangeEnd,
                                     image->rangeUser, image->memory == quorsim::Memory::Tdm,
                                     range))
        return 0;
    const fiscal::Selection selection = quorsim::Select(state, image->memory, range);
    if (selection.documents.size() != image->history.documents.size() ||
        selection.reductions.size() != image->history.reductions.size())
        return 0;
    const std::string again =
        quorsim::ImageFile(state, image->memory, range,
                           quorsim::SignedBody(state, image->memory, range), image->signature);
    const std::optional<quorsim::Image> reread = quorsim::ReadImage(again);
    if (!reread || reread->history.documents.size() != image->history.documents.size() ||
        reread->history.reductions.size() != image->history.reductions.size())
        __builtin_trap();
    return 0;
}
