#include "QuorvanePdf417.h"

#include <zint.h>
#include <zxing/BinaryBitmap.h>
#include <zxing/DecodeHints.h>
#include <zxing/common/GreyscaleLuminanceSource.h>
#include <zxing/common/HybridBinarizer.h>
#include <zxing/pdf417/PDF417Reader.h>

#include <exception>
#include <memory>

namespace quorsim {

namespace {

constexpr int kQuietModules = 6;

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

std::optional<fiscal::GreyPicture> DrawPdf417(const std::string& bytes, Pdf417Print print) {
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->whitespace_width = kQuietModules;
    symbol->whitespace_height = kQuietModules;
    symbol->scale = print.scale;
    // zint's own proportions for the data.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer(symbol.get(), print.rotation) >= ZINT_ERROR)
        return std::nullopt;
    fiscal::GreyPicture picture{symbol->bitmap_width, symbol->bitmap_height, {}};
    // Red, green and blue a pixel, in black and white.
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(static_cast<uint8_t>(symbol->bitmap[i * 3]));
    return picture;
}

std::vector<fiscal::ScannerPacket> TapePackets(const std::string& mfdImage) {
    const std::optional<std::string> data = fiscal::MfdData(mfdImage);
    if (!data || data->size() <= fiscal::kScannerTail) return {};
    // The 0xFF after the data is the template's, not the tape's.
    return fiscal::PacketsOf(data->substr(0, data->size() - fiscal::kScannerTail));
}

}  // namespace quorsim
