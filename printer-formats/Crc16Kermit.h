// CRC-16/KERMIT, the check of the scanner packets and of the MFD image's
// records (ScannerPackets.h, MfdImage.h). Pure logic.
#pragma once

#include <cstdint>
#include <string>

namespace fiscal {

// CRC-16/KERMIT (polynomial 0x1021 reflected, initial 0): "123456789" gives 0x2189.
uint16_t Crc16Kermit(const std::string& data);

}  // namespace fiscal
