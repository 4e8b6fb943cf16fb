#pragma once
// The CAT 52 generation window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormCAT52, FormCAT52, "Daxmon2 - CAT-52");
