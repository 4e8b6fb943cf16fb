// The command console, opened from the frame's "Envio de Comandos" and driven
// as a user drives it, with the shipped catalogue over the simulated printer:
// the tree, the fields of a command, raw and coded sends with what comes back,
// the wait box, stored defaults and the limits of what can be typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommandFile.h"
#include "DialogDriver.h"
#include "MainFrm.h"
#include "PrinterDll.h"
#include "PrinterStateLines.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"

using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Args = std::vector<std::string>;
using Path = std::vector<std::string>;

namespace {

// The UI script recognises the console by this caption.
const char kConsole[] = "Envio de comandos para impressoras fiscais Tirel";
// The wait box is matched by an empty caption.
const char kWaitBox[] = "";  // the wait box has no caption text
// Both values are command ids sent to the frame through frame_.Command, one opening the console
// and one switching the advanced mode.
const UINT kSendCommands = 305;
const UINT kToggleAdvancedMode = 306;

// The console's controls.
const int kTree = 1005;
// kEnviar and kWaitBoxCancel share 1121. They belong to different windows, so the same id reaches
// a different button in each.
const int kEnviar = 1121;
const int kUsarDefault = 2170;
const int kExtensionLabel = 2142;
const int kExtension = 1146;
// kExecucao to kFiscal are the five status texts the console fills after each send.
const int kExecucao = 2174;
const int kParametros = 1155;
const int kComunicacao = 2175;
const int kImpressora = 2176;
const int kFiscal = 2177;
const int kWaitBoxCancel = 1121;
// Field holds the three controls of one parameter place. A shown field pairs its label with either
// its edit box or its combo box.
struct Field {
    int label, edit, combo;
};
// There are 16 places, indexed from 0, so field n is kFields[n - 1] throughout.
const Field kFields[16] = {{2144, 1020, 2178}, {2145, 1065, 2179}, {2155, 1021, 2180}, {2156, 1023, 2181},
                           {2157, 1025, 2182}, {2158, 1026, 2183}, {2159, 1027, 2184}, {2160, 1028, 2185},
                           {2161, 1029, 2186}, {2162, 1030, 2187}, {2163, 2146, 2188}, {2164, 2152, 2189},
                           {2165, 2153, 2190}, {2166, 2149, 2191}, {2167, 2150, 2192}, {2168, 2169, 2193}};

// The tests expect kRed for a failed command's execution text and kBlue otherwise.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
// The tests compare the box types the console passes to its message boxes with these values.
const UINT kInformation = MB_OK | MB_ICONINFORMATION;
const UINT kWarning = MB_OK | MB_ICONWARNING;

// The items of the shipped catalogue the tests use.
const Path kDirect = {"Comandos", "01 - Comandos Diretos"};
// Paths are the exact tree item texts from the root. Commands read "group.number - name", as the
// catalogue's numbering produces them.
const Path kCommunicationTest = {"Comandos", "01 - Comandos Diretos", "01.01 - Teste de comunicação"};
const Path kEcho = {"Comandos", "01 - Comandos Diretos", "01.02 - Eco de parâmetros"};
const Path kCoupon = {"Comandos", "02 - Cupom Fiscal"};
// InCoupon builds the path of an item under the "02 - Cupom Fiscal" group.
Path InCoupon(const char* item) { return {"Comandos", "02 - Cupom Fiscal", item}; }
const Path kOpenCoupon = InCoupon("02.01 - Abrir Cupom Fiscal");
const Path kSellItem = InCoupon("02.02 - Vender Item");
const Path kSubtotal = InCoupon("02.05 - Obter Subtotal do Cupom");
const Path kPayment = InCoupon("02.06 - Efetuar Pagamento");
const Path kItemDiscount = InCoupon("02.08 - Desconto ou Acréscimo em Item (por número)");
const Path kCloseCoupon = InCoupon("02.21 - Fechar Cupom Fiscal (informando o COO)");
const Path kDllVersion = {"Comandos", "07 - Consultas - Memórias e Arquivos", "07.08 - Versão da DLL"};
const Path kBasicSoftware = {"Comandos", "07 - Consultas - Memórias e Arquivos", "07.16 - Versão do Software Básico"};
const Path kPortSpeed = {"Comandos", "08 - Configuração", "08.14 - Velocidade da Porta Serial da Impressora"};

// Quoted gives the journal's form of a string argument, so that it can be compared with recorded
// args.
std::string Quoted(const std::string& text) { return tirelsim::JournalArgument(text.c_str()); }

// ReturnedText rebuilds the text of the returned-values box. It starts with the header, its
// trailing blanks and an empty line, adds one CRLF-ended line per value and ends with a last CRLF.
std::string ReturnedText(const std::vector<std::string>& lines) {
    std::string text = "Dados Retornados:          \r\n\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text + "\r\n";
}

// The colour the console gives the execution text, asked as the text asks when it paints.
COLORREF ExecutionColour(DialogHandle& d) {
    // The console's WM_CTLCOLORSTATIC handler is called on a memory DC as it would be at paint
    // time. The seed colour RGB(1, 2, 3) would come back unchanged if the handler set none.
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SendMessageA(d.Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(d.Item(kExecucao)));
    const COLORREF colour = ::GetTextColor(dc);
    ::DeleteDC(dc);
    return colour;
}

// The order is execution, parameters, communication, printer and fiscal. Tests index it as [0] for
// execution, [1] for parameters, [2] for communication and [4] for fiscal.
std::vector<std::string> StatusTexts(DialogHandle& d) {
    return {d.Text(kExecucao), d.Text(kParametros), d.Text(kComunicacao), d.Text(kImpressora), d.Text(kFiscal)};
}

// Each item is read into a 256-byte buffer, which holds the option texts of the shipped and the
// test catalogues.
std::vector<std::string> ComboItems(DialogHandle& d, int id) {
    std::vector<std::string> items;
    const HWND combo = d.Item(id);
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Which of a field's label, edit box and combo box are shown: "L", "E", "C".
std::string FieldShown(DialogHandle& d, int field) {
    // field is 1-based, matching the numbers the console puts in its messages, such as "campo 02".
    const Field& f = kFields[field - 1];
    return std::string(d.IsVisible(f.label) ? "L" : "") + (d.IsVisible(f.edit) ? "E" : "") +
           (d.IsVisible(f.combo) ? "C" : "");
}

// NothingShown is true only when none of the 16 places and none of the send, store and extension
// controls is visible.
bool NothingShown(DialogHandle& d) {
    for (int field = 1; field <= 16; ++field)
        if (!FieldShown(d, field).empty()) return false;
    for (int id : {kEnviar, kUsarDefault, kExtensionLabel, kExtension})
        if (d.IsVisible(id)) return false;
    return true;
}

// Types into the focused control key by key, as a user does.
void Type(DialogHandle& d, int id, const std::string& text) {
    // WM_CHAR goes through the edit control's own key handling, so its text limit applies.
    // SetText, used elsewhere, bypasses that limit.
    HWND control = d.Item(id);
    for (char c : text) ::SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 0);
}

// A drop-down combo keeps its typed text in an Edit child. That child holds the text limit asked
// for below.
HWND ComboEdit(HWND combo) { return ::FindWindowExA(combo, nullptr, "Edit", nullptr); }

class ConsoleDialog : public testing::Test {
protected:
    void SetUp() override {
        char path[kCommandPathSize];
        // The shipped catalogue's text is kept so that TearDown can restore it after tests that
        // rewrite or delete the file.
        ASSERT_TRUE(GetCommandFilePath("comandos.xml", path));
        catalogue_ = path;
        shipped_ = orvixtest::ReadFileText(catalogue_);
        ASSERT_FALSE(shipped_.empty());
        // Every test starts in the plain mode. Tests reach the advanced commands only through
        // kToggleAdvancedMode.
        g_bAdvancedMode = 0;
        ASSERT_NE(frame_.Open(), nullptr);
        // The journal is cleared after the frame has opened, so a test's journal starts empty.
        Sim().ClearJournal();
    }

    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the frame can close.
        Sim().ClearSwitches();
        frame_.Close();
        g_bAdvancedMode = 0;
        // The catalogue ships as it was built.
        ::SetFileAttributesA(catalogue_.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The read-only attribute is cleared first, so this write back also works after a test
        // that left the file read-only.
        if (orvixtest::ReadFileText(catalogue_) != shipped_) {
            EXPECT_TRUE(orvixtest::WriteFileText(catalogue_, shipped_));
        }
    }

