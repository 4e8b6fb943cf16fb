#pragma once
// A window with a rich edit, as the text windows hold one, for the search.
#define IDD_TESTE_TEXTO 3000
#define IDC_TESTE_RICH 3001
// Damaged pictures for the splash: a JPEG cut short, and bytes that are no picture at all.
#define IDR_TESTE_JPEG_CORTADO 3010
#define IDR_TESTE_JPEG_LIXO 3011
