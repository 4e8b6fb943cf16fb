// The grid layer in a real form: a grid view over a million rows asked for
// only as they show, its selection and its search, a grid filled from a
// dataset with computed cells, data grids and texts that follow a dataset's
// cursor, and the splitter dragged by the mouse.
#include <windows.h>
#include <commctrl.h>

#include <data/Connection.h>
#include <data/DataSet.h>
#include <data/Formats.h>
#include <forms/Forms.h>
#include <grid/DataControls.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <TestFiles.h>

#include <set>
#include <string>
#include <vector>

#include "FormsTestKit.h"
#include "ScriptedUi.h"
#include "grid_test_res.h"

using formstest::PumpUntil;
using testsupport::TempFolder;
using winui::test::ScriptedMessageBoxes;

namespace {

// Test form with one control of each kind from the dialog resource. Its change handlers record the
// grid's selected row and the splitter's top at each reported change, so tests can check how many
// events came and in what order.
class TGridForm : public TForm {
public:
    TGridForm() : TForm(IDD_GRID_TEST) {}
    TGridView Grid{this, IDC_G_GRID};
    TDBGrid DBGrid{this, IDC_G_DBGRID};
    TDBText Text{this, IDC_G_TEXT};
    TDBText Memo{this, IDC_G_MEMO};
    TSplitter Split{this, IDC_G_SPLIT};
    std::vector<int> selections;
    std::vector<int> splits;

protected:
    // Tests expect every grid selection and every splitter move to reach these handlers.
    const TEventTable& Events() const override {
        static const TEventTable table = {On(IDC_G_GRID, evChange, &TGridForm::GridChange),
                                          On(IDC_G_SPLIT, evChange, &TGridForm::SplitChange)};
        return table;
    }

private:
    void GridChange() { selections.push_back(Grid.Row()); }
    void SplitChange() { splits.push_back(Split.Top()); }
};

// "R<row>" in column 0, "<row * 7>" in 1, a hidden 2 and a picture in 3; it counts the rows asked for.
class Rows : public TGridSource {
public:
    explicit Rows(int count) : count_(count) {}
    int RowCount() override { return count_; }
    std::string Cell(int row, int column) override {
        // Every row read is recorded, which lets tests bound how many rows painting touched.
        asked.insert(row);
        switch (column) {
            case 0:
                return "R" + std::to_string(row);
            case 1:
                return std::to_string(row * 7);
            default:
                return "oculta";
        }
    }
    // Image 0 only on odd rows of column 3; -1, meaning no image, everywhere else.
    int CellImage(int row, int column) override { return column == 3 && row % 2 ? 0 : -1; }
    std::set<int> asked;

private:
    int count_;
};

// Counts the columns in the list's header, which leaves out hidden ones.
int Column(HWND list) { return Header_GetItemCount(ListView_GetHeader(list)); }

// Asks the list, so the text goes through LVN_GETDISPINFO and Notify just as painting does; 63
// characters at most.
std::string ShownText(HWND list, int row, int subItem) {
    char text[64] = {};
    ListView_GetItemText(list, row, subItem, text, sizeof(text));
    return text;
}

// A click of the mouse on a row, as the user does.
void ClickRow(HWND list, int row) {
    RECT place = {};
    ListView_GetItemRect(list, row, &place, LVIR_BOUNDS);
    // 30 pixels in from the left and half-way down, so the click lands on the row's first column.
    const LPARAM at = MAKELPARAM(place.left + 30, (place.top + place.bottom) / 2);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
}

class GridLayer : public testing::Test {
protected:
    // A dot as decimal separator makes formatted values such as 2.75 compare as written; TearDown
    // restores the settings copied into formatos_ when the fixture was built.
    void SetUp() override {
        Application->Initialize(::GetModuleHandleA(nullptr));
        Application->Title = "Grade";
        FormatSettings().DecimalSeparator = '.';
        form_ = new TGridForm();
        Application->Own(form_);
        form_->Show();
    }
    void TearDown() override {
        Application->Free(form_);
        FormatSettings() = formatos_;
    }