    tirelsim::SimFolder& Sim() { return printer_.Sim(); }

    // Opens the console from the frame, runs `act` in it as soon as it shows, then closes it.
    void InConsole(const std::function<void(DialogHandle&)>& act) {
        // The script fires when a window with the console's caption appears. The handler closes
        // the console after act, and AllDone checks that it did fire.
        UiScript script;
        script.OnWindow(kConsole, [&](DialogHandle& d) {
            act(d);
            d.Close();
        });
        frame_.Command(kSendCommands);
        EXPECT_TRUE(script.AllDone());
    }

    // Clicks "Enviar Comando" and gives back the calls the send made, the state queries left out.
    std::vector<tirelsim::JournalCall> Send(DialogHandle& d) {
        // The journal is cleared before the click, so only this send's calls are collected. The
        // status and error-message queries the console makes after each send are then filtered
        // out, which leaves just the command's own call.
        Sim().ClearJournal();
        d.Click(kEnviar);
        std::vector<tirelsim::JournalCall> calls;
        for (const tirelsim::JournalCall& call : Sim().Journal())
            if (call.name != "TIREL_Obter_Estado_Impressora" && call.name != "TIREL_Obter_Mensagem_Erro")
                calls.push_back(call);
        return calls;
    }

    // ShippedCommand returns the shipped text from `<NUMERO>number</NUMERO>` up to the next
    // `</COMANDO>`. A number absent from the file makes substr throw std::out_of_range.
    std::string ShippedCommand(const char* number) const {
        const size_t at = shipped_.find(std::string("<NUMERO>") + number + "</NUMERO>");
        return shipped_.substr(at, shipped_.find("</COMANDO>", at) - at);
    }

    // Members are destroyed in reverse order, so the frame closes before the simulated printer
    // goes away.
    orvixtest::SimulatedPrinter printer_;
    orvixtest::TestFrame frame_;
    std::string catalogue_;
    std::string shipped_;
};

}  // namespace

TEST_F(ConsoleDialog, TheTreeListsTheCatalogueAndTheAdvancedCommandsOnlyInTheAdvancedMode) {
    const Path kMemories = {"Comandos", "07 - Consultas - Memórias e Arquivos"};
    const Path kDeletions = {"Comandos", "11 - Exclusões"};
    struct Opened {
        std::string title;
        std::vector<std::string> top, groups, direct, memories, deletions;
        size_t commands = 0;
        bool rootExpanded = false, groupsCollapsed = true, nothingShown = false;
    };
    // Each call opens the console once and records the tree and what is shown before anything is
    // selected.
    auto open = [&] {
        Opened opened;
        InConsole([&](DialogHandle& d) {
            opened.title = d.Caption();
            opened.top = d.TreeItems(kTree);
            opened.groups = d.TreeItems(kTree, {"Comandos"});
            opened.direct = d.TreeItems(kTree, kDirect);
            opened.memories = d.TreeItems(kTree, kMemories);
            opened.deletions = d.TreeItems(kTree, kDeletions);
            // This counts every command under every group and notes whether any group opened
            // expanded.
            for (const std::string& group : opened.groups) {
                opened.commands += d.TreeItems(kTree, {"Comandos", group}).size();
                if (d.IsTreeItemExpanded(kTree, {"Comandos", group})) opened.groupsCollapsed = false;
            }
            opened.rootExpanded = d.IsTreeItemExpanded(kTree, {"Comandos"});
            opened.nothingShown = NothingShown(d);
        });
        return opened;
    };

    const Opened plain = open();
    // The frame opened the port around the console.
    const auto journal = Sim().Journal();
    // The journal covers the whole first opening. Its first call opens the port and its last
    // closes it.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().name, "TIREL_Serial_Abrir_PortaEX");
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");

    ScriptedMessageBoxes boxes;
    // This answers the box that switching to the advanced mode shows.
    boxes.Answer(IDOK);
    frame_.Command(kToggleAdvancedMode);
    std::vector<std::string> speeds;
    std::string speedShown;
    const Opened advanced = open();
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kPortSpeed);
        speeds = ComboItems(d, kFields[0].combo);
        speedShown = d.Text(kFields[0].combo);
    });

    const std::vector<std::string> groups = {"01 - Comandos Diretos",
                                             "02 - Cupom Fiscal",
                                             "03 - Comprovante Não-Fiscal",
                                             "04 - Relatórios Fiscais",
                                             "05 - Consultas - Tabelas e Totais",
                                             "06 - Consultas - Impressora e Documentos",
                                             "07 - Consultas - Memórias e Arquivos",
                                             "08 - Configuração",
                                             "09 - Cheque e Endosso",
                                             "10 - Impressora e Autenticação",
                                             "11 - Exclusões"};
    // Everything but the command counts must be the same in both modes.
    for (const Opened* opened : {&plain, &advanced}) {
        EXPECT_EQ(opened->title, kConsole);
        EXPECT_EQ(opened->top, std::vector<std::string>{"Comandos"});
        EXPECT_EQ(opened->groups, groups);
        EXPECT_EQ(opened->direct, (std::vector<std::string>{"01.01 - Teste de comunicação", "01.02 - Eco de parâmetros"}));
        EXPECT_TRUE(opened->rootExpanded);
        EXPECT_TRUE(opened->groupsCollapsed);
        EXPECT_TRUE(opened->nothingShown) << "no command is shown when the console opens";
    }
    // The advanced commands are missing, and their numbers leave gaps.
    EXPECT_EQ(plain.commands, 152u);
    // The advanced mode adds 171 − 152 = 19 commands. Group 07 gains 2 (21 − 19) and group 11
    // gains 4, so 13 come from the other groups.
    EXPECT_EQ(advanced.commands, 171u);
    ASSERT_EQ(plain.memories.size(), 19u);
    // In the plain mode, position 5 is 07.06 and position 6 is 07.08, leaving the gap where the
    // advanced 07.07 would be.
    EXPECT_EQ(Args(plain.memories.begin() + 5, plain.memories.begin() + 7),
              (Args{"07.06 - Mensagem de um Código de Retorno", "07.08 - Versão da DLL"}));
    ASSERT_EQ(advanced.memories.size(), 21u);
    EXPECT_EQ(advanced.memories[6], "07.07 - Gerar Arquivos da Impressora");
    EXPECT_EQ(advanced.memories[10], "07.11 - Gerar Arquivos a partir de Arquivos Binários");
    EXPECT_TRUE(plain.deletions.empty());
    EXPECT_EQ(advanced.deletions, (std::vector<std::string>{"11.01 - Excluir Alíquota", "11.02 - Excluir Relatório Gerencial",
                                                            "11.03 - Excluir Forma de Pagamento",
                                                            "11.04 - Excluir Totalizador Não-Fiscal"}));
    // A sorted list: the option shown is the one that sorts first.
    EXPECT_EQ(speeds, (std::vector<std::string>{"115200", "19200", "38400", "57600", "9600"}));
    // "115200" sorts first as text, ahead of "19200", and "9600" sorts last because its first
    // character is the highest.
    EXPECT_EQ(speedShown, "115200");
}

