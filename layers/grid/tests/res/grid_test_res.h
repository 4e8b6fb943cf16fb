#pragma once
// The grid layer's test form and its controls.
#define IDD_GRID_TEST 2500
#define IDC_G_GRID 2501
#define IDC_G_DBGRID 2502
#define IDC_G_TEXT 2503
#define IDC_G_MEMO 2504
#define IDC_G_SPLIT 2505