    // Creates grade.db in the temporary folder and runs the script on it; failures are reported,
    // and the test goes on with the path.
    std::string Database(const char* sql) {
        const std::string file = pasta_.File("grade.db");
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return file;
    }

    TempFolder pasta_{"grid_layer"};
    const TFormatSettings formatos_ = FormatSettings();
    TGridForm* form_ = nullptr;
};

TEST_F(GridLayer, AMillionRowsAreAskedForOnlyAsTheyShow) {
    Rows rows(1000000);
    // Visible, visible, hidden and a picture column: the list shows three, and the picture column
    // is its subitem 2.
    form_->Grid.SetColumns({{"Linha", 60}, {"Valor", 80}, {"Oculta", 50, false}, {"Figura", 40, true, true}});
    form_->Grid.SetSource(&rows);
    HWND list = form_->Grid.List();
    ::UpdateWindow(list);
    EXPECT_EQ(form_->Grid.RowCount(), 1000000);
    EXPECT_EQ(Column(list), 3) << "the hidden column is not shown";
    ASSERT_FALSE(rows.asked.empty());
    // Only the rows on screen were read, plus at most one partly shown.
    EXPECT_LE(*rows.asked.rbegin(), form_->Grid.TopRow() + form_->Grid.RowsInView() + 1);

    rows.asked.clear();
    form_->Grid.SelectRow(999998);
    ::UpdateWindow(list);
    EXPECT_EQ(form_->Grid.Row(), 999998);
    // One SelectRow, one change event.
    EXPECT_EQ(form_->selections, std::vector<int>{999998}) << "selecting runs the form's change event";
    EXPECT_GE(*rows.asked.begin(), 999998 - form_->Grid.RowsInView() - 1);
    EXPECT_EQ(ShownText(list, 999998, 0), "R999998");
    // 999998 * 7 = 6999986.
    EXPECT_EQ(ShownText(list, 999998, 1), "6999986");
    EXPECT_EQ(ShownText(list, 999998, 2), "") << "a picture column has no text";
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    // An odd row: the source gives image 0 for column 3, which the list knows as subitem 2.
    item.iItem = 999999;
    item.iSubItem = 2;
    ListView_GetItem(list, &item);
    EXPECT_EQ(item.iImage, 0);
    item.iItem = 999998;
    ListView_GetItem(list, &item);
    // An even row: -1 from the source shows as I_IMAGENONE.
    EXPECT_EQ(item.iImage, I_IMAGENONE);
    EXPECT_EQ(form_->Grid.Cell(5, 2), "oculta") << "hidden cells are there for the program";

    // The user's click selects the whole row.
    form_->Grid.SelectRow(0);
    ClickRow(list, 2);
    EXPECT_EQ(form_->Grid.Row(), 2);
    // SelectRow(0) and the click add one event each.
    EXPECT_EQ(form_->selections, (std::vector<int>{999998, 0, 2}));
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);
}

TEST_F(GridLayer, PrefixSearchStartsAfterTheSelectionAndWraps) {
    Rows rows(200);
    form_->Grid.SetColumns({{"Linha", 60}, {"Valor", 80}});
    form_->Grid.SetSource(&rows);
    struct Step {
        int column;
        const char* prefix;
        bool found;
        int row;
    };
    // Each step starts after the current selection. "r1" from none finds 1 and "R1" from 2 finds
    // 10. Column 1 holds 7 * row: "70" finds 10 (70), 100 (700) and 101 (707), then wraps to 10. A
    // step that finds nothing leaves row 20 selected.
    const std::vector<Step> steps = {
        {0, "r1", true, 1},   {0, "R1", true, 10},  {0, "r19", true, 19},  {0, "R199", true, 199},
        {0, "r1", true, 1},   {1, "70", true, 10},  {1, "70", true, 100},  {1, "70", true, 101},
        {1, "70", true, 10},  {0, "R2", true, 20},  {0, "R20", true, 20},  {0, "X", false, 20},
        {0, "R200", false, 20}, {0, "R20", true, 20},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(form_->Grid.FindNext(s.column, s.prefix), s.found) << s.prefix;
        EXPECT_EQ(form_->Grid.Row(), s.row) << s.prefix;
    }
    form_->Grid.SelectRow(-1);
    // With no selection the first pass covers rows 0 to 199.
    EXPECT_TRUE(form_->Grid.FindNext(0, "R0"));
    EXPECT_EQ(form_->Grid.Row(), 0) << "with none selected the search starts at the first row";
}