TEST_F(ConsoleDialog, ACommandShowsItsFieldsAndAGroupShowsNothing) {
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kSellItem);
        const std::vector<std::string> labels = {"Código do produto",
                                                 "Descrição do produto",
                                                 "Alíquota (código 01 a 16, T1800, FF, II ou NN)",
                                                 "Casas decimais da quantidade",
                                                 "Quantidade",
                                                 "Preço unitário",
                                                 "Tipo do desconto",
                                                 "Desconto no item",
                                                 "Casas decimais do preço unitário"};
        // Field 7 is a combo, so its entry here is an empty placeholder and is checked through the
        // combo instead.
        const std::vector<std::string> defaults = {"7891000100103", "ARROZ TIPO 1 5KG", "01", "3",   "1,000",
                                                   "10,00",         "",                 "0,00", "2"};
        // The sell-item command has nine fields, so places 10 to 16 must stay hidden.
        for (int field = 1; field <= 16; ++field) {
            SCOPED_TRACE(field);
            const Field& f = kFields[field - 1];
            if (field > 9) {
                EXPECT_EQ(FieldShown(d, field), "");
                continue;
            }
            EXPECT_EQ(d.Text(f.label), labels[field - 1]);
            if (field == 7) {
                EXPECT_EQ(FieldShown(d, field), "LC");
                EXPECT_EQ(ComboItems(d, f.combo), (std::vector<std::string>{"0 - Valor em reais", "1 - Percentual"}));
                EXPECT_EQ(d.Text(f.combo), "0 - Valor em reais");
            } else {
                EXPECT_EQ(FieldShown(d, field), "LE");
                EXPECT_EQ(d.Text(f.edit), defaults[field - 1]);
                EXPECT_TRUE(d.IsEnabled(f.edit));
            }
        }
        EXPECT_TRUE(d.IsVisible(kEnviar));
        EXPECT_TRUE(d.IsVisible(kUsarDefault));
        EXPECT_FALSE(d.IsVisible(kExtensionLabel));
        EXPECT_FALSE(d.IsVisible(kExtension));

        // A "RESERVADO" field shows its default in a disabled edit box; the next command's field is enabled again.
        d.SelectTreeItem(kTree, kItemDiscount);
        // kFields[2] is field 3, which this command labels RESERVADO.
        EXPECT_EQ(d.Text(kFields[2].label), "RESERVADO");
        EXPECT_EQ(FieldShown(d, 3), "LE");
        EXPECT_EQ(d.Text(kFields[2].edit), "0");
        EXPECT_FALSE(d.IsEnabled(kFields[2].edit));
        EXPECT_TRUE(d.IsEnabled(kFields[1].edit));
        // Selecting the payment command enables field 3 again. Field 6 stays hidden because the
        // payment command has fewer than six fields.
        d.SelectTreeItem(kTree, kPayment);
        EXPECT_EQ(d.Text(kFields[2].label), "Número de parcelas");
        EXPECT_EQ(d.Text(kFields[2].edit), "1");
        EXPECT_TRUE(d.IsEnabled(kFields[2].edit));
        EXPECT_EQ(FieldShown(d, 6), "");

        // A group, the root: nothing.
        d.SelectTreeItem(kTree, kCoupon);
        EXPECT_TRUE(NothingShown(d));
        d.SelectTreeItem(kTree, kEcho);
        EXPECT_TRUE(d.IsVisible(kExtensionLabel));
        EXPECT_TRUE(d.IsVisible(kExtension));
        // The echo command has a single extension option, and it is shown selected.
        EXPECT_EQ(ComboItems(d, kExtension), std::vector<std::string>{"0000 - Normal"});
        EXPECT_EQ(d.Text(kExtension), "0000 - Normal");
        // Fields 1 and 2 show "LE" and field 3 shows nothing, so the echo command has two fields.
        EXPECT_EQ(FieldShown(d, 1) + FieldShown(d, 2) + FieldShown(d, 3), "LELE");
        d.SelectTreeItem(kTree, {"Comandos"});
        EXPECT_TRUE(NothingShown(d));

        // No fields: no button to store them.
        d.SelectTreeItem(kTree, kCommunicationTest);
        EXPECT_TRUE(d.IsVisible(kEnviar));
        EXPECT_FALSE(d.IsVisible(kUsarDefault));
        EXPECT_EQ(FieldShown(d, 1), "");
        // The communication test has no fields but still has an extension list.
        EXPECT_TRUE(d.IsVisible(kExtension));
        // No extensions: the extension list is hidden and empty.
        d.SelectTreeItem(kTree, kSubtotal);
        EXPECT_FALSE(d.IsVisible(kExtension));
        EXPECT_FALSE(d.IsVisible(kExtensionLabel));
        EXPECT_EQ(d.Text(kExtension), "");
        EXPECT_EQ(ComboItems(d, kExtension), std::vector<std::string>{});

        // Clicking the command shown shows it afresh: typed values go back to the defaults.
        d.SelectTreeItem(kTree, kEcho);
        d.SetText(kFields[0].edit, "typed");
        d.ClickTreeItem(kTree, kEcho);
        // The echo command's first field goes back to its catalogue default, "5".
        EXPECT_EQ(d.Text(kFields[0].edit), "5");
        // Enter does not close the console.
        ::SendMessageA(d.Hwnd(), WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
    });
}

