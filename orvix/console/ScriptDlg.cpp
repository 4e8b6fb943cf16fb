/*
 * Runs the console dialog. It loads the command catalogue into a table, lists its named groups and
 * commands in a tree, and shows the selected command's fields as labelled edit or combo boxes,
 * with an optional extension combo. Selecting a command sets the current group and command, which
 * sending and saving defaults read later. A send copies the shown values into a zero-filled job,
 * dispatches it as a DLL call when its number reaches kFirstCommandCode and as a built command
 * line otherwise, and then shows the result texts. g_bCommandFailed carries each send's outcome
 * into the colour of the execution text.
 */
#include "ScriptDlg.h"

#include <commctrl.h>
#include <framework/WinApp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BoundedText.h"
#include "CommandDispatch.h"
#include "CommandFile.h"
#include "CommandTexts.h"

// FillTree reads this flag: while it is zero, commands the catalogue marks advanced get no tree
// item. It must therefore be set before the dialog initializes.
unsigned char g_bConsoleAdvanced = 0;
// Nonzero after a send whose result was not 0. OnCtlColor paints the execution text red while it
// is set and blue otherwise.
unsigned char g_bCommandFailed = 0;

namespace {

const char kTitle[] = "Envio de comandos para impressoras fiscais Tirel";
const char kAlert[] = "Alerta Orvix";
// A field with this description is shown but disabled, so its default is sent unchanged.
const char kReserved[] = "RESERVADO";

// Each parameter field's label, edit box and combo box, in field order.
struct FieldControls {
    int label;
    int edit;
    int combo;
};
// Index i serves field i+1 of a command. ShowCommand and CollectFieldValues share this index with
// the job's field slots, so the order must stay in step with them.
const FieldControls kFields[kMaxCommandFields] = {
    {IDC_SCRIPT_LABEL_01, IDC_SCRIPT_EDIT_01, IDC_SCRIPT_COMBO_01},
    {IDC_SCRIPT_LABEL_02, IDC_SCRIPT_EDIT_02, IDC_SCRIPT_COMBO_02},
    {IDC_SCRIPT_LABEL_03, IDC_SCRIPT_EDIT_03, IDC_SCRIPT_COMBO_03},
    {IDC_SCRIPT_LABEL_04, IDC_SCRIPT_EDIT_04, IDC_SCRIPT_COMBO_04},
    {IDC_SCRIPT_LABEL_05, IDC_SCRIPT_EDIT_05, IDC_SCRIPT_COMBO_05},
    {IDC_SCRIPT_LABEL_06, IDC_SCRIPT_EDIT_06, IDC_SCRIPT_COMBO_06},
    {IDC_SCRIPT_LABEL_07, IDC_SCRIPT_EDIT_07, IDC_SCRIPT_COMBO_07},
    {IDC_SCRIPT_LABEL_08, IDC_SCRIPT_EDIT_08, IDC_SCRIPT_COMBO_08},
    {IDC_SCRIPT_LABEL_09, IDC_SCRIPT_EDIT_09, IDC_SCRIPT_COMBO_09},
    {IDC_SCRIPT_LABEL_10, IDC_SCRIPT_EDIT_10, IDC_SCRIPT_COMBO_10},
    {IDC_SCRIPT_LABEL_11, IDC_SCRIPT_EDIT_11, IDC_SCRIPT_COMBO_11},
    {IDC_SCRIPT_LABEL_12, IDC_SCRIPT_EDIT_12, IDC_SCRIPT_COMBO_12},
    {IDC_SCRIPT_LABEL_13, IDC_SCRIPT_EDIT_13, IDC_SCRIPT_COMBO_13},
    {IDC_SCRIPT_LABEL_14, IDC_SCRIPT_EDIT_14, IDC_SCRIPT_COMBO_14},
    {IDC_SCRIPT_LABEL_15, IDC_SCRIPT_EDIT_15, IDC_SCRIPT_COMBO_15},
    {IDC_SCRIPT_LABEL_16, IDC_SCRIPT_EDIT_16, IDC_SCRIPT_COMBO_16},
};

// Field values go into the job's field slots; the extension gives the line its first four characters.
const WPARAM kFieldChars = kCommandFieldSize - 1;
const WPARAM kExtensionChars = kExtensionValueSize - 1;

// A tree item's text; empty for no item.
std::string ItemText(HWND tree, HTREEITEM item) {
    // Texts longer than 255 characters are cut. The final zero keeps the buffer ended whatever the
    // control wrote.
    char text[256] = {};
    if (!item) return std::string();
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = sizeof(text);
    TreeView_GetItem(tree, &query);
    text[sizeof(text) - 1] = '\0';
    return text;
}

HTREEITEM InsertItem(HWND tree, HTREEITEM parent, const std::string& text) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    return TreeView_InsertItem(tree, &insert);
}

