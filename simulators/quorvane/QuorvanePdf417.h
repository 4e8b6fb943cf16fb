// The PDF417 barcode of a bitmap, as the QuorMFD DLLs read the printed detail
// tape: the symbol's bytes, read by the ZXing port's PDF417 reader (tools/setup.sh).
// A picture turned a quarter is read too.
#pragma once

#include <optional>
#include <string>

#include "Bitmap.h"

namespace quorsim {

// The bytes of the one PDF417 symbol in the picture; nullopt when none reads.
std::optional<std::string> ReadPdf417(const fiscal::GreyPicture& picture);

}  // namespace quorsim