TEST_F(ConsoleDialog, ARawCommandSendsItsLineAndShowsTheReplyAndTheState) {
    ScriptedMessageBoxes boxes;
    // The three answers cover the returned-values boxes of the first three sends. The fourth send
    // fails and shows no box.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    HWND console = nullptr;
    std::vector<std::vector<tirelsim::JournalCall>> sends;
    std::vector<std::string> okTexts, failedTexts, okCutOff, failedCutOff;
    COLORREF okColour = 0, failedColour = 0;
    InConsole([&](DialogHandle& d) {
        console = d.Hwnd();
        d.SelectTreeItem(kTree, kEcho);
        sends.push_back(Send(d));
        okTexts = StatusTexts(d);
        // TextsCutOff lists the controls whose text does not fit them. The tests expect that list
        // to be empty.
        okCutOff = winui::test::TextsCutOff(d.Hwnd());
        okColour = ExecutionColour(d);
        // An empty value is dropped and the later ones move up.
        d.SetText(kFields[0].edit, "");
        sends.push_back(Send(d));
        // No fields: the number and the extension alone.
        d.SelectTreeItem(kTree, kCommunicationTest);
        sends.push_back(Send(d));
        // An extension the printer does not know: a failure, and no values shown.
        d.SelectTreeItem(kTree, kEcho);
        // The value is cut one character before the first "-". "0001 - typed" has its "-" at index
        // 5, so the value is indices 0 to 3, "0001".
        d.SetText(kExtension, "0001 - typed");
        sends.push_back(Send(d));
        failedTexts = StatusTexts(d);
        failedCutOff = winui::test::TextsCutOff(d.Hwnd());
        failedColour = ExecutionColour(d);
    });

    ASSERT_EQ(sends.size(), 4u);
    // A raw line is the command number, the extension and the field values joined by "|". An empty
    // first field keeps its place ("||"), and the communication test sends number and extension
    // alone.
    const std::vector<std::string> lines = {"0801|0000|5|ABC", "0801|0000||ABC", "0800|0000", "0801|0001|5|ABC"};
    for (size_t i = 0; i < sends.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        ASSERT_EQ(sends[i].size(), 1u);
        EXPECT_EQ(sends[i][0].name, "TIREL_Send_From_FileEX");
        EXPECT_EQ(sends[i][0].args, (Args{Quoted(lines[i]), "OUT"}));
    }
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    // Reply lines give return code, command and extension, then the parameters labelled in order.
    // In the second reply the empty value is missing, so "ABC" is labelled first.
    EXPECT_EQ(shown[0].text, ReturnedText({"Código de retorno : 0000", "Comando : 0801", "Extensão : 0000",
                                           "Primeiro parâmetro : 5", "Segundo parâmetro : ABC"}));
    EXPECT_EQ(shown[1].text, ReturnedText({"Código de retorno : 0000", "Comando : 0801", "Extensão : 0000",
                                           "Primeiro parâmetro : ABC"}));
    EXPECT_EQ(shown[2].text, ReturnedText({"Código de retorno : 0000", "Comando : 0800", "Extensão : 0000"}));
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, "Alerta Orvix");
        EXPECT_EQ(box.type, kInformation);
        EXPECT_EQ(box.owner, console);
    }
    EXPECT_EQ(okTexts, (std::vector<std::string>{"( 0000 ) - Resultado sem erro", "Campos sem erro.",
                                                 "Porta aberta com sucesso.", "Impressora Online - ",
                                                 "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em "
                                                 "operação normal - Período de vendas fechado - Documento fechado - "}));
    EXPECT_EQ(okColour, kBlue);
    // The parameters text names the failing field with two digits.
    EXPECT_EQ(failedTexts[0], "( 0004 ) - Parâmetro inválido.");
    EXPECT_EQ(failedTexts[1], "Erro não mapeado. - Campo com erro: 01");
    EXPECT_EQ(failedTexts[2], "Porta aberta com sucesso.");
    EXPECT_EQ(failedColour, kRed);
    // The captions and the state, the fiscal one's every line, show whole.
    EXPECT_EQ(okCutOff, std::vector<std::string>{});
    EXPECT_EQ(failedCutOff, std::vector<std::string>{});
}

TEST_F(ConsoleDialog, TheLongestFiscalStateShowsItsEveryLine) {
    // Every step of the fiscal word that makes the state longer: 8000, 1000, 800, 400, and an estorno open.
    Sim().Set("printer", "status", orvixtest::Status("0000", "9C03"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);  // what came back
    std::string fiscal;
    std::vector<std::string> cutOff;
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kCommunicationTest);
        // The fiscal text is read after the send, as it is filled from the state queried after the
        // command.
        Send(d);
        fiscal = d.Text(kFiscal);
        cutOff = winui::test::TextsCutOff(d.Hwnd());
    });
    EXPECT_EQ(fiscal, "Modo manufatura (Não-Fiscalizado) - Modo de Intervenção Técnica - Erro de leitura/escrita da "
                      "Memória Fiscal - Período de vendas fechado - Estorno de Comprovante de Crédito ou Débito - ");
    EXPECT_EQ(cutOff, std::vector<std::string>{});
}

TEST_F(ConsoleDialog, EveryCommandsFieldLabelsShowWhole) {
    ScriptedMessageBoxes boxes;
    // This answers the box the advanced-mode switch shows, so that all 171 commands are listed.
    boxes.Answer(IDOK);
    frame_.Command(kToggleAdvancedMode);
    size_t commands = 0;
    InConsole([&](DialogHandle& d) {
        for (const std::string& group : d.TreeItems(kTree, {"Comandos"})) {
            for (const std::string& command : d.TreeItems(kTree, {"Comandos", group})) {
                d.SelectTreeItem(kTree, {"Comandos", group, command});
                ++commands;
                EXPECT_EQ(winui::test::TextsCutOff(d.Hwnd()), std::vector<std::string>{}) << command;
            }
        }
    });
    // 171 matches the advanced count in the tree test, so every command was selected.
    EXPECT_EQ(commands, 171u);
}