// Fills a combo box with items, the first in the sorted list shown.
template <class Item, class Text>
void FillCombo(HWND combo, const Item* items, int count, Text textOf) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Index 0 is selected again after every add, so the box ends with its first item selected.
    // With a count of 0 the box is left empty with nothing selected.
    for (int i = 0; i < count; ++i) {
        const std::string text = textOf(items[i]);
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    }
}

void Show(HWND control, bool shown) { ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE); }

}  // namespace

CScriptDlg::CScriptDlg() : CDialog(IDD_SCRIPT), m_CommandTable(new CommandTable()) {}

void CScriptDlg::SetAdvancedMode(unsigned char advanced) { g_bConsoleAdvanced = advanced; }

void CScriptDlg::DoDataExchange(CDataExchange* dx) {
    (void)dx;
    // Only fetches the tree's handle; no values are exchanged with controls here.
    m_Tree = GetDlgItem(IDC_SCRIPT_TREE);
}

LRESULT CScriptDlg::OnCreate(WPARAM, LPARAM) {
    SetWindowText(kTitle);
    return 0;
}

BOOL CScriptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // These limits stop typed text from passing the job's field slots. Text the program sets
    // itself, such as a long default, is not limited, and CollectFieldValues catches it.
    for (const FieldControls& field : kFields) {
        ::SendMessageA(GetDlgItem(field.edit), EM_LIMITTEXT, kFieldChars, 0);
        ::SendMessageA(GetDlgItem(field.combo), CB_LIMITTEXT, kFieldChars, 0);
    }
    ::SendMessageA(GetDlgItem(IDC_SCRIPT_EXTENSION), CB_LIMITTEXT, kExtensionChars, 0);
    // Any result but 1 ends the dialog before the tree is filled.
    if (LoadCommands(*m_CommandTable) != 1) {
        MessageBox("Arquivo de comandos (comandos.xml) não encontrado!", "Erro Orvix", MB_OK | MB_ICONERROR);
        EndDialog(IDOK);
        return TRUE;
    }
    FillTree();
    // Group 0 matches no command, so this call only hides every field, the extension and both
    // buttons until a command is picked.
    ShowCommand(0, 0);
    return TRUE;
}

void CScriptDlg::FillTree() {
    const HTREEITEM root = InsertItem(m_Tree, TVI_ROOT, kCommandTreeRoot);
    for (int g = 0; g < kMaxCommandGroups; ++g) {
        const CommandGroup& group = m_CommandTable->aGrupos[g];
        // A group or command with an empty name is an unused zero-filled slot and gets no tree
        // item.
        if (!group.szNome[0]) continue;
        // The item texts carry the 1-based group and command numbers. A selection is turned back
        // into numbers from these texts, so both must stay in step.
        const HTREEITEM groupItem = InsertItem(m_Tree, root, GroupItemText(g + 1, group.szNome));
        for (int c = 0; c < kMaxGroupCommands; ++c) {
            const CommandDef& command = group.aComandos[c];
            // Only a bAvancado of exactly 1 hides a command outside advanced mode.
            if (!command.szNome[0] || (command.bAvancado == 1 && !g_bConsoleAdvanced)) continue;
            InsertItem(m_Tree, groupItem, CommandItemText(g + 1, c + 1, command.szNome));
        }
    }
    TreeView_Expand(m_Tree, root, TVE_EXPAND);
}

CommandDef* CScriptDlg::CommandAt(int group, int command) const {
    // Both numbers are 1-based, as the tree texts give them. Zero or an out-of-range number yields
    // null, which every caller takes as no command.
    if (group < 1 || group > kMaxCommandGroups || command < 1 || command > kMaxGroupCommands) return nullptr;
    return &m_CommandTable->aGrupos[group - 1].aComandos[command - 1];
}

LRESULT CScriptDlg::OnSelchangedTree(NMHDR*) {
    ShowSelectedCommand();
    return 0;
}

LRESULT CScriptDlg::OnClickTree(NMHDR*) {
    // The command selected when the click arrives is shown afresh.
    ShowSelectedCommand();
    return 0;
}

void CScriptDlg::ShowSelectedCommand() {
    const HTREEITEM item = TreeView_GetSelection(m_Tree);
    const std::string text = ItemText(m_Tree, item);
    // With no selection both texts are empty, and they match no command.
    const std::string parent = ItemText(m_Tree, item ? TreeView_GetParent(m_Tree, item) : nullptr);
    int group = 0, command = 0;
    // Selecting the root or a group item leaves m_nCurGroup and m_nCurCommand unchanged, but
    // ShowCommand(0, 0) hides the buttons that use them.
    if (!CommandOfTreeItem(parent, text, group, command)) return ShowCommand(0, 0);
    m_nCurGroup = group;
    m_nCurCommand = command;
    ShowCommand(group, command);
}

