#pragma once
// The file-signature check window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormValidaAssinatura, FormValidaAssinatura, "Validação de Assinatura Digital de Arquivo");
