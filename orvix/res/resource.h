#pragma once
// Resource ids of the Orvix program: every id is named once here and used by
// its name in message maps, tables and resource scripts. The framework's own
// ids (the 57344 and 57600 families) are named in <framework/FrameworkIds.h>.
//
// A new dialog adds its block below: IDD_ for the template, IDC_ for its
// controls (numbers of its own, or one of the shared ones with a comment), and
// its resource script in res/, listed in orvix/CMakeLists.txt.
#include <framework/FrameworkIds.h>

#define IDP_OLE_INIT_FAILED 100
#define IDR_MAINFRAME 128
#define IDI_BAR_SETTINGS 145
#define IDI_BAR_COMMANDS 146
#define IDI_BAR_PRINTS 154
#define IDI_BAR_READINGS 155

// The frame's commands, sent by the menu, the navigation bar, the launcher's
// buttons or called directly; 152, 255, 256 and 257 are sent by no menu, bar item or key
#define ID_ADVANCED_READING 136
#define ID_PRINT_READING_X 150
#define ID_PRINT_FISCAL_MEMORY 151
#define ID_PRINT_DETAIL_TAPE 152
#define ID_APP_EXIT_ORVIX 158
#define ID_SAVE_READING_X 159
#define ID_FISCAL_MEMORY_MIRROR 197
#define ID_STEP_BY_STEP_WIZARD 237
#define ID_SAVE_BINARY_MEMORIES 252
#define ID_CAT52_READING 255
#define ID_ATO_COTEPE_READING 256
#define ID_ASSISTANT 257
#define ID_SPLIT_COTEPE 261
#define ID_TOGGLE_EAD 262
#define ID_CONFIGURE_LOGO 300
#define ID_PRINTER_STATUS 303
#define ID_TOGGLE_LOG 304
#define ID_SEND_COMMANDS 305
#define ID_TOGGLE_ADVANCED_MODE 306

// The navigation bar, a child of the frame
#define IDC_NAVIGATION_BAR 128

// Control ids that several dialogs share on purpose, each for a control of its own
#define IDC_SHARED_PROGRESS 1017    // the wait box's bar, the text viewer's loading bar, the CAT 52 reading's bar
#define IDC_SHARED_EDIT 1020        // the SPED dialog's CFOP, the printer state's text, the prints' range start,
                                    // the console's first parameter
#define IDC_SHARED_BUTTON 1121      // the wait box's "Cancelar", the viewers' "Abrir outra Leitura" and "&Localizar",
                                    // the Leitura X mirror's "&Sair", the console's "Enviar", the logo's
                                    // "Desabilitar"
#define IDC_SHARED_TITLE 2000       // the title line of the wizard and of the CAT 52 reading
#define IDC_SHARED_RUN_STATUS 2094  // the advanced reading's progress bar, the wizard's dump text

// Wait box
#define IDD_PROGRESS 4
#define IDC_PROGRESS_BAR IDC_SHARED_PROGRESS
#define IDC_PROGRESS_CANCEL IDC_SHARED_BUTTON

// Fiscal parameter dialogs
#define IDD_SPED_DATA 111
#define IDD_SINTEGRA_DATA 199
#define IDD_PAFECF_DATA 261
#define IDC_PARAM_SALVAR 1182
#define IDC_PARAM_LIMPAR 1183
#define IDC_PARAM_CONTINUAR 1184
#define IDC_SPED_CFOP IDC_SHARED_EDIT
#define IDC_SPED_COFINS 1021
#define IDC_SPED_PIS 1022
#define IDC_SPED_CODIGO_OBS 1023
#define IDC_SPED_UF 1024
#define IDC_SINTEGRA_RAZAO_SOCIAL 1171
#define IDC_SINTEGRA_LOGRADOURO 1172
#define IDC_SINTEGRA_NUMERO 1173
#define IDC_SINTEGRA_COMPLEMENTO 1174
#define IDC_SINTEGRA_BAIRRO 1175
#define IDC_SINTEGRA_MUNICIPIO 1176
#define IDC_SINTEGRA_CEP 1177
#define IDC_SINTEGRA_UF 1178
#define IDC_SINTEGRA_FAX 1179
#define IDC_SINTEGRA_TELEFONE 1180
#define IDC_SINTEGRA_CONTATO 1181
#define IDC_PAF_RAZAO_SOCIAL 2113
#define IDC_PAF_NOME_COMERCIAL 2114
#define IDC_PAF_CNPJ 2115
#define IDC_PAF_IE 2117
#define IDC_PAF_IM 2118
#define IDC_PAF_VERSAO_PAF 2121
#define IDC_PAF_VERSAO_ER 2122
#define IDC_PAF_MD5 2123

