#include "ScannerPackets.h"

#include <algorithm>

namespace fiscal {

namespace {

void PutWord(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t WordAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::nullopt_t Refuse(PacketProblem* problem, PacketProblem why) {
    if (problem) *problem = why;
    return std::nullopt;
}

}  // namespace

uint32_t BlockCount(uint32_t total) {
    return static_cast<uint32_t>((static_cast<uint64_t>(total) + kScannerBlock - 1) / kScannerBlock);
}

size_t BlockLength(uint32_t total, uint32_t position) {
    return std::min<size_t>(kScannerBlock, total - position);
}

std::optional<PacketHeader> ReadPacketHeader(const std::string& bytes, PacketProblem* problem) {
    if (bytes.size() != kPacketHeaderSize) return Refuse(problem, PacketProblem::Size);
    const PacketHeader header{WordAt(bytes, 0), WordAt(bytes, 4)};
    if (header.total == 0 || header.total > kMaxScannedData) return Refuse(problem, PacketProblem::Total);
    if (header.position % kScannerBlock != 0 || header.position >= header.total)
        return Refuse(problem, PacketProblem::Position);
    if (problem) *problem = PacketProblem::None;
    return header;
}

std::vector<ScannerPacket> PacketsOf(const std::string& data) {
    std::vector<ScannerPacket> packets;
    const auto total = static_cast<uint32_t>(data.size());
    for (uint32_t position = 0; position < total; position += kScannerBlock)
        packets.push_back({total, position, data.substr(position, BlockLength(total, position))});
    return packets;
}

std::string EncodePacket(const ScannerPacket& packet) {
    std::string bytes;
    PutWord(bytes, packet.total);
    PutWord(bytes, packet.position);
    bytes += packet.data;
    const uint16_t crc = Crc16Kermit(bytes);
    bytes += static_cast<char>(crc & 0xFF);
    bytes += static_cast<char>(crc >> 8);
    return bytes;
}

std::optional<ScannerPacket> ReadPacket(const std::string& bytes, PacketProblem* problem) {
    if (bytes.size() < kPacketHeaderSize + 1 + kPacketCheckSize || bytes.size() > kPacketMaxSize)
        return Refuse(problem, PacketProblem::Size);
    const size_t checked = bytes.size() - kPacketCheckSize;
    const uint16_t crc = static_cast<uint16_t>(static_cast<unsigned char>(bytes[checked]) |
                                               static_cast<unsigned char>(bytes[checked + 1]) << 8);
    if (Crc16Kermit(bytes.substr(0, checked)) != crc) return Refuse(problem, PacketProblem::Check);
    const std::optional<PacketHeader> header = ReadPacketHeader(bytes.substr(0, kPacketHeaderSize), problem);
    if (!header) return std::nullopt;
    ScannerPacket packet{header->total, header->position, bytes.substr(kPacketHeaderSize, checked - kPacketHeaderSize)};
    if (packet.data.size() != BlockLength(packet.total, packet.position)) return Refuse(problem, PacketProblem::Length);
    return packet;
}

ScannedImage::Outcome ScannedImage::Add(const ScannerPacket& packet) {
    if (!blocks_.empty() && packet.total != total_) return Outcome::OtherImage;
    const uint32_t block = packet.position / kScannerBlock;
    if (blocks_.count(block))
        return image_.compare(kMfdDataOffset + packet.position, packet.data.size(), packet.data) == 0
                   ? Outcome::Repeated
                   : Outcome::OtherImage;
    total_ = packet.total;
    blocks_.insert(block);
    const bool last = packet.position + packet.data.size() == total_;
    PlaceScannedBlock(image_, packet.position, packet.data, last);
    return Outcome::Placed;
}

bool ScannedImage::Complete() const {
    return !blocks_.empty() && blocks_.size() == BlockCount(total_);
}

}  // namespace fiscal
