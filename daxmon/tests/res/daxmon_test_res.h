#pragma once
// A window with a rich edit, as the text windows hold one, for the search.
#define IDD_TESTE_TEXTO 3000
#define IDC_TESTE_RICH 3001
// Damaged pictures for the splash: a JPEG cut short, and bytes that are no picture at all.
#define IDR_TESTE_JPEG_CORTADO 3010
#define IDR_TESTE_JPEG_LIXO 3011
// A window with the fields the checks act on: two counters, two dates, the key and its exponent.
#define IDD_TESTE_CAMPOS 3020
#define IDC_TESTE_COO_INICIAL 3021
#define IDC_TESTE_COO_FINAL 3022
#define IDC_TESTE_DATA_INICIAL 3023
#define IDC_TESTE_DATA_FINAL 3024
#define IDC_TESTE_CHAVE 3025
#define IDC_TESTE_EXPOENTE 3026