TEST_F(GridLayer, AGridFilledFromADataSetComputesCellsOnlyForRowsShown) {
    // 50000 rows with i from 1: contCOO = 3i, TipoDocumento = i % 4 and NumSerieECF = 'S' followed
    // by i; row 1 is i = 2, so COO 6 and type 2.
    const std::string file = Database(
        "CREATE TABLE Documentos (contCOO INTEGER PRIMARY KEY, TipoDocumento BYTE, NumSerieECF TEXT(30));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)"
        " INSERT INTO Documentos SELECT i * 3, i % 4, 'S' || i FROM n;");
    TConnection conexao;
    conexao.SetConnectionString("Data Source=" + file);
    conexao.Open();
    TTable tabela;
    tabela.SetConnection(&conexao);
    tabela.SetTableName("Documentos");
    tabela.Open();
    TDataCellSource fonte;
    std::set<int> feitas;
    // Runs for each row the grid builds: fills computed column 4 and picture column 5 from field
    // 2, and records the row in feitas.
    fonte.OnAddRow = [&](TGridRow& row) {
        feitas.insert(row.row);
        row.cells[4] = "Tipo " + std::to_string(row.Value(2).AsInteger());
        row.images[5] = row.Value(2).AsInteger() == 3 ? 0 : -1;
    };
    // Six grid columns over three fields: 2 and 3 are hidden, 4 is filled by OnAddRow and 5 is a
    // picture, so the list's subitem 2 is grid column 4.
    form_->Grid.SetColumns({{"", 40}, {"COO", 60}, {"", 0, false}, {"", 0, false}, {"Tipo", 80}, {"", 30, true, true}});
    fonte.SetDataSet(&tabela);
    fonte.SetGrid(&form_->Grid);
    fonte.Fill();
    HWND list = form_->Grid.List();
    ::UpdateWindow(list);
    EXPECT_EQ(form_->Grid.RowCount(), 50000);
    EXPECT_EQ(ShownText(list, 1, 0), "2");
    EXPECT_EQ(ShownText(list, 1, 1), "6");
    EXPECT_EQ(ShownText(list, 1, 2), "Tipo 2");
    // Hidden column 3 still gives row 3's value (i = 4).
    EXPECT_EQ(form_->Grid.Cell(3, 3), "S4");
    ASSERT_FALSE(feitas.empty());
    // Only the painted rows were built.
    EXPECT_LT(feitas.size(), 200u) << "rows made: as many as show, not 50000";

    // A field's column is searched in the dataset; the others by their cells.
    form_->Grid.SelectRow(0);
    // 15000 = 3 * 5000, i = 5000, which is row 4999.
    EXPECT_TRUE(form_->Grid.FindNext(1, "15000"));
    EXPECT_EQ(form_->Grid.Row(), 4999);
    // Searching on from row 5000 (i = 5001): i = 5003 is the first with 5003 % 4 = 3, row 5002.
    EXPECT_TRUE(form_->Grid.FindNext(4, "tipo 3"));
    EXPECT_EQ(form_->Grid.Row(), 5002);
    EXPECT_LT(feitas.size(), 400u);

    // i % 4 = 3 holds for 12500 of the 50000 rows; the first is i = 3, with COO 9.
    tabela.SetFilter("TipoDocumento = 3");
    tabela.SetFiltered(true);
    fonte.Fill();
    EXPECT_EQ(form_->Grid.RowCount(), 12500);
    EXPECT_EQ(form_->Grid.Row(), -1) << "a refill selects nothing";
    EXPECT_EQ(form_->Grid.Cell(0, 1), "9");
    EXPECT_EQ(form_->Grid.Cell(0, 4), "Tipo 3");
    tabela.Close();
    fonte.Fill();
    // A closed dataset fills the grid with no rows.
    EXPECT_EQ(form_->Grid.RowCount(), 0);
}

