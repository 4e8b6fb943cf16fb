#pragma once
// Ids of Daxmon's form templates, their controls and their pictures.

// FormSplash (UnitSplash)
#define IDD_SPLASH 100
#define IDC_SPLASH_PANEL 101
#define IDC_SPLASH_IMAGE1 102
#define IDC_SPLASH_LABEL1 103
#define IDR_JPEG_SPLASH 104

// FormAbout (UnitAbout); its OK button is IDOK
#define IDD_ABOUT 110
#define IDC_ABOUT_PANEL 111
#define IDC_ABOUT_IMAGE1 112
#define IDC_ABOUT_LABEL5 113
#define IDC_ABOUT_VERSAOQUORFI 114
#define IDC_ABOUT_VERSAOQUORMFD 115
#define IDC_ABOUT_VERSAOQUORMFD2 116
#define IDC_ABOUT_VERSAOQUORMFD3 117
#define IDC_ABOUT_LABEL10 118
#define IDC_ABOUT_LABEL11 119
#define IDC_ABOUT_LABEL3 120
#define IDC_ABOUT_LABEL14 121
#define IDC_ABOUT_SITE 122
#define IDC_ABOUT_LABEL12 123
#define IDC_ABOUT_EMAIL 124
#define IDR_JPEG_ABOUT 125

// TFormTexto (UnitTexto)
#define IDD_TEXTO 140
#define IDC_TEXTO_RICHTEXTO 141

// TFormAnimacao (UnitAnimacao)
#define IDD_ANIMACAO 150
#define IDC_ANIMACAO_PANEL1 151
#define IDC_ANIMACAO_LABEL1 152
#define IDC_ANIMACAO_ANIMATE1 153

// The windows made at start-up whose contents come with their own commands (FormFixo.h)
#define IDD_FORM_FIXO 160

// Each window of the menu keeps its ids in its own range.

// TFormDownloadMFD (UnitDownloadMFD): 200 to 239

// TFormLeituraMemoriaFiscal (UnitLeituraMemoriaFiscal): 240 to 269

// TFormRelatorio (UnitGeraRelatorio): 270 to 319

// TFormRelatorioMF (UnitRelatorioMF): 320 to 349

// TFormDocumento (UnitDocumentos): 400 to 599

// TFormGeraXmlCfe (UnitGeraXmlCfe): 600 to 629

// TFormValidaAssinatura (UnitValidaAssinatura): 630 to 649

// TFormValidaEAD (UnitValidaEAD): 650 to 669

// TFormDecodificarBMP (UnitDecodificaBMP): 670 to 699

// TFormRegistroE (UnitRegistrosE): 700 to 749

// TFormCAT52 (UnitCAT52): 750 to 789

// TFormGerarSintegra (UnitGerarSintegra): 800 to 849

// TFormSped (UnitSped): 850 to 899

// TFormLeituraScanner (UnitLeituraScanner): 900 to 949
