#include "forms/Dialogs.h"

#include <shlobj.h>
#include <winui/CommonDialogSeam.h>
#include <winui/FileDialogSeam.h>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Printers.h"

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
    request.preview = preview_;
    request.initialName = FileName;
    // A name the close check refuses is shown again, but the dialog keeps
    // what it had until a name is accepted: a choice cancelled after a refusal
    // changes nothing.
    const std::string keptName = FileName;
    const int keptIndex = FilterIndex;
    for (;;) {
        const winui::FileDialogResult result = winui::ShowFileDialog(request);
        if (!result.accepted) return false;
        FileName = result.path;
        FilterIndex = result.filterIndex;
        if (!OnCanClose || OnCanClose(*this)) return true;
        request.initialName = FileName;
        request.filterIndex = FilterIndex;
        FileName = keptName;
        FilterIndex = keptIndex;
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
    request.devNames = Printer().DevNames();
    request.devMode = Printer().DevMode();
    bool accepted = false;
    winui::ShowCommonDialog(request, [&](const winui::CommonDialogAnswer& answer) {
        accepted = answer.accepted;
        if (accepted) Printer().SetDevice(answer.devNames, answer.devMode);
    });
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

bool SelectDirectory(std::string& directory) {
    winui::CommonDialogRequest request;
    request.kind = winui::CommonDialogKind::Folder;
    request.owner = Application->ActiveOwner();
    request.text = directory;
    request.newFolder = true;
    std::string chosen;
    winui::ShowCommonDialog(request, [&](const winui::CommonDialogAnswer& answer) {
        if (answer.accepted) chosen = answer.text;
    });
    if (chosen.empty()) return false;
    const DWORD attributes = ::GetFileAttributesA(chosen.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (MessageDlg("A pasta \"" + chosen + "\" não existe. Deseja criá-la?", mtConfirmation, mbYesNo) != mrYes)
            return false;
        if (::SHCreateDirectoryExA(nullptr, chosen.c_str(), nullptr) != ERROR_SUCCESS) {
            MessageDlg("Não foi possível criar a pasta \"" + chosen + "\".", mtError, mbOK);
            return false;
        }
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MessageDlg("\"" + chosen + "\" não é uma pasta.", mtError, mbOK);
        return false;
    }
    directory = chosen;
    return true;
}
