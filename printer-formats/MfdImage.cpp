#include "MfdImage.h"

#include <algorithm>

namespace fiscal {

namespace {

constexpr size_t kMfdRecords = 6;
const char kMfdRecordText[] = "PDF-417";

// One of the six records after the blank part.
std::string MfdRecord(size_t index) {
    std::string record(kMfdRecordSize, '\0');
    record[0] = index < kMfdRecords / 2 ? '\0' : '\1';
    record.replace(1, sizeof(kMfdRecordText) - 1, kMfdRecordText);
    const uint16_t crc = Crc16Kermit(record.substr(0, kMfdRecordSize - 2));
    record[kMfdRecordSize - 2] = static_cast<char>(crc & 0xFF);
    record[kMfdRecordSize - 1] = static_cast<char>(crc >> 8);
    return record;
}

}  // namespace

std::string MfdTemplate() {
    std::string image(kMfdBlankSize, '\xFF');
    for (size_t i = 0; i < kMfdRecords; ++i) image += MfdRecord(i);
    return image;
}

std::string MfdImage(const std::string& data) {
    return MfdTemplate() + data + std::string(kScannerTail, '\xFF');
}

void PlaceScannedBlock(std::string& image, size_t position, const std::string& data, bool last) {
    if (image.empty()) image = MfdTemplate();
    const size_t at = kMfdDataOffset + position;
    const size_t end = at + data.size() + (last ? kScannerTail : 0);
    // Bytes not written yet read as erased flash.
    if (image.size() < end) image.resize(end, '\xFF');
    image.replace(at, data.size(), data);
    if (last) image.replace(at + data.size(), kScannerTail, std::string(kScannerTail, '\xFF'));
}

std::optional<std::string> MfdData(const std::string& image) {
    if (image.size() < kMfdDataOffset ||
        !std::all_of(image.begin(), image.begin() + kMfdBlankSize, [](char byte) { return byte == '\xFF'; }))
        return std::nullopt;
    for (size_t i = 0; i < kMfdRecords; ++i)
        if (image.compare(kMfdBlankSize + i * kMfdRecordSize, kMfdRecordSize, MfdRecord(i)) != 0)
            return std::nullopt;
    return image.substr(kMfdDataOffset);
}

}  // namespace fiscal