// Report viewers
#define IDD_COTEPE_VIEW 195
#define IDD_MIRROR_VIEW 196
#define IDC_REPORT_PROGRESS IDC_SHARED_PROGRESS
#define IDC_REPORT_ABRIR IDC_SHARED_BUTTON
#define IDC_REPORT_TEXT 1141
#define IDC_MIRROR_SEARCH 1030
#define IDC_MIRROR_COO 1095
#define IDC_MIRROR_LOCALIZAR IDC_SHARED_BUTTON
#define IDC_MIRROR_PAGE 1142
#define IDC_MIRROR_LABEL 1150
#define IDC_MIRROR_DATA 1151
#define IDC_MIRROR_FORMAT 1152
#define IDC_MIRROR_ABRIR 1158
#define IDC_MIRROR_SCROLL 1162

// Advanced reading
#define IDD_READING_TDM 191
#define IDC_READING_CANCELAR 4
#define IDC_READING_START_DATE 1084
#define IDC_READING_END_DATE 1085
#define IDC_READING_BY_DATE 1125
#define IDC_READING_BY_CRZ 1126
#define IDC_READING_BY_COO 1127
#define IDC_READING_DATE_HINT 1153
#define IDC_READING_FROM_FILES 1167
#define IDC_READING_MIRROR 1169
#define IDC_READING_COTEPE 1136
#define IDC_READING_SINTEGRA 1168
#define IDC_READING_SPED 1029
#define IDC_READING_DOCUMENTS 1161
#define IDC_READING_SINTEGRA_TYPES 1170
#define IDC_READING_MEMORIES 1146
#define IDC_READING_SPED_PROFILE 1148
#define IDC_READING_START 1132
#define IDC_READING_VIEW_MIRROR 1143
#define IDC_READING_VIEW_COTEPE 1144
#define IDC_READING_VIEW_SINTEGRA 1145
#define IDC_READING_VIEW_DOCPAF 1147
#define IDC_READING_VIEW_SPED 1149
#define IDC_READING_PROGRESS IDC_SHARED_RUN_STATUS
#define IDC_READING_WAIT_TEXT 2095

