#pragma once
// The detail-tape report window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormRelatorio, FormRelatorio, "Daxmon2 - Relatórios da Memória Fita Detalhe");
