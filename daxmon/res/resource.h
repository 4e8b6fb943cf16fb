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

// TFormDownloadMFD (UnitDownloadMFD): 200 to 239; its cancel button is IDCANCEL
#define IDD_DOWNLOADMFD 200
#define IDC_DOWNLOADMFD_GROUPBOX3 201
#define IDC_DOWNLOADMFD_RBTOTAL 202
#define IDC_DOWNLOADMFD_RBPORCOO 203
#define IDC_DOWNLOADMFD_PNLCOO1 204
#define IDC_DOWNLOADMFD_LABEL3 205
#define IDC_DOWNLOADMFD_EDCOOINICIAL 206
#define IDC_DOWNLOADMFD_LABEL4 207
#define IDC_DOWNLOADMFD_EDCOOFINAL 208
#define IDC_DOWNLOADMFD_LBUSUARIO 209
#define IDC_DOWNLOADMFD_EDUSUARIO 210
#define IDC_DOWNLOADMFD_RBPORDATA 211
#define IDC_DOWNLOADMFD_PNLDATA1 212
#define IDC_DOWNLOADMFD_LABEL5 213
#define IDC_DOWNLOADMFD_DATAINICIAL 214
#define IDC_DOWNLOADMFD_LABEL6 215
#define IDC_DOWNLOADMFD_DATAFINAL 216
#define IDC_DOWNLOADMFD_BTNDOWNLOAD 217

// TFormLeituraMemoriaFiscal (UnitLeituraMemoriaFiscal): 240 to 269; its cancel button is IDCANCEL
#define IDD_LEITURAMF 240
#define IDC_LEITURAMF_GROUPBOX3 241
#define IDC_LEITURAMF_RBPORCOO 242
#define IDC_LEITURAMF_PNLCOO 243
#define IDC_LEITURAMF_LABEL3 244
#define IDC_LEITURAMF_EDCOOINICIAL 245
#define IDC_LEITURAMF_LABEL4 246
#define IDC_LEITURAMF_EDCOOFINAL 247
#define IDC_LEITURAMF_RBPORDATA 248
#define IDC_LEITURAMF_PNLDATA 249
#define IDC_LEITURAMF_LABEL5 250
#define IDC_LEITURAMF_DATAINICIAL 251
#define IDC_LEITURAMF_LABEL6 252
#define IDC_LEITURAMF_DATAFINAL 253
#define IDC_LEITURAMF_BITBTN1 254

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
