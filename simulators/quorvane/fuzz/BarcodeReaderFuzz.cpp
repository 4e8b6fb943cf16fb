// libFuzzer target: the simulated QuorMFD DLLs' reader from a bitmap file a
// user picks to the packet its PDF417 barcode carries (the bitmap reader,
// the ZXing port's PDF417 reader, the packet reader). What it gives must be
// a packet the encoder writes byte for byte, within the largest image.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Bitmap.h"
#include "FuzzCheck.h"
#include "QuorvanePdf417.h"
#include "ScannerPackets.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<fiscal::GreyPicture> figura =
        fiscal::ReadBitmap(std::string(reinterpret_cast<const char*>(data), size));
    if (!figura) return 0;
    const std::optional<std::string> simbolo = quorsim::ReadPdf417(*figura);
    if (!simbolo) return 0;
    const std::optional<fiscal::ScannerPacket> pacote = fiscal::ReadPacket(*simbolo);
    if (!pacote) return 0;
    Check(pacote->total <= fiscal::kMaxScannedData && pacote->position < pacote->total);
    Check(fiscal::EncodePacket(*pacote) == *simbolo);
    return 0;
}
