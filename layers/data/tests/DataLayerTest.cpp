// The database layer on real SQLite files written here: connections chosen by
// the file's first bytes, datasets of tables and queries, fields, filters,
// master and detail, parameters, change notification and display formats.
#include <data/Connection.h>
#include <data/DataSet.h>
#include <data/Formats.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <TestFiles.h>

#include "AdoValues.h"
#include "BrazilianFormats.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

// Rows with a distinct value in every column; the texts in UTF-8 as the file keeps them.
const char kFixture[] = u8R"SQL(
CREATE TABLE Documentos (contCOO INTEGER PRIMARY KEY, HoraInicio DATETIME, HorarioVerao BYTE,
  TipoDocumento BYTE, NumSerieECF TEXT(30), Total CURRENCY, Cancelado YESNO, Quantidade DOUBLE,
  Mes SMALLINT, Texto LONGTEXT);
INSERT INTO Documentos VALUES (11, '2025-03-10 08:05:09', 78, 0, 'QV051 Ação', 123456, 0, 1.5, 3, 'linha 1');
INSERT INTO Documentos VALUES (12, '2025-03-10 09:10:11', 86, 6, 'QV052', -250, 1, 2.25, 11, NULL);
INSERT INTO Documentos VALUES (13, '2025-03-11 10:20:30', 78, 0, 'QV053', 7, 0, 3, 12, 'ç');
INSERT INTO Documentos VALUES (124, '2025-03-11 23:59:58', 86, 83, 'QV054', 0, 1, 0, 1, '');
CREATE TABLE Itens (contCOOCupom INTEGER, Codigo TEXT(14), Valor CURRENCY);
CREATE INDEX ItensCupom ON Itens (contCOOCupom);
INSERT INTO Itens VALUES (13, 'C', 300);
INSERT INTO Itens VALUES (11, 'A', 100);
INSERT INTO Itens VALUES (13, 'B', 200);
INSERT INTO Itens VALUES (12, 'D', 400);
CREATE TABLE Estranha (contCOO INTEGER, Quando DATETIME, Valor CURRENCY);
INSERT INTO Estranha VALUES ('1 OR 1=1', 'ontem', 'muito');
INSERT INTO Estranha VALUES (2, 45000.5, 12.5);
)SQL";

void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string Conexao(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + file +
           ";Mode=Share Deny None;Extended Properties=\"\";Persist Security Info=False;";
}

class DataLayer : public testing::Test {
protected:
    void SetUp() override {
        Exec(file_, kFixture);
        conexao_.SetConnectionString(Conexao(file_));
        conexao_.Open();
        tabela_.SetConnection(&conexao_);
        tabela_.SetTableName("Documentos");
    }

    std::vector<std::string> Coluna(TDataSet& ds, const std::string& campo) {
        std::vector<std::string> valores;
        for (ds.First(); !ds.Eof(); ds.Next()) valores.push_back(ds.FieldByName(campo).DisplayText());
        return valores;
    }

    TempFolder pasta_{"data_layer"};
    std::string file_ = pasta_.File("fixture.db");
    BrazilianFormats formatos_;
    TConnection conexao_;
    TTable tabela_;
};

