#include "Pdf417Drawing.h"

#include <zint.h>

#include <memory>

#include "Bitmap.h"

namespace pdf417test {

std::string BitmapDoCodigo(const std::string& bytes, Impressao impressao) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    simbolo->symbology = BARCODE_PDF417;
    simbolo->input_mode = DATA_MODE;
    // zint's own proportions for the data, in a quiet zone of 6 modules.
    simbolo->whitespace_width = 6;
    simbolo->whitespace_height = 6;
    simbolo->scale = impressao.escala;
    const auto* dados = reinterpret_cast<const unsigned char*>(bytes.data());
    if (ZBarcode_Encode(simbolo.get(), dados, static_cast<int>(bytes.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer(simbolo.get(), impressao.rotacao) >= ZINT_ERROR)
        return std::string();
    fiscal::GreyPicture figura{simbolo->bitmap_width, simbolo->bitmap_height, {}};
    // Red, green, blue a pixel, in black and white.
    for (int i = 0; i < figura.width * figura.height; ++i) figura.pixels.push_back(simbolo->bitmap[i * 3]);
    return fiscal::WriteBitmap(figura);
}

}  // namespace pdf417test
