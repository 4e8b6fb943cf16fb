#pragma once
// The serial fiscal-memory reading window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormLeituraMemoriaFiscal, FormLeituraMemoriaFiscal, "Daxmon2 - Leitura da Memória Fiscal");