TEST_F(DataLayer, TheFilesFirstBytesChooseHowItIsRead) {
    EXPECT_EQ(TConnection::KindOfFile(file_), TConnection::ckSqlite);
    EXPECT_EQ(conexao_.Kind(), TConnection::ckSqlite);

    // Access files of both formats, known by their header whatever their name.
    const std::pair<const char*, TConnection::TKind> formatos[] = {{"Standard Jet DB", TConnection::ckJet},
                                                                   {"Standard ACE DB", TConnection::ckAce}};
    for (const auto& [cabecalho, tipo] : formatos) {
        SCOPED_TRACE(cabecalho);
        const std::string access = pasta_.File(std::string("base-") + cabecalho + ".bin");
        std::string bytes(2048, '\0');
        bytes.replace(4, 15, cabecalho);
        ASSERT_TRUE(WriteFileText(access, bytes));
        EXPECT_EQ(TConnection::KindOfFile(access), tipo);
        // Under Wine no OLE DB provider reads Access files: ADO is asked, and says no.
        TConnection accessConexao;
        accessConexao.SetConnectionString(Conexao(access));
        EXPECT_THROW(accessConexao.Open(), EDatabaseError);
        EXPECT_FALSE(accessConexao.Connected());
    }

    struct Case {
        const char* what;
        std::string file;
    };
    ASSERT_TRUE(WriteFileText(pasta_.File("texto.mdb"), "nada de banco de dados aqui"));
    ASSERT_TRUE(WriteFileText(pasta_.File("quase.db"), std::string("SQLite format 3\0", 16) + "cortado"));
    const std::vector<Case> recusados = {
        {"missing", pasta_.File("nao-existe.mdb")},
        {"text", pasta_.File("texto.mdb")},
        {"only the header", pasta_.File("quase.db")},
        {"no data source", ""},
    };
    for (const Case& c : recusados) {
        TConnection outra;
        outra.SetConnectionString(c.file.empty() ? "Provider=x;" : Conexao(c.file));
        EXPECT_THROW(outra.Open(), EDatabaseError) << c.what;
        EXPECT_FALSE(outra.Connected()) << c.what;
    }
}

TEST_F(DataLayer, ConnectionStringsAreReadAndMadeReadOnly) {
    const std::string texto =
        "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=C:\\a;b\\c.mdb;Mode=Share Deny None;"
        "Extended Properties=\"\";Jet OLEDB:Database Password=\"se;nha\"\"x\";";
    EXPECT_EQ(TConnection::Value(texto, "data source"), "C:\\a");
    EXPECT_EQ(TConnection::Value(texto, "USER ID"), "Admin");
    EXPECT_EQ(TConnection::Value(texto, "Jet OLEDB:Database Password"), "se;nha\"x");
    EXPECT_EQ(TConnection::Value(texto, "Extended Properties"), "");
    EXPECT_EQ(TConnection::Value(texto, "Nada"), "");
    EXPECT_EQ(TConnection::ReadOnly("Provider=P;Mode=Share Deny None;Data Source=x.mdb;"),
              "Provider=P;Data Source=x.mdb;Mode=Read|Share Deny None;");
    EXPECT_EQ(TConnection::ReadOnly("Data Source=\"a;b\""), "Data Source=\"a;b\";Mode=Read|Share Deny None;");
    // The provider named is replaced, the other entries kept as written.
    EXPECT_EQ(TConnection::WithProvider(texto, "Microsoft.ACE.OLEDB.12.0"),
              "Provider=Microsoft.ACE.OLEDB.12.0;User ID=Admin;Data Source=C:\\a;b\\c.mdb;Mode=Share Deny None;"
              "Extended Properties=\"\";Jet OLEDB:Database Password=\"se;nha\"\"x\";");
    EXPECT_EQ(TConnection::WithProvider("Data Source=x.accdb", "P"), "Provider=P;Data Source=x.accdb;");
}

