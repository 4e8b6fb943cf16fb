#pragma once
// The Registros Tipo E generation window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormRegistroE, FormRegistroE, "Daxmon2 - Registros Tipo E");
