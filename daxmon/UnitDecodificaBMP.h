#pragma once
// The PDF417 bitmap decoding window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormDecodificarBMP, FormDecodificarBMP, "Daxmon2 - Decodificar BMP");