TEST_F(DataLayer, TheAccessProviderIsTheOneTheBuildHasForTheFile) {
    // Jet 4.0 exists for 32-bit programs alone and reads ".mdb" files; ACE reads both.
    struct Case {
        TConnection::TKind kind;
        bool build64;
        const char* provider;
    };
    const Case cases[] = {
        {TConnection::ckJet, false, "Microsoft.Jet.OLEDB.4.0"},
        {TConnection::ckJet, true, "Microsoft.ACE.OLEDB.12.0"},
        {TConnection::ckAce, false, "Microsoft.ACE.OLEDB.12.0"},
        {TConnection::ckAce, true, "Microsoft.ACE.OLEDB.12.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TConnection::AccessProvider(c.kind, c.build64), c.provider) << c.kind << " " << c.build64;
}

TEST_F(DataLayer, ASqliteFileInAFolderWithAnAccentedNameOpens) {
    // SQLite takes its names in UTF-8; the programs' paths are in the system's code page.
    const std::string pasta = pasta_.File("João");
    ASSERT_TRUE(::CreateDirectoryA(pasta.c_str(), nullptr));
    const std::string arquivo = pasta + "\\relatório.db";
    ASSERT_TRUE(::CopyFileA(file_.c_str(), arquivo.c_str(), FALSE));
    TConnection conexao;
    conexao.SetConnectionString(Conexao(arquivo));
    ASSERT_NO_THROW(conexao.Open());
    EXPECT_EQ(conexao.Kind(), TConnection::ckSqlite);
    TTable tabela;
    tabela.SetConnection(&conexao);
    tabela.SetTableName("Documentos");
    tabela.Open();
    EXPECT_EQ(Coluna(tabela, "NumSerieECF"), (std::vector<std::string>{"QV051 Ação", "QV052", "QV053", "QV054"}));
}

namespace {

// A VARIANT as the tests compare it: its type and its value.
std::string Bruto(const VARIANT& v) {
    switch (v.vt) {
        case VT_NULL:
            return "NULL";
        case VT_I4:
            return "I4 " + std::to_string(v.lVal);
        case VT_R8:
            return "R8 " + std::to_string(v.dblVal);
        case VT_BOOL:
            return "BOOL " + std::to_string(v.boolVal);
        case VT_CY:
            return "CY " + std::to_string(v.cyVal.int64);
        case VT_DATE:
            return "DATE " + std::to_string(v.date);
        case VT_BSTR:
            return "BSTR " + TextOfBstr(v.bstrVal) + "|" + std::to_string(::SysStringLen(v.bstrVal));
        default:
            return "vt " + std::to_string(v.vt);
    }
}

}  // namespace

TEST_F(DataLayer, AdoFieldValuesReadAsTheDatasetsValues) {
    struct Case {
        const char* what;
        std::function<void(VARIANT&)> set;
        TValue expected;
    };
    const auto bstr = [](const wchar_t* text) {
        return [text](VARIANT& v) {
            v.vt = VT_BSTR;
            v.bstrVal = ::SysAllocString(text);
        };
    };
    const Case cases[] = {
        {"empty", [](VARIANT& v) { v.vt = VT_EMPTY; }, TValue()},
        {"null", [](VARIANT& v) { v.vt = VT_NULL; }, TValue()},
        {"byte", [](VARIANT& v) { v.vt = VT_UI1, v.bVal = 200; }, TValue::OfInteger(200)},
        {"small", [](VARIANT& v) { v.vt = VT_I2, v.iVal = -7; }, TValue::OfInteger(-7)},
        {"long", [](VARIANT& v) { v.vt = VT_I4, v.lVal = 123456789; }, TValue::OfInteger(123456789)},
        {"unsigned long", [](VARIANT& v) { v.vt = VT_UI4, v.ulVal = 4000000000u; }, TValue::OfInteger(4000000000)},
        {"64 bits", [](VARIANT& v) { v.vt = VT_I8, v.llVal = -5000000000; }, TValue::OfInteger(-5000000000)},
        {"single", [](VARIANT& v) { v.vt = VT_R4, v.fltVal = 1.5f; }, TValue::OfFloat(1.5)},
        {"double", [](VARIANT& v) { v.vt = VT_R8, v.dblVal = 2.25; }, TValue::OfFloat(2.25)},
        {"decimal", [](VARIANT& v) { v.vt = VT_DECIMAL, ::VarDecFromR8(12.5, &v.decVal); }, TValue::OfFloat(12.5)},
        {"currency", [](VARIANT& v) { v.vt = VT_CY, v.cyVal.int64 = 123456; }, TValue::OfCurrency(123456)},
        {"date", [](VARIANT& v) { v.vt = VT_DATE, v.date = 45000.5; }, TValue::OfDate(45000.5)},
        {"true", [](VARIANT& v) { v.vt = VT_BOOL, v.boolVal = VARIANT_TRUE; }, TValue::OfBoolean(true)},
        {"false", [](VARIANT& v) { v.vt = VT_BOOL, v.boolVal = VARIANT_FALSE; }, TValue::OfBoolean(false)},
        {"text", bstr(L"Ação 10 \u20ac"), TValue::OfText("Ação 10 €")},
        // Letters Windows-1252 lacks: the nearest it has, else '?'.
        {"letters the programs cannot write", bstr(L"\u0141\u00f3d\u017a \u4e2d"), TValue::OfText("Lódz ?")},
        {"no text", [](VARIANT& v) { v.vt = VT_BSTR, v.bstrVal = nullptr; }, TValue::OfText("")},
    };
    for (const Case& c : cases) {
        Variant v;
        c.set(v);
        const TValue read = ValueOfVariant(v);
        EXPECT_EQ(read.kind(), c.expected.kind()) << c.what;
        EXPECT_EQ(read, c.expected) << c.what << ": " << read.AsString();
    }
}

TEST_F(DataLayer, AdoParametersDescribeEachKindOfValue) {
    // ADO's types by number: 3 integer, 5 double, 6 currency, 7 date, 11 boolean, 202 wide text.
    struct Case {
        const char* what;
        TValue value;
        int type;
        LONG_PTR size;
        std::string variant;
    };
    const Case cases[] = {
        {"null", TValue(), 202, 1, "NULL"},
        {"integer", TValue::OfInteger(42), 3, 1, "I4 42"},
        {"smallest integer", TValue::OfInteger(-2147483648LL), 3, 1, "I4 -2147483648"},
        {"wider than 32 bits", TValue::OfInteger(2147483648LL), 5, 1, "R8 2147483648.000000"},
        {"yes", TValue::OfBoolean(true), 11, 1, "BOOL -1"},
        {"no", TValue::OfBoolean(false), 11, 1, "BOOL 0"},
        {"float", TValue::OfFloat(1.25), 5, 1, "R8 1.250000"},
        {"money", TValue::OfCents(1234), 6, 1, "CY 123400"},
        {"date", TValue::OfDate(45000.25), 7, 1, "DATE 45000.250000"},
        {"text", TValue::OfText("Ação €"), 202, 6, "BSTR Ação €|6"},
        {"empty text", TValue::OfText(""), 202, 1, "BSTR |0"},
    };
    for (const Case& c : cases) {
        TAdoParameter p;
        DescribeParameter(c.value, p);
        EXPECT_EQ(p.type, c.type) << c.what;
        EXPECT_EQ(p.size, c.size) << c.what;
        EXPECT_EQ(Bruto(p.value), c.variant) << c.what;
    }
}

TEST_F(DataLayer, FieldsByNameAnyCaseAndByIndexWithTheirTypedValues) {
    tabela_.Open();
    ASSERT_EQ(tabela_.RecordCount(), 4);
    ASSERT_EQ(tabela_.FieldCount(), 10);
    EXPECT_EQ(tabela_.Fields(4).FieldName(), "NumSerieECF");
    EXPECT_EQ(&tabela_.FieldByName("numserieecf"), &tabela_.Fields(4));
    EXPECT_EQ(tabela_.FindField("NaoHa"), nullptr);
    EXPECT_THROW(tabela_.FieldByName("NaoHa"), EDatabaseError);

    struct Tipo {
        const char* campo;
        TFieldType tipo;
        int tamanho;
    };
    for (const Tipo& t : std::vector<Tipo>{{"contCOO", ftInteger, 0},
                                          {"HoraInicio", ftDateTime, 0},
                                          {"HorarioVerao", ftWord, 0},
                                          {"NumSerieECF", ftString, 30},
                                          {"Total", ftCurrency, 0},
                                          {"Cancelado", ftBoolean, 0},
                                          {"Quantidade", ftFloat, 0},
                                          {"Mes", ftSmallint, 0},
                                          {"Texto", ftMemo, 0}}) {
        EXPECT_EQ(tabela_.FieldByName(t.campo).DataType(), t.tipo) << t.campo;
        EXPECT_EQ(tabela_.FieldByName(t.campo).Size(), t.tamanho) << t.campo;
    }

    EXPECT_EQ(tabela_.RecNo(), 1);
    EXPECT_EQ(tabela_.FieldByName("contCOO").AsInteger(), 11);
    EXPECT_EQ(tabela_.FieldByName("NumSerieECF").AsString(), "QV051 Ação");
    EXPECT_EQ(tabela_.FieldByName("Total").AsCents(), 123456);
    EXPECT_EQ(tabela_.FieldByName("HorarioVerao").AsInteger(), 78);
    EXPECT_FALSE(tabela_.FieldByName("Cancelado").AsBoolean());
    EXPECT_DOUBLE_EQ(tabela_.FieldByName("Quantidade").AsFloat(), 1.5);
    const TDateParts inicio = DecodeDateSerial(tabela_.FieldByName("HoraInicio").AsDateTime());
    EXPECT_EQ(inicio.day * 1000000 + inicio.month * 10000 + inicio.year, 10032025);
    EXPECT_EQ(inicio.hour * 10000 + inicio.minute * 100 + inicio.second, 80509);

    tabela_.Next();
    EXPECT_EQ(tabela_.RecNo(), 2);
    EXPECT_TRUE(tabela_.FieldByName("Texto").IsNull());
    EXPECT_EQ(tabela_.FieldByName("Texto").AsString(), "");
    EXPECT_TRUE(tabela_.FieldByName("Cancelado").AsBoolean());
    EXPECT_EQ(tabela_.FieldByName("Total").AsCents(), -250);
    tabela_.Last();
    EXPECT_FALSE(tabela_.FieldByName("Texto").IsNull()) << "an empty text is not null";
    tabela_.Next();
    EXPECT_TRUE(tabela_.Eof());
    EXPECT_EQ(tabela_.RecNo(), 4);

    // A row's values without moving the cursor.
    EXPECT_EQ(tabela_.RowValues(2).at(4).AsString(), "QV053");
    EXPECT_EQ(tabela_.RecNo(), 4);
}

TEST_F(DataLayer, FieldsShowTheirDisplayFormats) {
    tabela_.SetDisplayFormat("HoraInicio", "dd/mm/yyyy hh:mm:ss");
    tabela_.SetDisplayFormat("Mes", "00");
    tabela_.SetDisplayValues("Cancelado", "sim;não");
    tabela_.Open();
    EXPECT_EQ(Coluna(tabela_, "HoraInicio"),
              (std::vector<std::string>{"10/03/2025 08:05:09", "10/03/2025 09:10:11", "11/03/2025 10:20:30",
                                        "11/03/2025 23:59:58"}));
    EXPECT_EQ(Coluna(tabela_, "Mes"), (std::vector<std::string>{"03", "11", "12", "01"}));
    EXPECT_EQ(Coluna(tabela_, "Cancelado"), (std::vector<std::string>{"não", "sim", "não", "sim"}));
    EXPECT_EQ(Coluna(tabela_, "Total"), (std::vector<std::string>{"R$ 1.234,56", "-R$ 2,50", "R$ 0,07", "R$ 0,00"}));
    EXPECT_EQ(Coluna(tabela_, "Quantidade"), (std::vector<std::string>{"1,5", "2,25", "3", "0"}));
    EXPECT_EQ(Coluna(tabela_, "Texto"), (std::vector<std::string>{"linha 1", "", "ç", ""}));
    // The format stays for the next opening; a yes/no without texts shows the library's own.
    tabela_.Close();
    tabela_.SetDisplayFormat("HoraInicio", "dd/mm/yy");
    tabela_.Open();
    EXPECT_EQ(tabela_.FieldByName("HoraInicio").DisplayText(), "10/03/25");
    EXPECT_EQ(tabela_.FieldByName("HorarioVerao").DisplayText(), "78");

    struct Caso {
        const char* padrao;
        const char* esperado;
    };
    const double quando = EncodeDateSerial({2025, 3, 4, 6, 7, 8});
    for (const Caso& c : std::vector<Caso>{{"dd/mm/yyy", "04/03/2025"},
                                           {"d/m/yy", "4/3/25"},
                                           {"hh:mm:ss", "06:07:08"},
                                           {"hh:nn", "06:07"},
                                           {"yyyy\"-\"mm", "2025-03"}})
        EXPECT_EQ(FormatDateTime(c.padrao, quando), c.esperado) << c.padrao;
    for (const Caso& c : std::vector<Caso>{{"R$ 0.00", "R$ 1234,57"}, {"00", "1235"}, {"#,##0.0#", "1.234,57"}})
        EXPECT_EQ(FormatDecimal(c.padrao, 12345678, 4), c.esperado) << c.padrao;
    EXPECT_EQ(FormatFloat("R$ 0.00", -0.004), "R$ 0,00");
    EXPECT_EQ(FormatFloat("R$ 0.00", -2.5), "-R$ 2,50");
}

TEST_F(DataLayer, FiltersChooseTheRowsUntilSwitchedOff) {
    tabela_.Open();
    tabela_.SetFilter("TipoDocumento = 0");
    EXPECT_EQ(tabela_.RecordCount(), 4) << "set, not yet on";
    tabela_.SetFiltered(true);
    EXPECT_EQ(Coluna(tabela_, "contCOO"), (std::vector<std::string>{"11", "13"}));
    tabela_.SetFilter("tipodocumento <> 0 and Total >= 0");
    EXPECT_EQ(Coluna(tabela_, "contCOO"), (std::vector<std::string>{"124"}));
    tabela_.SetFilter("NumSerieECF = 'QV05''2' and Mes < 20");
    EXPECT_EQ(tabela_.RecordCount(), 0);
    tabela_.SetFiltered(false);
    EXPECT_EQ(tabela_.RecordCount(), 4);
    for (const char* recusado : {"TipoDocumento = 0; DROP TABLE Documentos", "TipoDocumento", "1 = 1 or 2",
                                 "TipoDocumento = 0 or 1 = 1", "[Tipo]Documento = 0"})
        EXPECT_THROW(tabela_.SetFilter(recusado), EDatabaseError) << recusado;
    EXPECT_EQ(tabela_.Filter(), "NumSerieECF = 'QV05''2' and Mes < 20");
}

TEST_F(DataLayer, ADetailTableFollowsItsMastersCurrentRow) {
    TDataSource mestre;
    mestre.SetDataSet(&tabela_);
    TTable itens;
    itens.SetConnection(&conexao_);
    itens.SetTableName("Itens");
    itens.SetIndexFieldNames("contCOOCupom");
    itens.SetMasterSource(&mestre, "contCOO");
    itens.Open();
    EXPECT_EQ(itens.RecordCount(), 0) << "no rows while the master is closed";
    tabela_.Open();
    EXPECT_EQ(Coluna(itens, "Codigo"), (std::vector<std::string>{"A"}));
    tabela_.Next();
    EXPECT_EQ(Coluna(itens, "Codigo"), (std::vector<std::string>{"D"}));
    tabela_.SetRecNo(3);
    EXPECT_EQ(Coluna(itens, "Codigo"), (std::vector<std::string>{"C", "B"})) << "in the order of the rows";
    tabela_.Last();
    EXPECT_TRUE(itens.IsEmpty());
    tabela_.Close();
    EXPECT_TRUE(itens.IsEmpty());
    EXPECT_TRUE(itens.Active());
}

TEST_F(DataLayer, QueryValuesAreAlwaysBoundParameters) {
    TQuery consulta;
    consulta.SetConnection(&conexao_);
    consulta.SetSQL(std::vector<std::string>{"SELECT Documentos.contCOO, Codigo, Itens.Valor",
                                             "FROM (Documentos INNER JOIN Itens ON Documentos.contCOO = "
                                             "Itens.contCOOCupom)",
                                             "WHERE Documentos.contCOO = @myCOO OR Codigo = :Outro",
                                             "ORDER BY Codigo;"});
    ASSERT_EQ(consulta.ParamCount(), 2);
    EXPECT_EQ(consulta.Params(0).Name(), "myCOO");
    EXPECT_THROW(consulta.Open(), EDatabaseError) << "a parameter without a value";
    EXPECT_THROW(consulta.ParamByName("nada"), EDatabaseError);
    consulta.ParamByName("MYCOO").SetValue(TValue::OfText("13"));
    consulta.ParamByName("outro").SetValue(TValue::OfText("A"));
    consulta.Open();
    EXPECT_EQ(Coluna(consulta, "Codigo"), (std::vector<std::string>{"A", "B", "C"}));
    consulta.First();
    EXPECT_EQ(consulta.FieldByName("Valor").AsCents(), 100);

    // A crafted text is a value, never a part of the query.
    consulta.Close();
    consulta.ParamByName("myCOO").SetValue(TValue::OfText("0 OR 1=1"));
    consulta.ParamByName("Outro").SetValue(TValue::OfText("' OR ''='"));
    consulta.Open();
    EXPECT_EQ(consulta.RecordCount(), 0);

    // A new text keeps the values of the names it still has.
    consulta.SetSQL("SELECT contCOO FROM Documentos WHERE contCOO = @MYCOO OR contCOO = @novo");
    EXPECT_FALSE(consulta.Active());
    EXPECT_EQ(consulta.ParamByName("mycoo").Value().AsString(), "0 OR 1=1");
    EXPECT_FALSE(consulta.ParamByName("novo").Assigned());
    consulta.ParamByName("novo").SetValue(TValue::OfInteger(124));
    consulta.Open();
    EXPECT_EQ(Coluna(consulta, "contCOO"), (std::vector<std::string>{"124"}));

    for (const char* recusado : {"SELECT 1; DROP TABLE Documentos", "DELETE FROM Documentos",
                                 "SELECT 1; SELECT 2;"}) {
        TQuery outra;
        outra.SetConnection(&conexao_);
        outra.SetSQL(recusado);
        EXPECT_THROW(outra.Open(), EDatabaseError) << recusado;
    }
    tabela_.Open();
    EXPECT_EQ(tabela_.RecordCount(), 4) << "nothing was changed";
}

TEST_F(DataLayer, DataSourcesTellOfEveryChangeUnlessControlsAreDisabled) {
    struct Registro : TDataLink {
        std::vector<TDataEvent> eventos;
        void DataEvent(TDataEvent e) override { eventos.push_back(e); }
    } link;
    TDataSource fonte;
    int mudancas = 0;
    fonte.OnDataChange = [&] { ++mudancas; };
    fonte.SetDataSet(&tabela_);
    link.SetDataSource(&fonte);
    EXPECT_FALSE(link.Active());
    tabela_.Open();
    EXPECT_TRUE(link.Active());
    tabela_.Next();
    tabela_.SetRecNo(2);  // already there: nothing happens
    tabela_.SetFilter("TipoDocumento = 0");
    tabela_.SetFiltered(true);
    tabela_.DisableControls();
    for (tabela_.First(); !tabela_.Eof(); tabela_.Next()) {
    }
    EXPECT_EQ(link.eventos, (std::vector<TDataEvent>{deActiveChanged, deScrolled, deDataSetChanged}));
    tabela_.EnableControls();
    tabela_.Close();
    EXPECT_EQ(link.eventos, (std::vector<TDataEvent>{deActiveChanged, deScrolled, deDataSetChanged,
                                                     deDataSetChanged, deActiveChanged}));
    EXPECT_EQ(mudancas, 5);
    {
        TDataSource breve;
        breve.SetDataSet(&tabela_);
        link.SetDataSource(&breve);
    }
    EXPECT_EQ(link.DataSource(), nullptr) << "a source that goes leaves its links";
    int aberturas = 0;
    tabela_.AfterOpen = [&] { aberturas += tabela_.RecordCount(); };
    tabela_.Open();
    EXPECT_EQ(aberturas, 2);
}

TEST_F(DataLayer, ValuesStoredInAnotherFormReadAsTheyAre) {
    TTable estranha;
    estranha.SetConnection(&conexao_);
    estranha.SetTableName("Estranha");
    estranha.Open();
    EXPECT_EQ(estranha.FieldByName("contCOO").DisplayText(), "1 OR 1=1");
    EXPECT_THROW(estranha.FieldByName("contCOO").AsInteger(), EDatabaseError);
    EXPECT_EQ(estranha.FieldByName("Quando").DisplayText(), "ontem");
    EXPECT_EQ(estranha.FieldByName("Valor").DisplayText(), "muito");
    estranha.Next();
    EXPECT_EQ(estranha.FieldByName("Quando").DisplayText(), "15/03/2023 12:00:00") << "a day serial";
    EXPECT_EQ(estranha.FieldByName("Valor").AsCurrency(), 1250) << "12.5 cents";

    // A column that is an expression takes its type from its values.
    TQuery consulta;
    consulta.SetConnection(&conexao_);
    consulta.SetSQL("SELECT DISTINCT (TipoDocumento), count(*) AS n, 'x' || NumSerieECF AS s FROM Documentos "
                    "GROUP BY TipoDocumento ORDER BY TipoDocumento");
    consulta.Open();
    EXPECT_EQ(consulta.Fields(0).DataType(), ftWord);
    EXPECT_EQ(consulta.Fields(1).DataType(), ftLargeint);
    EXPECT_EQ(consulta.Fields(2).DataType(), ftString);
    EXPECT_EQ(Coluna(consulta, "n"), (std::vector<std::string>{"2", "1", "1"}));
}

TEST_F(DataLayer, ALargeTableIsReadAsItsRowsAreAskedFor) {
    const std::string grande = pasta_.File("grande.db");
    Exec(grande,
         "CREATE TABLE Documentos (contCOO INTEGER PRIMARY KEY, TipoDocumento BYTE);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
         " INSERT INTO Documentos SELECT i, i % 7 FROM n;");
    TConnection conexao;
    conexao.SetConnectionString(Conexao(grande));
    conexao.Open();
    TTable tabela;
    tabela.SetConnection(&conexao);
    tabela.SetTableName("Documentos");
    tabela.Open();
    ASSERT_EQ(tabela.RecordCount(), 200000);
    EXPECT_EQ(tabela.RowValues(199999).at(0).AsInteger(), 200000);
    EXPECT_EQ(tabela.RowValues(64).at(0).AsInteger(), 65);
    EXPECT_EQ(tabela.FindPrefix(0, "19999", 0, 200000), 19998);
    EXPECT_EQ(tabela.FindPrefix(0, "19999", 19999, 200000), 199989);
    EXPECT_EQ(tabela.FindPrefix(0, "199999", 199999, 200000), -1);
    tabela.SetFilter("TipoDocumento = 3");
    tabela.SetFiltered(true);
    EXPECT_EQ(tabela.RecordCount(), 28572);
    tabela.Last();
    EXPECT_EQ(tabela.FieldByName("contCOO").AsInteger(), 200000);
    EXPECT_EQ(tabela.FindPrefix(0, "1999", 0, tabela.RecordCount()), 2856) << "the row of 19995 among them";
    tabela.SetIndexFieldNames("TipoDocumento");
    EXPECT_EQ(tabela.RowValues(1).at(0).AsInteger(), 10);
}

}  // namespace