void CScriptDlg::ShowCommand(int group, int command) {
    // Every control is hidden and every edit emptied first, so nothing of the previous command
    // stays visible or is sent.
    for (const FieldControls& field : kFields) {
        Show(GetDlgItem(field.edit), false);
        SetDlgItemText(field.edit, "");
        Show(GetDlgItem(field.combo), false);
        Show(GetDlgItem(field.label), false);
    }
    // The extension goes too: a command without extensions sends none, never a previous one's.
    const HWND extension = GetDlgItem(IDC_SCRIPT_EXTENSION);
    ::SendMessageA(extension, CB_RESETCONTENT, 0, 0);
    SetDlgItemText(IDC_SCRIPT_EXTENSION, "");
    Show(extension, false);
    Show(GetDlgItem(IDC_SCRIPT_EXTENSION_LABEL), false);
    Show(GetDlgItem(IDC_SCRIPT_ENVIAR), false);
    Show(GetDlgItem(IDC_SCRIPT_USAR_DEFAULT), false);

    const CommandDef* shown = CommandAt(group, command);
    if (!shown) return;
    Show(GetDlgItem(IDC_SCRIPT_ENVIAR), true);
    // The catalogue's field count is clamped to the kFields slots. For example, a negative count
    // shows no fields and a count above kMaxCommandFields shows kMaxCommandFields. Sending and
    // saving loop over this same count.
    m_nCurFieldCount = std::clamp(shown->nCampos, 0, kMaxCommandFields);
    CopyText(m_szCurNumero, shown->szNumero);
    // The defaults button is offered only for a command that has fields.
    Show(GetDlgItem(IDC_SCRIPT_USAR_DEFAULT), m_nCurFieldCount > 0);
    for (int i = 0; i < m_nCurFieldCount; ++i) {
        const CommandField& field = shown->aCampos[i];
        SetDlgItemText(kFields[i].label, field.szDescricao);
        Show(GetDlgItem(kFields[i].label), true);
        if (field.bCombo) {
            const HWND combo = GetDlgItem(kFields[i].combo);
            // The option count is clamped the same way, so a negative count leaves the combo
            // empty.
            FillCombo(combo, field.aOpcoes, std::clamp(field.nOpcoes, 0, kMaxFieldOptions),
                      [](const ComboOption& option) { return OptionItemText(option.szValor, option.szTexto); });
            Show(combo, true);
        } else {
            SetDlgItemText(kFields[i].edit, field.szDefault);
            EnableDlgItem(kFields[i].edit, std::strcmp(field.szDescricao, kReserved) != 0);
            Show(GetDlgItem(kFields[i].edit), true);
        }
    }
    if (shown->nExtensoes > 0) {
        // std::min alone is enough here, because the test above has already made the count
        // positive.
        FillCombo(extension, shown->aExtensoes, std::min(shown->nExtensoes, kMaxCommandExtensions),
                  [](const CommandExtension& item) { return OptionItemText(item.szValor, item.szDescricao); });
        Show(GetDlgItem(IDC_SCRIPT_EXTENSION_LABEL), true);
        Show(extension, true);
    }
}

