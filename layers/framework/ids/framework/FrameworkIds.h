#pragma once
// The framework's own resource and command ids, each named once. Plain
// defines, so that resource scripts can use them as well as message maps.

// Strings
#define AFX_IDS_APP_TITLE 57344  // the application's name, when it gives none
#define AFX_IDS_UNTITLED 57345   // a new document's title

// Standard commands, with handlers of the application object
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_PRINT_SETUP 57606
#define ID_APP_ABOUT 57664
#define ID_HELP 57670

// Standard commands of the usual accelerator table; the framework handles none of them
#define ID_FILE_SAVE 57603
#define ID_FILE_PRINT 57607
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
