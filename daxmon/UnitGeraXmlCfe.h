#pragma once
// The CF-e XML generation window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormGeraXmlCfe, FormGeraXmlCfe, "Geração de Cupons Fiscais Eletrtônicos em XML");