TEST_F(ConsoleDialog, ACodedCommandCallsItsFunctionWithTheFieldsAndShowsWhatCameBack) {
    // 1,025-byte buffers receive the software version, date and time from a direct call to the
    // DLL.
    char version[1025] = {}, date[1025] = {}, time[1025] = {};
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    HWND console = nullptr;
    std::vector<std::vector<tirelsim::JournalCall>> sends;
    std::vector<std::string> openTexts, failedTexts;
    COLORREF openColour = 0, failedColour = 0;
    InConsole([&](DialogHandle& d) {
        // What the printer says of its software, asked directly while the console holds the port.
        EXPECT_EQ(g_Printer.TIREL_Obter_Versao_SWBasicoEX(version, date, time), 0);
        console = d.Hwnd();
        d.SelectTreeItem(kTree, kOpenCoupon);
        sends.push_back(Send(d));
        openTexts = StatusTexts(d);
        openColour = ExecutionColour(d);
        d.SelectTreeItem(kTree, kSellItem);
        // Field 2 is the description and field 5 the quantity. Field 7's "1 - Percentual" is sent
        // as its value, 1.
        d.SetText(kFields[1].edit, "FEIJAO PRETO 1KG");
        d.SetText(kFields[4].edit, "2,000");
        d.SelectComboText(kFields[6].combo, "1 - Percentual");
        sends.push_back(Send(d));
        d.SelectTreeItem(kTree, kSubtotal);
        sends.push_back(Send(d));
        // Closing before the payment fails: the COO that came back is not shown.
        d.SelectTreeItem(kTree, kCloseCoupon);
        sends.push_back(Send(d));
        failedTexts = StatusTexts(d);
        failedColour = ExecutionColour(d);
        d.SelectTreeItem(kTree, kPayment);
        // The payment's field 2 is the amount. Field 1 keeps its default, "Dinheiro".
        d.SetText(kFields[1].edit, "20,00");
        sends.push_back(Send(d));
        d.SelectTreeItem(kTree, kCloseCoupon);
        sends.push_back(Send(d));
        d.SelectTreeItem(kTree, kBasicSoftware);
        sends.push_back(Send(d));
    });

    // String fields arrive quoted and numeric ones as bare digits, even a combo's value. "OUT"
    // marks the output arguments of calls that return values.
    const std::vector<std::pair<std::string, Args>> expected = {
        {"TIREL_Fiscal_Abrir_Cupom", {"\"\"", "\"\"", "\"\"", "\"\"", "0"}},
        {"TIREL_Fiscal_Vender_Item",
         {Quoted("7891000100103"), Quoted("FEIJAO PRETO 1KG"), Quoted("01"), "3", Quoted("2,000"), Quoted("10,00"), "1",
          Quoted("0,00"), "2"}},
        {"TIREL_Fiscal_Obter_SubTotal", {"OUT"}},
        {"TIREL_Fiscal_Fechar_CupomEX", {"OUT"}},
        {"TIREL_Fiscal_Pagamento", {Quoted("Dinheiro"), Quoted("20,00"), "1", "\"\"", "\"\""}},
        {"TIREL_Fiscal_Fechar_CupomEX", {"OUT"}},
        {"TIREL_Obter_Versao_SWBasicoEX", {"OUT", "OUT", "OUT"}},
    };
    ASSERT_EQ(sends.size(), expected.size());
    for (size_t i = 0; i < sends.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        ASSERT_EQ(sends[i].size(), 1u);
        EXPECT_EQ(sends[i][0].name, expected[i].first);
        EXPECT_EQ(sends[i][0].args, expected[i].second);
    }
    EXPECT_EQ(openTexts[0], "( 0000 ) - Resultado sem erro");
    EXPECT_EQ(openTexts[4], "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em operação normal - "
                            "Período de vendas aberto - Cupom Fiscal aberto - ");
    EXPECT_EQ(openColour, kBlue);
    EXPECT_EQ(failedTexts[0], "( 0003 ) - Comando não permitido no estado atual da impressora.");
    EXPECT_EQ(failedColour, kRed);

    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u) << "no box for the commands that give nothing back, nor for the failed one";
    // 2 × 10,00 with a 0,00 percent discount gives 20,00, which is 2000 centavos.
    EXPECT_EQ(shown[0].text, ReturnedText({"Subtotal do documento (em centavos) : 00000000002000"}));
    EXPECT_EQ(shown[1].text, ReturnedText({"COO do cupom fechado : 000030"}));
    // The console's reply must match what the direct call read earlier.
    EXPECT_EQ(shown[2].text, ReturnedText({std::string("Versão : ") + version, std::string("Data de gravação : ") + date,
                                           std::string("Hora de gravação : ") + time}));
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, "Alerta Orvix");
        EXPECT_EQ(box.type, kInformation);
        EXPECT_EQ(box.owner, console);
    }
}

