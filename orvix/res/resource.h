#pragma once
// Resource ids of the Orvix program.
#define IDR_MAINFRAME 128
#define AFX_IDS_APP_TITLE 57344
#define ID_APP_EXIT_ORVIX 158
#define ID_TOGGLE_ADVANCED_MODE 306
#define ID_APP_ABOUT 57664
