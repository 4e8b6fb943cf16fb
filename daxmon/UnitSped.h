#pragma once
// The SPED Fiscal generation window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormSped, FormSped, "Daxmon2 - Relatório SPED Fiscal MFD (C4xx)");