TEST_F(GridLayer, DataGridsAndTextsFollowTheCursorBothWays) {
    const std::string file = Database(
        "CREATE TABLE Itens (Codigo TEXT(10), Valor CURRENCY, Obs LONGTEXT);"
        "INSERT INTO Itens VALUES ('A', 150, 'um' || char(10) || 'dois');"
        "INSERT INTO Itens VALUES ('B', 275, NULL);"
        "INSERT INTO Itens VALUES ('C', 5, 'tres');");
    TConnection conexao;
    conexao.SetConnectionString("Data Source=" + file);
    conexao.Open();
    TTable itens;
    itens.SetConnection(&conexao);
    itens.SetTableName("Itens");
    itens.SetDisplayFormat("Valor", "0.00");
    TDataSource fonte;
    fonte.SetDataSet(&itens);
    form_->DBGrid.SetDataSource(&fonte);
    // The field is named in lower case, and the text still shows Codigo's value below.
    form_->Text.Bind(&fonte, "codigo");
    form_->Memo.Bind(&fonte, "Obs");
    // Nothing is shown while the table is closed.
    EXPECT_EQ(form_->DBGrid.RowCount(), 0);
    EXPECT_EQ(form_->Text.Text(), "");

    itens.Open();
    HWND list = form_->DBGrid.List();
    EXPECT_EQ(Column(list), 3) << "every field when no columns are given";
    EXPECT_EQ(form_->DBGrid.Columns()[1].caption, "Valor");
    EXPECT_EQ(form_->DBGrid.RowCount(), 3);
    EXPECT_EQ(form_->DBGrid.Row(), 0);
    EXPECT_EQ(ShownText(list, 1, 1), "2.75");
    EXPECT_EQ(form_->Text.Text(), "A");
    // The memo shows the stored line feed as CR LF.
    EXPECT_EQ(form_->Memo.Text(), "um\r\ndois");

    ClickRow(list, 2);
    // RecNo counts from 1, so grid row 2 is record 3.
    EXPECT_EQ(itens.RecNo(), 3) << "the selection moves the cursor";
    EXPECT_EQ(form_->Text.Text(), "C");
    itens.Prior();
    // Prior goes to record 2, grid row 1, whose NULL Obs shows as empty.
    EXPECT_EQ(form_->DBGrid.Row(), 1) << "the cursor moves the selection";
    EXPECT_EQ(form_->Memo.Text(), "");

    // Named columns replace the field list; a name with no field gives a column that stays empty.
    form_->DBGrid.SetFieldColumns({{"Valor", "Preço", 70}, {"Nada", "Sem campo", 40}});
    EXPECT_EQ(Column(list), 2);
    EXPECT_EQ(form_->DBGrid.Columns()[0].caption, "Preço");
    EXPECT_EQ(ShownText(list, 0, 0), "1.50");
    EXPECT_EQ(ShownText(list, 0, 1), "") << "a column without its field stays empty";

    itens.Close();
    EXPECT_EQ(form_->DBGrid.RowCount(), 0);
    EXPECT_EQ(form_->Text.Text(), "");
    form_->Text.Bind(&fonte, "NaoHa");
    // Opening fails when a bound text names a field the table lacks.
    EXPECT_THROW(itens.Open(), EDatabaseError) << "a text of a field the dataset lacks";
}

TEST_F(GridLayer, TheSplitterFollowsTheMouseWithinItsMargins) {
    HWND bar = form_->Split.Handle();
    const int inicio = form_->Split.Top();
    form_->Split.SetMargins(30, 50);
    ::SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 1));
    ASSERT_EQ(::GetCapture(), bar);
    ::SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 21));
    EXPECT_EQ(form_->Split.Top(), inicio + 20);
    ::SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -5000));
    EXPECT_EQ(form_->Split.Top(), 30);
    ::SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(10, 0));
    ::SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(10, 40));
    EXPECT_EQ(form_->Split.Top(), 30) << "without the button held nothing moves";
    // Two moves, two events; the move without the button adds none.
    EXPECT_EQ(form_->splits, (std::vector<int>{inicio + 20, 30}));
}

}  // namespace
