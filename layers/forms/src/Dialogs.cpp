#include "forms/Dialogs.h"

#include <winui/CommonDialogSeam.h>
#include <winui/FileDialogSeam.h>

#include "forms/Application.h"

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    struct Kind {
        const char* caption;
        UINT icon;
    };
    static const Kind kinds[] = {{"Aviso", MB_ICONWARNING},
                                 {"Erro", MB_ICONERROR},
                                 {"Informação", MB_ICONINFORMATION},
                                 {"Confirmação", MB_ICONQUESTION}};
    const Kind& kind = kinds[type];
    return Application->MessageBox(text, kind.caption, buttons | kind.icon);
}

void ShowMessage(const std::string& text) { Application->MessageBox(text, Application->Title, MB_OK); }

bool TOpenDialog::Execute() {
    winui::FileDialogRequest request;
    request.open = open_;
    request.owner = Application->ActiveOwner();
    request.flags = Options;
    // The chooser wants the extension alone ("mfd"); programs write it as their filters do ("*.mfd").
    request.defaultExt = DefaultExt.rfind("*.", 0) == 0 ? DefaultExt.substr(2) : DefaultExt;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.title = Title;
    request.initialDir = InitialDir;
    for (;;) {
        request.initialName = FileName;
        const winui::FileDialogResult result = winui::ShowFileDialog(request);
        if (!result.accepted) return false;
        FileName = result.path;
        FilterIndex = result.filterIndex;
        if (!OnCanClose || OnCanClose(*this)) return true;
        request.filterIndex = FilterIndex;
    }
}

void TFindDialog::Execute() {
    winui::CommonDialogRequest request;
    request.kind = winui::CommonDialogKind::Find;
    request.owner = Application->ActiveOwner();
    request.text = FindText;
    request.flags = Options;
    winui::ShowCommonDialog(request, [this](const winui::CommonDialogAnswer& answer) {
        FindText = answer.text;
        Options = answer.flags;
        if (OnFind) Application->Guard([this] { OnFind(*this); });
    });
}

bool TPrinterSetupDialog::Execute() {
    winui::CommonDialogRequest request;
    request.kind = winui::CommonDialogKind::PrinterSetup;
    request.owner = Application->ActiveOwner();
    bool accepted = false;
    winui::ShowCommonDialog(request, [&](const winui::CommonDialogAnswer& answer) { accepted = answer.accepted; });
    return accepted;
}

bool SelectDirectory(const std::string& caption, std::string& directory) {
    winui::CommonDialogRequest request;
    request.kind = winui::CommonDialogKind::Folder;
    request.owner = Application->ActiveOwner();
    request.title = caption;
    bool accepted = false;
    winui::ShowCommonDialog(request, [&](const winui::CommonDialogAnswer& answer) {
        accepted = answer.accepted;
        if (accepted) directory = answer.text;
    });
    return accepted;
}
