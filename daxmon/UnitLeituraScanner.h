#pragma once
// The PDF417 scanner reading window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormLeituraScanner, FormLeituraScanner, "Daxmon2 - Leitura Scanner");