TEST_F(ConsoleDialog, TheWaitBoxBelongsToTheConsoleWhichCannotSendAgainMeanwhile) {
    ScriptedMessageBoxes boxes;
    // IDOK answers the returned-values box of the first send. IDYES answers the cancel question
    // raised when the second wait is given up.
    boxes.Answer(IDOK).Answer(IDYES);
    // With block set, the simulator holds the call inside the DLL until Release. This keeps the
    // wait box up for as long as the test needs.
    Sim().Set("TIREL_Obter_Versao_DLL", "block", "1");
    // entered(n) becomes true once the blocked export has been called n times. The wait box is
    // then acted on only after the worker is inside the DLL.
    auto entered = [&](size_t calls) {
        return [this, calls](DialogHandle&) { return Sim().CallsTo("TIREL_Obter_Versao_DLL").size() == calls; };
    };
    HWND console = nullptr, owner = nullptr;
    bool consoleDisabled = false;
    std::vector<std::string> cancelledTexts;
    COLORREF cancelledColour = 0;
    size_t closedAt = 0;
    UiScript script;
    script.OnWindow(kConsole, [&](DialogHandle& d) {
        console = d.Hwnd();
        d.SelectTreeItem(kTree, kDllVersion);
        d.Click(kEnviar);
    });
    script.OnWindowWhen(kWaitBox, entered(1), [&](DialogHandle& box) {
        // The wait box is owned by the console, and the console is disabled while the box is up,
        // so it cannot send again.
        owner = ::GetWindow(box.Hwnd(), GW_OWNER);
        consoleDisabled = !::IsWindowEnabled(console);
        Sim().Release("TIREL_Obter_Versao_DLL");
    });
    // Then a wait given up: the command counts as failed and shows nothing that came back.
    script.OnWindow(kConsole, [&](DialogHandle& d) {
        // The journal is cleared so that entered(1) counts the second send's call from zero.
        Sim().ClearJournal();
        d.Click(kEnviar);
        cancelledTexts = StatusTexts(d);
        cancelledColour = ExecutionColour(d);
        // Closed while that command still runs: the port is closed once it has ended.
        d.Close();
    });
    // Clicking cancel raises the cancel question, which is answered IDYES, so the send is given
    // up.
    script.OnWindowWhen(kWaitBox, entered(1), [&](DialogHandle& box) { box.Click(kWaitBoxCancel); });
    // This third wait box comes from closing the console while the command still runs. The port
    // must still be open at that point, and then the call is released.
    script.OnWindow(kWaitBox, [&](DialogHandle&) {
        closedAt = Sim().CallsTo("TIREL_Serial_Fechar_Porta").size();
        Sim().Release("TIREL_Obter_Versao_DLL");
    });
    frame_.Command(kSendCommands);
    EXPECT_TRUE(script.AllDone());

    EXPECT_EQ(owner, console);
    EXPECT_TRUE(consoleDisabled);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, ReturnedText({"Versão da DLL : 2.04.0001"}));
    EXPECT_EQ(shown[1].text, "Cancelar a Leitura?");
    // After a given-up wait, all five status texts are empty.
    EXPECT_EQ(cancelledTexts, std::vector<std::string>(5));
    EXPECT_EQ(cancelledColour, kRed);
    EXPECT_EQ(closedAt, 0u) << "the port stays open while the command runs";
    const auto journal = Sim().Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    // The last two calls show the command's state query, then the port's closing.
    EXPECT_EQ(journal[journal.size() - 2].name, "TIREL_Obter_Estado_Impressora") << "after the command's last call";
}

TEST_F(ConsoleDialog, StoredDefaultsGoIntoTheCatalogueAndStayInTheTable) {
    // The sell-item command's element is found by its number, 5001, in the shipped file.
    const std::string sellItem = ShippedCommand("5001");
    std::string changed = sellItem;
    // The first occurrence of each default is replaced. "&" is stored escaped as &amp;, so the
    // expected file holds the escaped form.
    for (auto [from, to] : {std::pair<std::string, std::string>{"<DEFAULT>ARROZ TIPO 1 5KG</DEFAULT>",
                                                                 "<DEFAULT>FEIJAO &amp; ARROZ</DEFAULT>"},
                             {"<DEFAULT>0,00</DEFAULT>", "<DEFAULT>0,50</DEFAULT>"}}) {
        ASSERT_NE(changed.find(from), std::string::npos) << from;
        changed.replace(changed.find(from), from.size(), to);
    }
    std::string expected = shipped_;
    // Only the sell-item element should differ from the shipped file after the store.
    expected.replace(expected.find(sellItem), sellItem.size(), changed);

    ScriptedMessageBoxes boxes;
    // The three boxes are the stored message, the refusal and the write failure.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::string afterSave, afterRefusal, afterFailure;
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kSellItem);
        d.SetText(kFields[1].edit, "FEIJAO & ARROZ");
        // Field 8 comes after a drop-down field: its own default changes, not field 7's.
        d.SetText(kFields[7].edit, "0,50");
        d.Click(kUsarDefault);
        afterSave = orvixtest::ReadFileText(catalogue_);
        // Shown again, the command has its new defaults.
        d.SelectTreeItem(kTree, kSubtotal);
        d.SelectTreeItem(kTree, kSellItem);
        EXPECT_EQ(d.Text(kFields[1].edit), "FEIJAO & ARROZ");
        EXPECT_EQ(d.Text(kFields[7].edit), "0,50");

        // A value the catalogue cannot hold: nothing is stored.
        d.SetText(kFields[0].edit, std::string(100, '7'));
        d.SetText(kFields[1].edit, "NOT STORED");
        d.Click(kUsarDefault);
        afterRefusal = orvixtest::ReadFileText(catalogue_);
        // Showing the command again brings back the table's values. The refused values never
        // reached it.
        d.ClickTreeItem(kTree, kSellItem);
        EXPECT_EQ(d.Text(kFields[0].edit), "7891000100103");
        EXPECT_EQ(d.Text(kFields[1].edit), "FEIJAO & ARROZ");

        // A catalogue that cannot be written: said, and the table keeps the values.
        ::SetFileAttributesA(catalogue_.c_str(), FILE_ATTRIBUTE_READONLY);
        d.SetText(kFields[7].edit, "0,75");
        d.Click(kUsarDefault);
        ::SetFileAttributesA(catalogue_.c_str(), FILE_ATTRIBUTE_NORMAL);
        afterFailure = orvixtest::ReadFileText(catalogue_);
        d.ClickTreeItem(kTree, kSellItem);
        // The table keeps 0,75 even though the file still holds 0,50.
        EXPECT_EQ(d.Text(kFields[7].edit), "0,75");
    });
    // All three reads match, so neither the refusal nor the failed write changed the file.
    EXPECT_EQ(afterSave, expected);
    EXPECT_EQ(afterRefusal, expected);
    EXPECT_EQ(afterFailure, expected);

    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Valor(es) gravado(s) com sucesso.");
    EXPECT_EQ(shown[0].type, kInformation);
    EXPECT_EQ(shown[1].text,
              "O valor do campo 01 passa de 99 caracteres e não cabe no arquivo de comandos.\nNenhum valor foi gravado.");
    EXPECT_EQ(shown[1].type, kWarning);
    EXPECT_EQ(shown[2].text, "Erro ao gravar os valores no arquivo XML.");
    EXPECT_EQ(shown[2].type, kInformation);
    for (const auto& box : shown) EXPECT_EQ(box.caption, "Alerta Orvix");

    // The next opening reads them from the file.
    std::vector<std::string> reopened;
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kSellItem);
        reopened = {d.Text(kFields[1].edit), d.Text(kFields[7].edit)};
    });
    // The reopened console shows the file's 0,50, not the 0,75 kept only in the earlier table.
    EXPECT_EQ(reopened, (std::vector<std::string>{"FEIJAO & ARROZ", "0,50"}));
}

