// libFuzzer target: the reader of bitmap files a user picks. What it accepts
// must keep to its limits, with one grey byte a pixel, and write back to a
// bitmap that reads as the same picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<fiscal::GreyPicture> picture = fiscal::ReadBitmap(bytes);
    if (!picture) return 0;
    fuzzcheck::Check(picture->width > 0 && picture->height > 0);
    fuzzcheck::Check(static_cast<uint64_t>(picture->width) * static_cast<uint64_t>(picture->height) <=
                     fiscal::kMaxBitmapPixels);
    fuzzcheck::Check(picture->pixels.size() == static_cast<size_t>(picture->width) * picture->height);
    const std::optional<fiscal::GreyPicture> again = fiscal::ReadBitmap(fiscal::WriteBitmap(*picture));
    fuzzcheck::Check(again && again->width == picture->width && again->height == picture->height &&
                     again->pixels == picture->pixels);
    return 0;
}
