#pragma once
// The fiscal-memory report window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormRelatorioMF, FormRelatorioMF, "Daxmon2 - Relatório da Memória Fiscal");