TEST_F(ConsoleDialog, AnOverlongFieldCannotOverflow) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    std::vector<std::vector<tirelsim::JournalCall>> sends;
    InConsole([&](DialogHandle& d) {
        for (const Field& field : kFields) {
            // Every place's edit box and combo edit hold at most 128 characters. The extension
            // holds at most 4.
            EXPECT_EQ(::SendMessageA(d.Item(field.edit), EM_GETLIMITTEXT, 0, 0), 128) << field.edit;
            EXPECT_EQ(::SendMessageA(ComboEdit(d.Item(field.combo)), EM_GETLIMITTEXT, 0, 0), 128) << field.combo;
        }
        EXPECT_EQ(::SendMessageA(ComboEdit(d.Item(kExtension)), EM_GETLIMITTEXT, 0, 0), 4);

        d.SelectTreeItem(kTree, kEcho);
        d.SetText(kFields[0].edit, "");
        // 200 typed characters are cut to 128 by the edit's limit.
        Type(d, kFields[0].edit, std::string(200, 'x'));
        EXPECT_EQ(d.Text(kFields[0].edit), std::string(128, 'x'));
        sends.push_back(Send(d));
        // More than a user can type, set by another program: refused, not cut.
        d.SetText(kFields[1].edit, std::string(129, 'y'));
        sends.push_back(Send(d));
    });
    ASSERT_EQ(sends.size(), 2u);
    ASSERT_EQ(sends[0].size(), 1u);
    // The 128-character value is sent whole in the raw line.
    EXPECT_EQ(sends[0][0].args[0], Quoted("0801|0000|" + std::string(128, 'x') + "|ABC"));
    EXPECT_TRUE(sends[1].empty()) << "nothing reached the printer";
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Alerta Orvix");
    // The refusal names the field 1-based, so kFields[1] is "campo 02".
    EXPECT_EQ(shown[1].text, "O valor do campo 02 passa de 128 caracteres.\nO comando não foi enviado.");
    EXPECT_EQ(shown[1].caption, "Alerta Orvix");
    EXPECT_EQ(shown[1].type, kWarning);
}

TEST_F(ConsoleDialog, ExtensionsOptionsAndLinesOfAnotherCatalogue) {
    std::string fields;
    // Eleven fields of 99 characters fit both the catalogue's limit and the edit limit. The line
    // "0803|0000|" plus 11 × 99 values and 10 separators is 10 + 1,089 + 10 = 1,109 characters,
    // which is over 1,024.
    for (char c = 'a'; c < 'a' + 11; ++c)
        fields += "<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>Campo</DESCRICAO><DEFAULT>" + std::string(99, c) +
                  "</DEFAULT></CAMPO>";
    const std::string catalogue =
        "<COMANDOS><GRUPO><NOME>Testes</NOME>"
        "<COMANDO><NOME>Com extensão</NOME><NUMERO>0801</NUMERO>"
        "<EXTENSAO><VALOR>0000</VALOR><DESCRICAO>Normal</DESCRICAO></EXTENSAO>"
        "<CAMPO><TIPO>COMBO</TIPO><DESCRICAO>Opção</DESCRICAO><VALOR>B2</VALOR><TEXTO>Bravo</TEXTO><VALOR>A1</VALOR></CAMPO>"
        "</COMANDO>"
        "<COMANDO><NOME>Sem extensão</NOME><NUMERO>0802</NUMERO>"
        "<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>Valor</DESCRICAO><DEFAULT>7</DEFAULT></CAMPO></COMANDO>"
        "<COMANDO><NOME>Linha longa</NOME><NUMERO>0803</NUMERO>"
        "<EXTENSAO><VALOR>0000</VALOR></EXTENSAO>" +
        fields + "</COMANDO></GRUPO></COMANDOS>";
    // TearDown writes the shipped catalogue back after this test.
    ASSERT_TRUE(orvixtest::WriteFileText(catalogue_, catalogue));

    ScriptedMessageBoxes boxes;
    // The three boxes are the two replies of 0801 and the long-line refusal.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::vector<std::string> options;
    std::vector<std::vector<tirelsim::JournalCall>> sends;
    InConsole([&](DialogHandle& d) {
        EXPECT_EQ(d.TreeItems(kTree, {"Comandos", "01 - Testes"}),
                  (std::vector<std::string>{"01.01 - Com extensão", "01.02 - Sem extensão", "01.03 - Linha longa"}));
        d.SelectTreeItem(kTree, {"Comandos", "01 - Testes", "01.01 - Com extensão"});
        options = ComboItems(d, kFields[0].combo);
        sends.push_back(Send(d));
        d.SelectComboText(kFields[0].combo, "B2 - Bravo");
        sends.push_back(Send(d));
        // The extension shown before is not sent with a command that has none.
        d.SelectTreeItem(kTree, {"Comandos", "01 - Testes", "01.02 - Sem extensão"});
        // "0802||7" keeps an empty extension place between the number and the value.
        sends.push_back(Send(d));
        d.SelectTreeItem(kTree, {"Comandos", "01 - Testes", "01.03 - Linha longa"});
        // An extension without a description shows its value alone.
        EXPECT_EQ(d.Text(kExtension), "0000");
        sends.push_back(Send(d));
    });
    // Sorted; an option without a text is its value alone, and an option sends its value.
    EXPECT_EQ(options, (std::vector<std::string>{"A1", "B2 - Bravo"}));
    ASSERT_EQ(sends.size(), 4u);
    ASSERT_EQ(sends[0].size(), 1u);
    EXPECT_EQ(sends[0][0].args[0], Quoted("0801|0000|A1"));
    ASSERT_EQ(sends[1].size(), 1u);
    EXPECT_EQ(sends[1][0].args[0], Quoted("0801|0000|B2"));
    ASSERT_EQ(sends[2].size(), 1u);
    EXPECT_EQ(sends[2][0].args[0], Quoted("0802||7"));
    EXPECT_TRUE(sends[3].empty()) << "a line too long is not sent";
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    // This catalogue has no labels for the returned values, so each line starts with " : ".
    EXPECT_EQ(shown[0].text, ReturnedText({" : 0000", " : 0801", " : 0000", " : A1"})) << "no labels in this catalogue";
    EXPECT_EQ(shown[1].text, ReturnedText({" : 0000", " : 0801", " : 0000", " : B2"}));
    EXPECT_EQ(shown[2].text, "A linha do comando passa de 1024 caracteres.\nO comando não foi enviado.");
    EXPECT_EQ(shown[2].caption, "Alerta Orvix");
    EXPECT_EQ(shown[2].type, kWarning);
}

