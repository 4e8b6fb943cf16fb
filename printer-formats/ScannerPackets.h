// The packets of a Quorvane MFD image as its printed detail tape carries them,
// one per PDF417 barcode, and as a barcode scanner sends them on: the
// printer's data from 0x80600 on (MfdImage.h) cut into blocks of 668
// bytes, each with its place. Pure logic. The simulated printer prints its
// tape with them, the simulated QuorMFD DLLs decode bitmaps of them, and the
// tests draw them.
//
// A packet (all numbers little-endian):
//   bytes 0-3   total: the length of the whole data, the same in every packet of an image
//   bytes 4-7   position of this packet's data within the data: a multiple of 668
//   bytes 8-    the data: 668 bytes, fewer only in the last packet (total - position)
//   last two    CRC-16/KERMIT of every byte before them, low byte first (a
//               scanner's reader drops them without looking)
//
// Whatever reads a packet takes it as outside input: ReadPacket checks every
// field against the others and against kMaxScannedData before anything is
// placed or allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Crc16Kermit.h"
#include "MfdImage.h"

namespace fiscal {

constexpr size_t kPacketHeaderSize = 8;
constexpr size_t kPacketCheckSize = 2;
// What a scanner takes after the header: a block's data and the check.
constexpr size_t kPacketMaxBody = kScannerBlock + kPacketCheckSize;  // 670
constexpr size_t kPacketMaxSize = kPacketHeaderSize + kPacketMaxBody;
// The largest data a packet may claim: well above any detail-tape memory,
// and the bound of what a reader allocates for one image.
constexpr uint32_t kMaxScannedData = 16u << 20;

struct ScannerPacket {
    uint32_t total = 0;
    uint32_t position = 0;
    std::string data;
    bool operator==(const ScannerPacket& other) const {
        return total == other.total && position == other.position && data == other.data;
    }
};

// The packets of an image's data, in order (none for empty data).
std::vector<ScannerPacket> PacketsOf(const std::string& data);
// A packet's bytes, its check included. Packets of PacketsOf only.
std::string EncodePacket(const ScannerPacket& packet);

enum class PacketProblem {
    None,
    Size,      // shorter than a header, a byte of data and the check, or longer than kPacketMaxSize
    Check,     // the CRC does not match
    Total,     // no data, or more than kMaxScannedData
    Position,  // not a block's start, or at or past the total
    Length,    // the data is not the block's whole length
};

// A packet from its bytes (a barcode's content); nullopt, with the reason,
// unless every field agrees.
std::optional<ScannerPacket> ReadPacket(const std::string& bytes, PacketProblem* problem = nullptr);

// A header alone, as a serial reader takes it before the data: its 8 bytes
// (Size otherwise), the total and the position checked as ReadPacket checks them.
struct PacketHeader {
    uint32_t total = 0;
    uint32_t position = 0;
};
std::optional<PacketHeader> ReadPacketHeader(const std::string& bytes, PacketProblem* problem = nullptr);

// The blocks of a total (the last one shorter unless the total is a multiple
// of 668), and the length of the data of the block at a checked position.
uint32_t BlockCount(uint32_t total);
size_t BlockLength(uint32_t total, uint32_t position);

// One image rebuilt from its packets, in any order. Its total is set by the
// first packet; each packet lands at its position through PlaceScannedBlock.
class ScannedImage {
public:
    enum class Outcome {
        Placed,
        Repeated,    // that block was there already, with the same data
        OtherImage,  // another total, or other data for a block already there
    };
    Outcome Add(const ScannerPacket& packet);
    bool Empty() const { return blocks_.empty(); }
    // Every block of the total is there.
    bool Complete() const;
    // The MFD image (MfdImage.h's layout); the template while empty.
    const std::string& Image() const { return image_; }

private:
    uint32_t total_ = 0;
    std::set<uint32_t> blocks_;
    std::string image_ = MfdTemplate();
};

}  // namespace fiscal
