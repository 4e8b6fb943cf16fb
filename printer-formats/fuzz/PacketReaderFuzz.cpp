// libFuzzer target: the reader of a scanner packet (a barcode's content, as a
// bitmap or a scanner gives it) and of its header alone. What it accepts must
// lie inside its total, write back to the same bytes, and land in an image
// without growing it past the template, the total and the tail.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ScannerPackets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The header alone, as a serial reader takes it first.
    const std::optional<fiscal::PacketHeader> header =
        fiscal::ReadPacketHeader(bytes.substr(0, fiscal::kPacketHeaderSize));
    if (header) {
        fuzzcheck::Check(header->total <= fiscal::kMaxScannedData && header->position < header->total);
        fuzzcheck::Check(fiscal::BlockLength(header->total, header->position) <= fiscal::kScannerBlock);
    }
    const std::optional<fiscal::ScannerPacket> packet = fiscal::ReadPacket(bytes);
    if (!packet) return 0;
    fuzzcheck::Check(header && header->total == packet->total && header->position == packet->position);
    fuzzcheck::Check(packet->total <= fiscal::kMaxScannedData && packet->position < packet->total);
    fuzzcheck::Check(packet->position + packet->data.size() <= packet->total);
    fuzzcheck::Check(fiscal::EncodePacket(*packet) == bytes);
    fiscal::ScannedImage image;
    fuzzcheck::Check(image.Add(*packet) == fiscal::ScannedImage::Outcome::Placed);
    fuzzcheck::Check(image.Image().size() <= fiscal::kMfdDataOffset + packet->total + fiscal::kScannerTail);
    fuzzcheck::Check(image.Add(*packet) == fiscal::ScannedImage::Outcome::Repeated);
    return 0;
}