TEST_F(ConsoleDialog, WithoutItsCatalogueTheConsoleSaysSoAndCloses) {
    ASSERT_TRUE(::DeleteFileA(catalogue_.c_str()));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    frame_.Command(kSendCommands);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Arquivo de comandos (comandos.xml) não encontrado!");
    EXPECT_EQ(boxes.Last().caption, "Erro Orvix");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The port is opened once and closed last, even though the console never showed.
    EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").size(), 1u);
    EXPECT_EQ(Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");
}

TEST_F(ConsoleDialog, ARefusedSendLeavesNoEarlierCommandsStateOnScreen) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    std::vector<std::string> failed, refused;
    COLORREF failedColour = 0, refusedColour = 0;
    std::vector<std::vector<tirelsim::JournalCall>> sends;
    InConsole([&](DialogHandle& d) {
        // An extension the printer does not know: a failure, in red.
        d.SelectTreeItem(kTree, kEcho);
        d.SetText(kExtension, "0001 - typed");
        sends.push_back(Send(d));
        failed = StatusTexts(d);
        failedColour = ExecutionColour(d);
        // A value longer than its place, set by another program: refused before anything is sent.
        d.SetText(kFields[1].edit, std::string(129, 'y'));
        sends.push_back(Send(d));
        refused = StatusTexts(d);
        refusedColour = ExecutionColour(d);
    });
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].size(), 1u);
    // The refusal happens before any DLL call.
    EXPECT_TRUE(sends[1].empty()) << "nothing reached the printer";
    EXPECT_EQ(failed[0], "( 0004 ) - Parâmetro inválido.");
    EXPECT_EQ(failedColour, kRed);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "O valor do campo 02 passa de 128 caracteres.\nO comando não foi enviado.");
    // The state shown is not the refused command's: none is.
    EXPECT_EQ(refused, std::vector<std::string>(5));
    // With the earlier state cleared, the execution colour is back to blue.
    EXPECT_EQ(refusedColour, kBlue);
}

TEST_F(ConsoleDialog, AReservadoFieldIsSentAndStoredInItsPlace) {
    const std::string catalogue =
        "<COMANDOS><GRUPO><NOME>Testes</NOME>"
        "<COMANDO><NOME>Com campo reservado</NOME><NUMERO>0801</NUMERO>"
        "<EXTENSAO><VALOR>0000</VALOR></EXTENSAO>"
        "<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>Primeiro</DESCRICAO><DEFAULT>A1</DEFAULT></CAMPO>"
        "<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>RESERVADO</DESCRICAO><DEFAULT>R7</DEFAULT></CAMPO>"
        "<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>Terceiro</DESCRICAO><DEFAULT>C3</DEFAULT></CAMPO>"
        "</COMANDO></GRUPO></COMANDOS>";
    ASSERT_TRUE(orvixtest::WriteFileText(catalogue_, catalogue));
    const Path command = {"Comandos", "01 - Testes", "01.01 - Com campo reservado"};

    // Meanwhile the file on disk was given another reserved value: storing writes the one shown.
    std::string changedOnDisk = catalogue;
    // Only the reserved default changes on disk, from R7 to R9.
    changedOnDisk.replace(changedOnDisk.find("R7"), 2, "R9");

    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    bool reservedDisabled = false;
    std::vector<tirelsim::JournalCall> sent;
    InConsole([&](DialogHandle& d) {
        d.SelectTreeItem(kTree, command);
        // The reserved field shows its default in a disabled edit box, while the next field stays
        // enabled.
        reservedDisabled = d.Text(kFields[1].label) == "RESERVADO" && d.Text(kFields[1].edit) == "R7" &&
                           !d.IsEnabled(kFields[1].edit) && d.IsEnabled(kFields[2].edit);
        d.SetText(kFields[0].edit, "A2");
        d.SetText(kFields[2].edit, "C4");
        sent = Send(d);
        // The file on disk now holds R9 just before the store.
        EXPECT_TRUE(orvixtest::WriteFileText(catalogue_, changedOnDisk));
        d.Click(kUsarDefault);
    });
    EXPECT_TRUE(reservedDisabled);
    // Sent in its place, between the fields around it.
    ASSERT_EQ(sent.size(), 1u);
    // The disabled reserved field is still sent, with the value shown.
    EXPECT_EQ(sent[0].args[0], Quoted("0801|0000|A2|R7|C4"));
    // Stored in its place: each field's default keeps to its own element.
    std::string expected = catalogue;
    // The expected file has R7 where the disk had R9, together with A2 and C4.
    expected.replace(expected.find("A1"), 2, "A2");
    expected.replace(expected.find("C3"), 2, "C4");
    EXPECT_EQ(orvixtest::ReadFileText(catalogue_), expected);
    // The two boxes are the send's returned values and the stored message.
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, "Valor(es) gravado(s) com sucesso.");
}

TEST_F(ConsoleDialog, AGivenUpCloseOfTheConsoleStillClosesThePortOnceTheCommandEnds) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES).Answer(IDYES);  // "Cancelar a Leitura?": the command's wait, then the close's
    Sim().Set("TIREL_Obter_Versao_DLL", "block", "1");
    // entered becomes true as soon as the blocked export has been called once.
    auto entered = [this](DialogHandle&) { return !Sim().CallsTo("TIREL_Obter_Versao_DLL").empty(); };
    size_t closedWhenGivenUp = 1;
    UiScript script;
    script.OnWindow(kConsole, [&](DialogHandle& d) {
        d.SelectTreeItem(kTree, kDllVersion);
        d.Click(kEnviar);  // given up below
        d.Close();         // waits below for the command; given up too
    });
    // The first wait box belongs to the send. It is cancelled once the call is inside the DLL.
    script.OnWindowWhen(kWaitBox, entered, [](DialogHandle& box) { box.Click(kWaitBoxCancel); });
    // The second wait box comes from the close, which waits for the same command. It is given up
    // too.
    script.OnWindow(kWaitBox, [](DialogHandle& box) { box.Click(kWaitBoxCancel); });
    frame_.Command(kSendCommands);
    EXPECT_TRUE(script.AllDone());
    // The close count is read while the call is still blocked in the DLL.
    closedWhenGivenUp = Sim().CallsTo("TIREL_Serial_Fechar_Porta").size();
    EXPECT_TRUE(IsPrinterDllInUse()) << "the command is still inside the DLL";

    // The printer answers: the command ends, and the port is closed after its last call.
    Sim().Release("TIREL_Obter_Versao_DLL");
    // Messages are pumped until the worker has left the DLL after Release.
    ASSERT_TRUE(winui::test::PumpUntil([] { return !IsPrinterDllInUse(); }));
    EXPECT_EQ(closedWhenGivenUp, 0u) << "not while the command runs";
    const auto journal = Sim().Journal();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    // Even after two given-up waits, the port is closed exactly once.
    EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Fechar_Porta").size(), 1u);
    EXPECT_EQ(journal[journal.size() - 2].name, "TIREL_Obter_Estado_Impressora") << "after the command's last call";
    EXPECT_EQ(boxes.Count(), 2u);
}
