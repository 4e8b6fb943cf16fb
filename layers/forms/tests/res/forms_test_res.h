/*
 * Gives each test dialog template an id from 2000 and each control an id from 2100, grouped by
 * tens.
 */
#pragma once
// Templates and controls of the form library's test forms.
#define IDD_TEST_FORM 2000
#define IDD_TEST_PAGE_INFO 2001
#define IDD_TEST_PAGE_DOCS 2002
#define IDD_TEST_TEXT 2003
#define IDD_TEST_PICTURE 2004
#define IDD_TEST_PIECES 2005

#define IDC_T_LABEL 2100
#define IDC_T_CODE 2101
#define IDC_T_NAME 2102
#define IDC_T_GROUP 2103
#define IDC_T_TOTAL 2104
#define IDC_T_BYDATE 2105
#define IDC_T_BYCOO 2106
#define IDC_T_SIGN 2107
#define IDC_T_KIND 2108
#define IDC_T_FILES 2109
#define IDC_T_DATE 2110
#define IDC_T_PAGES 2111
#define IDC_T_FAIL 2112
#define IDC_T_PANEL 2113
// Control ids jump here and again at 2130, 2140 and 2150; a new id can take a free number in a
// gap, such as 2114, but must not repeat another define in this header.
#define IDC_T_SERIAL 2120
#define IDC_T_FILTER 2121
#define IDC_T_RICH 2130
#define IDC_T_PICTURE 2140
#define IDC_T_LINK 2141
#define IDC_T_YEAR 2150
#define IDC_T_VERSION 2151
#define IDC_T_AFTER_VERSION 2152
#define IDC_T_COO 2153
#define IDC_T_CANVAS 2154
#define IDC_T_PIECE_PAGES 2155
#define IDC_T_PIECE_DATE 2156
