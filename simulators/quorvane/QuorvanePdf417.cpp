#include "QuorvanePdf417.h"

#include <zxing/BinaryBitmap.h>
#include <zxing/DecodeHints.h>
#include <zxing/common/GreyscaleLuminanceSource.h>
#include <zxing/common/HybridBinarizer.h>
#include <zxing/pdf417/PDF417Reader.h>

#include <exception>

namespace quorsim {

namespace {

std::optional<std::string> ReadSource(const QSharedPointer<zxing::LuminanceSource>& source) {
    try {
        QSharedPointer<zxing::Binarizer> binarizer(new zxing::HybridBinarizer(source));
        QSharedPointer<zxing::BinaryBitmap> bitmap(new zxing::BinaryBitmap(binarizer));
        zxing::DecodeHints hints;
        hints.setTryHarder(true);
        zxing::pdf417::PDF417Reader reader;
        const QSharedPointer<zxing::Result> result = reader.decode(bitmap, hints);
        if (result.isNull() || result->getText().isNull()) return std::nullopt;
        return result->getText()->getText();
    } catch (const std::exception&) {
        // The reader says "not found" or "cannot correct" by throwing.
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ReadPdf417(const fiscal::GreyPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    QSharedPointer<std::vector<zxing::byte>> grey(
        new std::vector<zxing::byte>(picture.pixels.begin(), picture.pixels.end()));
    QSharedPointer<zxing::LuminanceSource> upright(new zxing::GreyscaleLuminanceSource(
        grey, picture.width, picture.height, 0, 0, picture.width, picture.height));
    // Upside down reads as it is; a quarter turn needs the picture turned back.
    if (std::optional<std::string> bytes = ReadSource(upright)) return bytes;
    return ReadSource(upright->rotateCounterClockwise());
}

}  // namespace quorsim
