#pragma once
// A window with a rich edit, as the text windows hold one, for the search.
#define IDD_TESTE_TEXTO 3000
#define IDC_TESTE_RICH 3001
