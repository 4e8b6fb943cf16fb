#pragma once
// The SINTEGRA generation window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormGerarSintegra, FormGerarSintegra, "Daxmon2 - Sintegra");
