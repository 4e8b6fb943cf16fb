// libFuzzer target: the logo's bitmap reading and conversion, fed a file a
// user picks. Whatever the headers say, nothing is read or written outside
// the file and the buffers, and what is sent is whole columns of hexadecimal
// digits with a size class the printer knows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "LogoBitmap.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file as a whole, and only its start, as a large file is read.
    for (size_t read : {size, size < 64 ? size : size_t{64}}) {
        const auto info = ReadLogoBitmapInfo(data, read, size);
        if (!info) continue;
        Check(info->width > 0 && info->height > 0);
        LogoBits bits;
        if (!LayLogoRows(*info, data, read, bits)) continue;
        LogoBlocks blocks;
        Check(ConvertLogoBits(bits, info->width, info->height, LogoStride(info->width), blocks));
        const size_t bands = static_cast<size_t>((info->height + kLogoBandRows - 1) / kLogoBandRows);
        for (size_t b = 0; b < kLogoBlockCount; ++b) {
            const size_t length = ::strnlen(blocks[b], kLogoBlockChars + 1);
            const size_t expected = b < bands ? static_cast<size_t>(info->width + 1) * 6 : kLogoBlockChars;
            Check(length == expected);
            // The column just past the image is blank.
            Check(b >= bands || std::string(blocks[b] + length - 6) == "000000");
        }
        const auto texts = LogoBlocksToSend(blocks);
        for (const std::string& text : texts)
            Check(!text.empty() && text.size() % 6 == 0 && text.find_first_not_of("0123456789abcdef") == std::string::npos);
        for (bool wide : {true, false}) {
            const int sizeClass = LogoSizeClass(wide, texts.back().size());
            Check(sizeClass >= 1 && sizeClass <= (wide ? 3 : 2));
        }
    }
    return 0;
}