// Step-by-step wizard (2097 to 2105 are also numbers of the launcher's, the dumps' and the CAT 52 reading's own
// controls)
#define IDD_WIZARD 202
#define IDB_WIZARD_RECEIPT_PRINTER 401
#define IDB_WIZARD_BINARY_DIGITS 402
#define IDB_WIZARD_PRINTER 403
#define IDB_WIZARD_ARROW 404
#define IDB_WIZARD_LAPTOP 405
#define IDB_WIZARD_GEARS 406
#define IDI_WIZARD_CHECK 407
#define IDC_WIZARD_TITLE IDC_SHARED_TITLE
#define IDC_WIZARD_NEXT 2001
#define IDC_WIZARD_BACK 2002
#define IDC_WIZARD_EXIT 2023
// The pages' group boxes
#define IDC_WIZARD_PAGE_SOURCE 2018
#define IDC_WIZARD_PAGE_PORT 2026
#define IDC_WIZARD_PAGE_OUTPUTS 2036
#define IDC_WIZARD_PAGE_SPED_PROFILE 2042
#define IDC_WIZARD_PAGE_SPARE 2045
#define IDC_WIZARD_PAGE_SOURCE_FILES 2050
#define IDC_WIZARD_PAGE_FILTER 2054
#define IDC_WIZARD_PAGE_RANGE 2059
#define IDC_WIZARD_PAGE_RUNNING 2061
#define IDC_WIZARD_PAGE_RESULTS 2072
#define IDC_WIZARD_PAGE_NAMES 2077
// Source page
#define IDC_WIZARD_FROM_PRINTER 2037
#define IDC_WIZARD_FROM_FILES 2038
#define IDC_WIZARD_RECEIPT_PICTURE 2040
#define IDC_WIZARD_BINARY_PICTURE 2041
// Port page
#define IDC_WIZARD_AUTO_DETECT 2010
#define IDC_WIZARD_TEST_PORT 2013
#define IDC_WIZARD_PORT_STATUS 2016
#define IDC_WIZARD_PORT_LABEL 2019
#define IDC_WIZARD_SPEED_LABEL 2020
#define IDC_WIZARD_PORT 2021
#define IDC_WIZARD_SPEED 2022
#define IDC_WIZARD_PORT_PICTURE 2039
// Outputs page: a button and a check mark per output
#define IDC_WIZARD_SINTEGRA 2032
#define IDC_WIZARD_MIRRORS 2033
#define IDC_WIZARD_MFD_RJ 2034
#define IDC_WIZARD_CAT52 2035
#define IDC_WIZARD_SPED 2053
#define IDC_WIZARD_SINTEGRA_MARK 2073
#define IDC_WIZARD_MIRRORS_MARK 2074
#define IDC_WIZARD_MFD_RJ_MARK 2075
#define IDC_WIZARD_CAT52_MARK 2093
#define IDC_WIZARD_SPED_MARK 2100
#define IDC_WIZARD_OUTPUTS_HINT 2196
// SPED profile page
#define IDC_WIZARD_SPED_A 2062
#define IDC_WIZARD_SPED_B 2063
#define IDC_WIZARD_SPED_C 2200
#define IDC_WIZARD_SPED_A_TEXT 2197
#define IDC_WIZARD_SPED_B_TEXT 2198
#define IDC_WIZARD_SPED_C_TEXT 2201
// Source files page
#define IDC_WIZARD_MFD_FILE 2055
#define IDC_WIZARD_BROWSE_MFD 2056
#define IDC_WIZARD_MF_FILE 2057
#define IDC_WIZARD_BROWSE_MF 2058
#define IDC_WIZARD_MF_LABEL 2065
#define IDC_WIZARD_MFD_LABEL 2066
#define IDC_WIZARD_DUMP_TEXT IDC_SHARED_RUN_STATUS
#define IDC_WIZARD_DUMP_PROGRESS 1165
// Range page
#define IDC_WIZARD_START_LABEL 2067
#define IDC_WIZARD_END_LABEL 2068
#define IDC_WIZARD_START_DATE 2138
#define IDC_WIZARD_END_DATE 2139
// Running page
#define IDC_WIZARD_PROGRESS 2060
#define IDC_WIZARD_RUNNING_TEXT 2070
#define IDC_WIZARD_CANCEL_READING 2088
#define IDC_WIZARD_PERCENT 2126
#define IDC_WIZARD_RUN_PRINTER_PICTURE 2096
#define IDC_WIZARD_RUN_LAPTOP_PICTURE 2130
#define IDC_WIZARD_RUN_ARROW_PICTURE 2131
#define IDC_WIZARD_RUN_GEARS_PICTURE 2140
// Results page
#define IDC_WIZARD_OPEN_MIRROR 2089
#define IDC_WIZARD_OPEN_SINTEGRA 2090
#define IDC_WIZARD_NEW_READING 2091
#define IDC_WIZARD_OPEN_MFD_RJ 2092
#define IDC_WIZARD_OPEN_SPED 2101
#define IDC_WIZARD_OPEN_CAT52 2103
// Output names page: a label, a name and a "Salvar como..." per output
#define IDC_WIZARD_CAT52_NAME 2078
#define IDC_WIZARD_CAT52_SAVE_AS 2079
#define IDC_WIZARD_CAT52_LABEL 2080
#define IDC_WIZARD_MIRROR_NAME 2081
#define IDC_WIZARD_MIRROR_LABEL 2082
#define IDC_WIZARD_MIRROR_SAVE_AS 2083
#define IDC_WIZARD_SINTEGRA_NAME 2084
#define IDC_WIZARD_SINTEGRA_SAVE_AS 2085
#define IDC_WIZARD_SINTEGRA_LABEL 2086
#define IDC_WIZARD_MFD_RJ_NAME 2097
#define IDC_WIZARD_MFD_RJ_SAVE_AS 2098
#define IDC_WIZARD_MFD_RJ_LABEL 2099
#define IDC_WIZARD_SPED_NAME 2102
#define IDC_WIZARD_SPED_SAVE_AS 2104
#define IDC_WIZARD_SPED_LABEL 2105

