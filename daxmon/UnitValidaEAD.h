#pragma once
// The EAD record check window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormValidaEAD, FormValidaEAD, "Validação de Registro EAD");