bool CScriptDlg::CollectFieldValues(CommandJob& job) {
    const CommandDef* shown = CommandAt(m_nCurGroup, m_nCurCommand);
    // The code comes from the number copied in ShowCommand, not from any control.
    job.nCode = FieldNumber(m_szCurNumero);
    for (int i = 0; i < m_nCurFieldCount; ++i) {
        const bool combo = shown && shown->aCampos[i].bCombo;
        const std::string text = GetDlgItemText(combo ? kFields[i].combo : kFields[i].edit);
        // A false return means the text does not fit its slot. The first such field stops the send
        // before anything reaches the printer.
        if (CopyText(job.aszField[i], combo ? ComboFieldValue(text) : text)) continue;
        char message[160];
        std::snprintf(message, sizeof(message),
                      "O valor do campo %02d passa de %d caracteres.\nO comando não foi enviado.", i + 1,
                      static_cast<int>(kFieldChars));
        MessageBox(message, kAlert, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CScriptDlg::BuildCommandLine(CommandJob& job) {
    // The free function builds the line into the job and returns false when the line would pass
    // kCommandLineSize - 1 characters.
    if (::BuildCommandLine(job, m_szCurNumero, GetDlgItemText(IDC_SCRIPT_EXTENSION), m_nCurFieldCount)) return true;
    char message[160];
    std::snprintf(message, sizeof(message), "A linha do comando passa de %d caracteres.\nO comando não foi enviado.",
                  static_cast<int>(kCommandLineSize - 1));
    MessageBox(message, kAlert, MB_OK | MB_ICONWARNING);
    return false;
}

void CScriptDlg::SplitReply(CommandJob& job) { ::SplitReply(job); }

void CScriptDlg::OnEnviarComando() {
    const CommandDef* shown = CommandAt(m_nCurGroup, m_nCurCommand);
    if (!shown) return;
    // About 41 KB, zero-filled.
    const std::unique_ptr<CommandJob> job(new CommandJob());
    // A send refused here reaches no printer: the last command's state is not this one's.
    g_bCommandFailed = 0;
    // The zero-filled result clears all five result texts, and they are painted blue now that the
    // flag is 0.
    ShowResult(job->result);
    if (!CollectFieldValues(*job)) return;
    // Numbers below kFirstCommandCode go out as a raw command line. From kFirstCommandCode up they
    // become a DLL call, and a code with no function fails with kCommandWithoutFunction.
    const bool coded = job->nCode >= kFirstCommandCode;
    if (!coded && !BuildCommandLine(*job)) return;
    // Both return once the worker has finished or the wait was given up; the
    // wait box belongs to this dialog, which cannot send again meanwhile.
    if (coded) {
        ExecuteCommand(*job);
    } else {
        SendRawCommand(*job);
        // The reply is split into returned values only when the printer wrote one.
        if (job->szReply[0]) SplitReply(*job);
    }
    // Any nonzero result marks the send as failed, including kCommandNotRun when the wait was
    // given up.
    if (job->result.nResult != 0) g_bCommandFailed = 1;
    // Returned values are shown only after a successful send that gave at least one.
    if (!g_bCommandFailed && job->nReturned > 0)
        MessageBox(ReturnedValuesText(*shown, *job).c_str(), kAlert, MB_OK | MB_ICONINFORMATION);
    ShowResult(job->result);
}

void CScriptDlg::ShowResult(const CommandResult& result) {
    SetDlgItemText(IDC_SCRIPT_EXECUCAO, result.szExecucao);
    SetDlgItemText(IDC_SCRIPT_PARAMETROS, result.szParametros);
    SetDlgItemText(IDC_SCRIPT_COMUNICACAO, result.szComunicacao);
    SetDlgItemText(IDC_SCRIPT_IMPRESSORA, result.szImpressora);
    SetDlgItemText(IDC_SCRIPT_FISCAL, result.szFiscal);
}

LRESULT CScriptDlg::OnCtlColor(WPARAM wParam, LPARAM lParam) {
    // Every other control gets the default colours; only the execution text is coloured.
    if (reinterpret_cast<HWND>(lParam) != GetDlgItem(IDC_SCRIPT_EXECUCAO))
        return DefWindowProc(WM_CTLCOLORSTATIC, wParam, lParam);
    // The default brush is kept and returned, so the background is drawn as usual and only the
    // text colour changes.
    const LRESULT brush = ::DefWindowProcA(m_hWnd, WM_CTLCOLORSTATIC, wParam, lParam);
    ::SetTextColor(reinterpret_cast<HDC>(wParam), g_bCommandFailed ? RGB(255, 0, 0) : RGB(0, 0, 255));
    return brush;
}

void CScriptDlg::OnUsarValoresDefault() {
    CommandDef* shown = CommandAt(m_nCurGroup, m_nCurCommand);
    if (!shown) return;
    // A default cut to fit the catalogue would be another value: none is stored then.
    std::string values[kMaxCommandFields];
    for (int i = 0; i < m_nCurFieldCount; ++i) {
        if (shown->aCampos[i].bCombo) continue;
        values[i] = GetDlgItemText(kFields[i].edit);
        // size() < kCatalogueNameSize leaves room for the final zero. For example, were the size
        // 64, a 63-character value would fit and a 64-character one would not.
        if (values[i].size() < kCatalogueNameSize) continue;
        char message[200];
        std::snprintf(message, sizeof(message),
                      "O valor do campo %02d passa de %d caracteres e não cabe no arquivo de comandos.\n"
                      "Nenhum valor foi gravado.",
                      i + 1, static_cast<int>(kCatalogueNameSize - 1));
        MessageBox(message, kAlert, MB_OK | MB_ICONWARNING);
        return;
    }
    // Combo fields keep their catalogue defaults; only edit values go into the table.
    for (int i = 0; i < m_nCurFieldCount; ++i)
        if (!shown->aCampos[i].bCombo) CopyText(shown->aCampos[i].szDefault, values[i]);
    // SaveDefaults takes 0-based numbers, hence the minus one. The table keeps the new defaults
    // even when the write fails.
    if (SaveDefaults(m_nCurGroup - 1, m_nCurCommand - 1, *m_CommandTable) == 1)
        MessageBox("Valor(es) gravado(s) com sucesso.", kAlert, MB_OK | MB_ICONINFORMATION);
    else
        MessageBox("Erro ao gravar os valores no arquivo XML.", kAlert, MB_OK | MB_ICONINFORMATION);
}
