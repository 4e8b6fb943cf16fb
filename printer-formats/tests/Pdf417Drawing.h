#pragma once
// The PDF417 barcode of a scanner packet as a printer prints it and a user
// scans it into a bitmap file, drawn with zint, for the tests of the readers
// of such bitmaps.
#include <string>

namespace pdf417test {

// How a barcode is printed and scanned: turned by a multiple of 90 degrees,
// its narrowest bar `escala` times two pixels wide.
struct Impressao {
    int rotacao = 0;
    float escala = 1.0f;
};

// A bitmap file (Bitmap.h's writing) of the PDF417 barcode holding `bytes`;
// empty when zint refuses them.
std::string BitmapDoCodigo(const std::string& bytes, Impressao impressao = {});

}  // namespace pdf417test
