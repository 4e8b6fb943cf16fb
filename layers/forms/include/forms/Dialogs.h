#pragma once
// Message dialogs and the common dialogs, all through the program's seams
// (layers/winui), so that tests answer them and read what they showed.
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
// The buttons of a message dialog, as the message box names them.
enum TMsgDlgButtons : UINT { mbOK = MB_OK, mbOKCancel = MB_OKCANCEL, mbYesNo = MB_YESNO, mbYesNoCancel = MB_YESNOCANCEL };

// A box captioned by its kind ("Aviso", "Erro", "Informação", "Confirmação")
// with the kind's icon; returns the button pressed (mrOk, mrYes ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
// A plain box with an OK button, captioned with the application's title.
void ShowMessage(const std::string& text);

class TOpenDialog {
public:
    TOpenDialog() = default;
    virtual ~TOpenDialog() = default;
    std::string DefaultExt;
    std::string Filter;  // "Texto (*.txt)|*.txt|Todos (*.*)|*.*"
    int FilterIndex = 1;  // the filter shown first; after an accepted Execute, the one chosen
    std::string FileName;
    std::string InitialDir;
    std::string Title;
    DWORD Options = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // Runs when the user accepts a name; false keeps the dialog up (it asks again).
    std::function<bool(TOpenDialog&)> OnCanClose;
    // True when the user chose a file (FileName, FilterIndex); a cancelled
    // choice leaves both as they were, whatever names the close check refused.
    bool Execute();

protected:
    bool open_ = true;
    bool preview_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() { open_ = false; }
};

// The open dialog that shows, below its list, the bitmap (BMP) picked in it.
class TOpenPictureDialog : public TOpenDialog {
public:
    TOpenPictureDialog() { preview_ = true; }
};

// The modeless find dialog: each time the user asks to find, FindText and the
// options are updated and OnFind runs. The object outlives its open dialog
// (it belongs to the main form).
class TFindDialog {
public:
    std::string FindText;
    DWORD Options = FR_DOWN;  // FR_DOWN, FR_MATCHCASE
    bool Down() const { return (Options & FR_DOWN) != 0; }
    bool MatchCase() const { return (Options & FR_MATCHCASE) != 0; }
    std::function<void(TFindDialog&)> OnFind;
    void Execute();
};

// The printer set-up: it opens on the program's printer (Printer()), and the
// printer and settings the user accepts become the program's.
class TPrinterSetupDialog {
public:
    bool Execute();
};

// The folder chooser; true with the folder in `directory` when one was chosen.
bool SelectDirectory(const std::string& caption, std::string& directory);
// The folder chooser with a "new folder" button and a field where a folder's
// name may be typed, opening on `directory`. A folder typed that does not
// exist is made (with the folders it needs) once the user confirms; true
// with the folder, which exists, in `directory`.
bool SelectDirectory(std::string& directory);
