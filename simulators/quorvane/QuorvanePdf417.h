// The PDF417 barcodes of the printed detail tape: drawn as the printer prints
// them (zint) and read from a bitmap as the QuorMFD DLLs read them (the ZXing
// port's PDF417 reader), both cross-built by tools/setup.sh. A picture turned
// a quarter is read too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ScannerPackets.h"

namespace quorsim {

// The bytes of the one PDF417 symbol in the picture; nullopt when none reads.
std::optional<std::string> ReadPdf417(const fiscal::GreyPicture& picture);

// How a barcode comes out of the printer and the scanner: turned by a
// multiple of 90 degrees, its narrowest bar `scale` times two pixels wide,
// in a quiet zone of 6 modules.
struct Pdf417Print {
    int rotation = 0;
    float scale = 1.0f;
};
// The picture of a PDF417 barcode holding `bytes`; nullopt when they do not fit one.
std::optional<fiscal::GreyPicture> DrawPdf417(const std::string& bytes, Pdf417Print print = {});

// What the printed tape of an MFD image carries: one packet a barcode, in the
// tape's order (none when the bytes are no MFD image).
std::vector<fiscal::ScannerPacket> TapePackets(const std::string& mfdImage);

}  // namespace quorsim