// About box (its number is also the OLE start-up string's: another kind of resource)
#define IDD_ABOUT 100
#define IDB_ABOUT 265
#define IDC_ABOUT_PICTURE 1025
#define IDC_ABOUT_DLL_VERSION 1163

// Launcher (2101 to 2106 are also numbers of the wizard's, the dumps' and the CAT 52 reading's own controls)
#define IDD_LAUNCHER 253
#define IDC_LAUNCHER_TITLE 2101
#define IDC_LAUNCHER_ADVANCED 2102
#define IDC_LAUNCHER_WIZARD 2103
#define IDC_LAUNCHER_CAT52 2104
#define IDC_LAUNCHER_ATO_COTEPE 2105
#define IDC_LAUNCHER_DUMPS 2106

// Binary memory dumps (2097 to 2102 are also numbers of the wizard's and the launcher's own controls)
#define IDD_SAVE_FM 251
#define IDC_SAVEFM_PROGRESS 2097
#define IDC_SAVEFM_SAVE_MF 2098
#define IDC_SAVEFM_SAIR 2099
#define IDC_SAVEFM_WAIT_TEXT 2100
#define IDC_SAVEFM_PORT_TEXT 2101
#define IDC_SAVEFM_SAVE_MFD 2102
#define IDC_SAVEFM_PERCENT 2132

// Ato COTEPE / CAT 52 reading (2103, 2104 and 2106 are also numbers of the launcher's and the wizard's own controls)
#define IDD_CAT52 254
#define IDC_CAT52_PROGRESS IDC_SHARED_PROGRESS
#define IDC_CAT52_TITLE IDC_SHARED_TITLE
#define IDC_CAT52_SAIR 2103
#define IDC_CAT52_START 2104
#define IDC_CAT52_START_DATE 2106
#define IDC_CAT52_END_DATE 2107
#define IDC_CAT52_START_LABEL 2108
#define IDC_CAT52_END_LABEL 2109
#define IDC_CAT52_CONNECTION 2111
#define IDC_CAT52_OPEN_REPORT 2112
#define IDC_CAT52_STATUS 2125

// Printer state
#define IDD_PRINTER_INFO 110
#define IDC_PRINTER_INFO_TEXT IDC_SHARED_EDIT
#define IDC_PRINTER_INFO_PRINT_Z 2133
#define IDC_PRINTER_INFO_CANCEL_DOCUMENT 2134
#define IDC_PRINTER_INFO_ATUALIZAR IDOK  // the default button; "Sair" is the dialog's cancel

// Fiscal-memory and detail-tape prints: the range edits both take
#define IDC_PRINT_START IDC_SHARED_EDIT
#define IDC_PRINT_END 1065
// Fiscal-memory print and mirror
#define IDD_FISCAL_MEMORY_PRINT 161
#define IDC_FM_DATA 1090
#define IDC_FM_CRZ 1091
#define IDC_FM_SIMPLIFICADO 1110
#define IDC_FM_HINT 1157
#define IDC_FM_VISUALIZAR 1185
// Detail-tape print
#define IDD_EJ_READING 162
#define IDC_EJ_DATA 1088
#define IDC_EJ_COO 1089
// Leitura X mirror
#define IDD_SAVE_REPORT_X 165
#define IDC_LX_SAIR IDC_SHARED_BUTTON
#define IDC_LX_INICIAR 1122
#define IDC_LX_VISUALIZAR 1123

