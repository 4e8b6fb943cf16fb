#pragma once
// The detail-tape download and tape-printing window.
#include "FormFixo.h"

DAXMON_FORM_FIXO(TFormDownloadMFD, FormDownloadMFD, "Daxmon2 - Download Memória Fita Detalhe");