// Command console (several of its numbers are also other dialogs' own controls)
#define IDD_SCRIPT 274
#define IDC_SCRIPT_TREE 1005
#define IDC_SCRIPT_ENVIAR IDC_SHARED_BUTTON
#define IDC_SCRIPT_USAR_DEFAULT 2170
#define IDC_SCRIPT_EXTENSION_LABEL 2142
#define IDC_SCRIPT_EXTENSION 1146
#define IDC_SCRIPT_EXECUCAO 2174
#define IDC_SCRIPT_PARAMETROS 1155
#define IDC_SCRIPT_COMUNICACAO 2175
#define IDC_SCRIPT_IMPRESSORA 2176
#define IDC_SCRIPT_FISCAL 2177
// The sixteen parameter fields: a label, an edit box and a combo box each
#define IDC_SCRIPT_LABEL_01 2144
#define IDC_SCRIPT_LABEL_02 2145
#define IDC_SCRIPT_LABEL_03 2155
#define IDC_SCRIPT_LABEL_04 2156
#define IDC_SCRIPT_LABEL_05 2157
#define IDC_SCRIPT_LABEL_06 2158
#define IDC_SCRIPT_LABEL_07 2159
#define IDC_SCRIPT_LABEL_08 2160
#define IDC_SCRIPT_LABEL_09 2161
#define IDC_SCRIPT_LABEL_10 2162
#define IDC_SCRIPT_LABEL_11 2163
#define IDC_SCRIPT_LABEL_12 2164
#define IDC_SCRIPT_LABEL_13 2165
#define IDC_SCRIPT_LABEL_14 2166
#define IDC_SCRIPT_LABEL_15 2167
#define IDC_SCRIPT_LABEL_16 2168
#define IDC_SCRIPT_EDIT_01 IDC_SHARED_EDIT
#define IDC_SCRIPT_EDIT_02 1065
#define IDC_SCRIPT_EDIT_03 1021
#define IDC_SCRIPT_EDIT_04 1023
#define IDC_SCRIPT_EDIT_05 1025
#define IDC_SCRIPT_EDIT_06 1026
#define IDC_SCRIPT_EDIT_07 1027
#define IDC_SCRIPT_EDIT_08 1028
#define IDC_SCRIPT_EDIT_09 1029
#define IDC_SCRIPT_EDIT_10 1030
#define IDC_SCRIPT_EDIT_11 2146
#define IDC_SCRIPT_EDIT_12 2152
#define IDC_SCRIPT_EDIT_13 2153
#define IDC_SCRIPT_EDIT_14 2149
#define IDC_SCRIPT_EDIT_15 2150
#define IDC_SCRIPT_EDIT_16 2169
#define IDC_SCRIPT_COMBO_01 2178
#define IDC_SCRIPT_COMBO_02 2179
#define IDC_SCRIPT_COMBO_03 2180
#define IDC_SCRIPT_COMBO_04 2181
#define IDC_SCRIPT_COMBO_05 2182
#define IDC_SCRIPT_COMBO_06 2183
#define IDC_SCRIPT_COMBO_07 2184
#define IDC_SCRIPT_COMBO_08 2185
#define IDC_SCRIPT_COMBO_09 2186
#define IDC_SCRIPT_COMBO_10 2187
#define IDC_SCRIPT_COMBO_11 2188
#define IDC_SCRIPT_COMBO_12 2189
#define IDC_SCRIPT_COMBO_13 2190
#define IDC_SCRIPT_COMBO_14 2191
#define IDC_SCRIPT_COMBO_15 2192
#define IDC_SCRIPT_COMBO_16 2193

// Ato COTEPE splitter
#define IDD_COTEPE_BREAKER 260
#define IDC_COTEPE_BREAKER_START IDOK  // the default button; "Sair" is the dialog's cancel
#define IDC_COTEPE_BREAKER_CAT52 2124

// Logo configuration
#define IDD_LOGO 109
#define IDB_LOGO_FRAME 264
#define IDC_LOGO_GRAVAR IDOK  // a plain button; "Procurar Logo" is the default one, "Sair" the cancel
#define IDC_LOGO_DESABILITAR IDC_SHARED_BUTTON
#define IDC_LOGO_PROCURAR 1164
#define IDC_LOGO_PREVIEW 2129
