// The console's catalogue: "comandos.xml" read into the command table, defaults
// written back into it without touching any other byte, and the catalogue that
// ships beside the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommandFile.h"
#include "DispatchTable.h"
#include "ScriptedUi.h"
#include "TestFolders.h"

using orvixtest::ReadFileText;
using orvixtest::WriteFileText;
using winui::test::ScriptedMessageBoxes;

namespace {

// Every text differs, so a value read into the wrong field shows.
const std::string kCatalogue =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<!-- Catálogo de teste -->\r\n"
    "<COMANDOS versao=\"1\">\r\n"
    "\t<GRUPO>\r\n"
    "\t\t<NOME>Cupom &amp; Caixa</NOME>\r\n"
    "\t\t<COMANDO>\r\n"
    "\t\t\t<NOME>Vender Item</NOME>\r\n"
    "\t\t\t<NUMERO>5001</NUMERO>\r\n"
    "\t\t\t<EXTENSAO><VALOR>0000</VALOR><DESCRICAO>Normal</DESCRICAO></EXTENSAO>\r\n"
    "\t\t\t<EXTENSAO><VALOR>0007</VALOR><DESCRICAO>Rápida</DESCRICAO></EXTENSAO>\r\n"
    "\t\t\t<CAMPO><TIPO>COMBO</TIPO><DESCRICAO>Tipo do desconto</DESCRICAO>"
    "<VALOR>0</VALOR><TEXTO>Valor</TEXTO><VALOR>1</VALOR><TEXTO>Percentual</TEXTO></CAMPO>\r\n"
    "\t\t\t<CAMPO id='2'><TIPO>TEXTO</TIPO><DESCRICAO>Preço unitário</DESCRICAO><DEFAULT>10,00</DEFAULT></CAMPO>\r\n"
    "\t\t\t<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>Observação</DESCRICAO><DEFAULT/></CAMPO>\r\n"
    "\t\t\t<RETORNO><DESCRICAO>COO do cupom</DESCRICAO></RETORNO>\r\n"
    "\t\t</COMANDO>\r\n"
    "\t\t<COMANDO>\r\n"
    "\t\t\t<AVANCADO>sim</AVANCADO>\r\n"
    "\t\t\t<NOME>Sangria</NOME>\r\n"
    "\t\t\t<NUMERO>5049</NUMERO>\r\n"
    "\t\t\t<CAMPO><TIPO>TEXTO</TIPO><DESCRICAO>RESERVADO</DESCRICAO><DEFAULT>a &lt; b &#233; &#x20AC;</DEFAULT></CAMPO>\r\n"
    "\t\t</COMANDO>\r\n"
    "\t</GRUPO>\r\n"
    "\t<GRUPO>\r\n"
    "\t\t<NOME>Consultas</NOME>\r\n"
    "\t\t<COMANDO>\r\n"
    "\t\t\t<NOME>Contadores</NOME>\r\n"
    "\t\t\t<NUMERO>5084</NUMERO>\r\n"
    "\t\t\t<RETORNO><DESCRICAO>COO | CRZ</DESCRICAO></RETORNO>\r\n"
    "\t\t\t<RETORNO><DESCRICAO>Segundo valor</DESCRICAO></RETORNO>\r\n"
    "\t\t</COMANDO>\r\n"
    "\t</GRUPO>\r\n"
    "</COMANDOS>\r\n";

// Left unset: reading fills it whole.
std::unique_ptr<CommandTable> NewTable() { return std::unique_ptr<CommandTable>(new CommandTable); }

// The catalogue text with one piece replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A piece that is not found fails the test, naming that piece, and the text comes back
    // unchanged, so the later comparison fails as well instead of passing by chance.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each test gets its own temporary folder, and "comandos.xml" inside it is the file that the reads
// and saves work on.
class CommandCatalogue : public testing::Test {
protected:
    CommandCatalogue() : folder_("catalogue"), path_(folder_.File("comandos.xml")) {}

    // Reads a catalogue text; no message box may appear.
    std::unique_ptr<CommandTable> Read(const std::string& text) {
        // The text is written to disk first because LoadCommandFile takes a path, not a string,
        // and it has to return 1 on success.
        WriteFileText(path_, text);
        auto table = NewTable();
        // Any message box raised while this object lives is counted, and the count must stay zero,
        // so a text that the reader reports as faulty fails here.
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(LoadCommandFile(path_.c_str(), *table), 1);
        EXPECT_EQ(boxes.Count(), 0u);
        return table;
    }

    // Saves one command's defaults; no message box may appear.
    int Save(const CommandTable& table, int group, int command) {
        ScriptedMessageBoxes boxes;
        // The return value goes back to the caller because some tests expect 0 (nothing written)
        // and others expect 1.
        const int saved = SaveCommandDefaults(path_.c_str(), group, command, table);
        EXPECT_EQ(boxes.Count(), 0u);
        return saved;
    }

    orvixtest::TempFolder folder_;
    const std::string path_;
};

// A small catalogue: one group and one command holding the given elements.
std::string OneCommand(const std::string& elements) {
    // Only the elements inside COMANDO vary, so each case below shows how the reader treats one
    // arrangement of them.
    return "<COMANDOS><GRUPO><NOME>G</NOME><COMANDO>" + elements + "</COMANDO></GRUPO></COMANDOS>";
}

}  // namespace

// The reader walks kCatalogue in order, so aGrupos[0] is "Cupom & Caixa" with its two commands and
// aGrupos[1] is "Consultas".
TEST_F(CommandCatalogue, ReadsEveryElementIntoItsField) {
    const auto table = Read(kCatalogue);
    const CommandGroup& cupom = table->aGrupos[0];
    // The entity &amp; in the group name is turned back into a plain '&' when it is read.
    EXPECT_STREQ(cupom.szNome, "Cupom & Caixa");

    const CommandDef& vender = cupom.aComandos[0];
    EXPECT_EQ(vender.bAvancado, 0);
    EXPECT_STREQ(vender.szNome, "Vender Item");
    EXPECT_STREQ(vender.szNumero, "5001");
    ASSERT_EQ(vender.nExtensoes, 2);
    EXPECT_STREQ(vender.aExtensoes[0].szValor, "0000");
    EXPECT_STREQ(vender.aExtensoes[0].szDescricao, "Normal");
    EXPECT_STREQ(vender.aExtensoes[1].szValor, "0007");
    EXPECT_STREQ(vender.aExtensoes[1].szDescricao, "Rápida");
    ASSERT_EQ(vender.nCampos, 3);
    const CommandField& tipo = vender.aCampos[0];
    EXPECT_EQ(tipo.bCombo, 1);
    EXPECT_STREQ(tipo.szDescricao, "Tipo do desconto");
    ASSERT_EQ(tipo.nOpcoes, 2);
    EXPECT_STREQ(tipo.aOpcoes[0].szValor, "0");
    EXPECT_STREQ(tipo.aOpcoes[0].szTexto, "Valor");
    EXPECT_STREQ(tipo.aOpcoes[1].szValor, "1");
    EXPECT_STREQ(tipo.aOpcoes[1].szTexto, "Percentual");
    // The drop-down field's szDefault stays empty because the COMBO CAMPO in kCatalogue has no
    // DEFAULT element.
    EXPECT_STREQ(tipo.szDefault, "");
    EXPECT_EQ(vender.aCampos[1].bCombo, 0);
    EXPECT_STREQ(vender.aCampos[1].szDescricao, "Preço unitário");
    EXPECT_STREQ(vender.aCampos[1].szDefault, "10,00");
    EXPECT_EQ(vender.aCampos[1].nOpcoes, 0);
    EXPECT_STREQ(vender.aCampos[2].szDescricao, "Observação");
    // A self-closing <DEFAULT/> reads as an empty default, the same as a missing one.
    EXPECT_STREQ(vender.aCampos[2].szDefault, "");
    ASSERT_EQ(vender.nRetornos, 1);
    EXPECT_STREQ(vender.aszRetornos[0], "COO do cupom");

    const CommandDef& sangria = cupom.aComandos[1];
    EXPECT_EQ(sangria.bAvancado, 1);
    EXPECT_STREQ(sangria.szNome, "Sangria");
    EXPECT_STREQ(sangria.szNumero, "5049");
    ASSERT_EQ(sangria.nCampos, 1);
    EXPECT_STREQ(sangria.aCampos[0].szDescricao, "RESERVADO");
    // The file declares windows-1252, and the test expects character references to become single
    // bytes of that code page: &#233; becomes 0xE9 and &#x20AC; becomes 0x80.
    EXPECT_STREQ(sangria.aCampos[0].szDefault, "a < b \xE9 \x80");
    EXPECT_EQ(sangria.nExtensoes, 0);
    EXPECT_EQ(sangria.nRetornos, 0);
    // Slots past the last command of a group stay with an empty name, which is how unused slots
    // are told apart from used ones.
    EXPECT_STREQ(cupom.aComandos[2].szNome, "");

    const CommandGroup& consultas = table->aGrupos[1];
    EXPECT_STREQ(consultas.szNome, "Consultas");
    ASSERT_EQ(consultas.aComandos[0].nRetornos, 2);
    EXPECT_STREQ(consultas.aComandos[0].aszRetornos[0], "COO | CRZ");
    EXPECT_STREQ(consultas.aComandos[0].aszRetornos[1], "Segundo valor");
    EXPECT_EQ(consultas.aComandos[0].nCampos, 0);
    EXPECT_STREQ(table->aGrupos[2].szNome, "");
}

// Each case shows that, inside a command, NOME, NUMERO, EXTENSAO, CAMPO and RETORNO are searched
// for only after what was found before them, so an element out of that order is missed or hides
// later ones.
TEST_F(CommandCatalogue, LooksUpElementsOnlyForwardInTheirOrder) {
    struct Case {
        const char* what;
        std::string xml;
        std::function<void(const CommandTable&)> check;
    };
    const std::vector<Case> cases = {
        {"a group or a command without a name keeps its slot",
         "<COMANDOS><GRUPO><COMANDO><NOME>A</NOME></COMANDO></GRUPO><GRUPO><NOME>B</NOME>"
         "<COMANDO><NUMERO>1</NUMERO></COMANDO><COMANDO><NOME>C</NOME></COMANDO></GRUPO></COMANDOS>",
         [](const CommandTable& t) {
             // The first group has no NOME, yet it still takes slot 0 and its command is read. The
             // second group's first command has no NOME and still takes slot 0, so "C" lands in
             // slot 1.
             EXPECT_STREQ(t.aGrupos[0].szNome, "");
             EXPECT_STREQ(t.aGrupos[0].aComandos[0].szNome, "A");
             EXPECT_STREQ(t.aGrupos[1].szNome, "B");
             EXPECT_STREQ(t.aGrupos[1].aComandos[0].szNome, "");
             EXPECT_STREQ(t.aGrupos[1].aComandos[0].szNumero, "1");
             EXPECT_STREQ(t.aGrupos[1].aComandos[1].szNome, "C");
         }},
        {"AVANCADO after NOME hides the name", OneCommand("<NOME>N</NOME><AVANCADO/><NUMERO>7</NUMERO>"),
         [](const CommandTable& t) {
             const CommandDef& c = t.aGrupos[0].aComandos[0];
             // AVANCADO is looked for before NOME. Finding it after NOME moves the search past the
             // name, so szNome stays empty while NUMERO, which comes later, is still read.
             EXPECT_EQ(c.bAvancado, 1);
             EXPECT_STREQ(c.szNome, "");
             EXPECT_STREQ(c.szNumero, "7");
         }},
        {"no NUMERO, no extensions, fields or labels",
         OneCommand("<NOME>N</NOME><EXTENSAO><VALOR>1</VALOR></EXTENSAO>"
                    "<CAMPO><TIPO>X</TIPO><DESCRICAO>D</DESCRICAO></CAMPO><RETORNO><DESCRICAO>R</DESCRICAO></RETORNO>"),
         [](const CommandTable& t) {
             const CommandDef& c = t.aGrupos[0].aComandos[0];
             // Without NUMERO the name is kept, but no extension, field or label is read, even
             // though the text contains all three.
             EXPECT_STREQ(c.szNome, "N");
             EXPECT_EQ(c.nExtensoes, 0);
             EXPECT_EQ(c.nCampos, 0);
             EXPECT_EQ(c.nRetornos, 0);
         }},
        {"an empty extension still counts",
         OneCommand("<NUMERO>1</NUMERO><EXTENSAO/><EXTENSAO><DESCRICAO>D</DESCRICAO><VALOR>V</VALOR></EXTENSAO>"),
         [](const CommandTable& t) {
             const CommandDef& c = t.aGrupos[0].aComandos[0];
             ASSERT_EQ(c.nExtensoes, 2);
             // <EXTENSAO/> takes slot 0 with an empty value. In the second extension VALOR is
             // found first, and DESCRICAO is looked for only after it, so the earlier DESCRICAO is
             // missed.
             EXPECT_STREQ(c.aExtensoes[0].szValor, "");
             EXPECT_STREQ(c.aExtensoes[1].szValor, "V");
             EXPECT_STREQ(c.aExtensoes[1].szDescricao, "") << "DESCRICAO before VALOR is not found";
         }},
        {"options: a value followed by a value has no text; a text before the first value is not read",
         OneCommand("<NUMERO>1</NUMERO><CAMPO><TIPO>COMBO</TIPO><DESCRICAO>D</DESCRICAO><TEXTO>antes</TEXTO>"
                    "<VALOR>a</VALOR><VALOR>b</VALOR><TEXTO>de b</TEXTO><DEFAULT>x</DEFAULT></CAMPO>"),
         [](const CommandTable& t) {
             // Options are read as VALOR followed by an optional TEXTO. Here "antes" comes before
             // any VALOR and is dropped, "a" has no text because the next element is another
             // VALOR, and "b" takes "de b".
             const CommandField& field = t.aGrupos[0].aComandos[0].aCampos[0];
             EXPECT_EQ(field.bCombo, 1);
             ASSERT_EQ(field.nOpcoes, 2);
             EXPECT_STREQ(field.aOpcoes[0].szValor, "a");
             EXPECT_STREQ(field.aOpcoes[0].szTexto, "");
             EXPECT_STREQ(field.aOpcoes[1].szValor, "b");
             EXPECT_STREQ(field.aOpcoes[1].szTexto, "de b");
             EXPECT_STREQ(field.szDefault, "") << "a drop-down field has no default";
         }},
        {"a drop-down field without values, and \"combo\" that is not COMBO",
         OneCommand("<NUMERO>1</NUMERO><CAMPO><TIPO>COMBO</TIPO><DESCRICAO>L</DESCRICAO></CAMPO>"
                    "<CAMPO><TIPO>combo</TIPO><DESCRICAO>E</DESCRICAO><VALOR>v</VALOR><DEFAULT>d</DEFAULT></CAMPO>"),
         [](const CommandTable& t) {
             // The type match is case-sensitive: "combo" gives an ordinary field whose VALOR is
             // ignored and whose DEFAULT is read.
             const CommandDef& c = t.aGrupos[0].aComandos[0];
             ASSERT_EQ(c.nCampos, 2);
             EXPECT_EQ(c.aCampos[0].bCombo, 1);
             EXPECT_EQ(c.aCampos[0].nOpcoes, 0);
             EXPECT_EQ(c.aCampos[1].bCombo, 0);
             EXPECT_EQ(c.aCampos[1].nOpcoes, 0);
             EXPECT_STREQ(c.aCampos[1].szDefault, "d");
         }},
        {"fields need a type and then a label; labels need a DESCRICAO",
         OneCommand("<NUMERO>1</NUMERO><CAMPO><DESCRICAO>sem tipo</DESCRICAO></CAMPO>"
                    "<CAMPO><DESCRICAO>antes</DESCRICAO><TIPO>COMBO</TIPO></CAMPO>"
                    "<CAMPO><TIPO>T</TIPO><DESCRICAO>segundo</DESCRICAO><DEFAULT>2</DEFAULT></CAMPO>"
                    "<RETORNO/><RETORNO><DESCRICAO>r</DESCRICAO></RETORNO>"),
         [](const CommandTable& t) {
             // Only the third CAMPO has TIPO followed by DESCRICAO, so it is the one field read.
             // The first has no TIPO, and the second has its DESCRICAO before its TIPO. The empty
             // RETORNO adds no label.
             const CommandDef& c = t.aGrupos[0].aComandos[0];
             ASSERT_EQ(c.nCampos, 1);
             EXPECT_EQ(c.aCampos[0].bCombo, 0);
             EXPECT_STREQ(c.aCampos[0].szDescricao, "segundo");
             EXPECT_STREQ(c.aCampos[0].szDefault, "2");
             ASSERT_EQ(c.nRetornos, 1);
             EXPECT_STREQ(c.aszRetornos[0], "r");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // SCOPED_TRACE attaches the case's description to any failure inside check, because all
        // cases run in one test.
        test.check(*Read(test.xml));
    }
}

// Each list holds one more entry than the table is expected to keep (21 groups, 31 commands, 13
// extensions, 17 options, 101 labels). The extra entries must be dropped without a message box and
// without disturbing what was kept.
TEST_F(CommandCatalogue, KeepsWhatFitsTheTableAndIgnoresTheRest) {
    std::string fields, extensions, options, labels;
    // Seventeen plain fields (F1 to F17) follow the drop-down field, so 18 CAMPO elements are
    // offered in all.
    for (int i = 1; i <= 17; ++i) {
        fields += "<CAMPO><TIPO>T</TIPO><DESCRICAO>F" + std::to_string(i) + "</DESCRICAO></CAMPO>";
        options += "<VALOR>" + std::to_string(i) + "</VALOR><TEXTO>t" + std::to_string(i) + "</TEXTO>";
    }
    for (int i = 1; i <= 13; ++i) extensions += "<EXTENSAO><VALOR>" + std::to_string(i) + "</VALOR></EXTENSAO>";
    for (int i = 1; i <= 101; ++i) labels += "<RETORNO><DESCRICAO>R" + std::to_string(i) + "</DESCRICAO></RETORNO>";
    const std::string longName(150, 'n');
    const std::string full = "<NOME>" + longName + "</NOME><NUMERO>123456</NUMERO>" + extensions +
                             "<CAMPO><TIPO>COMBO</TIPO><DESCRICAO>" + std::string(120, 'd') + "</DESCRICAO>" +
                             options + "</CAMPO>" + fields + labels;
    std::string groups;
    for (int g = 1; g <= 21; ++g) {
        groups += "<GRUPO><NOME>G" + std::to_string(g) + "</NOME>";
        for (int c = 1; c <= 31; ++c)
            groups += "<COMANDO>" + (g == 1 && c == 1 ? full : "<NOME>C" + std::to_string(c) + "</NOME>") + "</COMANDO>";
        groups += "</GRUPO>";
    }
    const auto table = Read("<COMANDOS>" + groups + "</COMANDOS>");

    // Group 20, at index 19, and its command 30, at index 29, are the last slots expected to be
    // filled.
    EXPECT_STREQ(table->aGrupos[19].szNome, "G20");
    EXPECT_STREQ(table->aGrupos[19].aComandos[29].szNome, "C30");
    const CommandDef& command = table->aGrupos[0].aComandos[0];
    // The expected sizes are 99 name characters, 4 digits of "123456", and 102 of the 120
    // description characters.
    EXPECT_EQ(std::string(command.szNome), longName.substr(0, 99));
    EXPECT_STREQ(command.szNumero, "1234");
    ASSERT_EQ(command.nExtensoes, 12);
    EXPECT_STREQ(command.aExtensoes[11].szValor, "12");
    // Sixteen fields are kept: the drop-down at index 0 plus F1 to F15, so index 15 holds "F15"
    // and F16 and F17 are dropped.
    ASSERT_EQ(command.nCampos, 16);
    EXPECT_EQ(std::string(command.aCampos[0].szDescricao), std::string(102, 'd'));
    ASSERT_EQ(command.aCampos[0].nOpcoes, 16);
    EXPECT_STREQ(command.aCampos[0].aOpcoes[15].szValor, "16");
    EXPECT_STREQ(command.aCampos[0].aOpcoes[15].szTexto, "t16");
    EXPECT_STREQ(command.aCampos[15].szDescricao, "F15");
    // Of 101 labels, 100 are kept, and the last one kept is "R100".
    ASSERT_EQ(command.nRetornos, 100);
    EXPECT_STREQ(command.aszRetornos[99], "R100");
}

// Saving with nothing changed must give back kCatalogue byte for byte: the declaration, the
// comment, the CRLF line ends, the tabs and the id attribute.
TEST_F(CommandCatalogue, SavingUnchangedDefaultsRewritesTheSameBytes) {
    const auto table = Read(kCatalogue);
    ASSERT_EQ(Save(*table, 0, 0), 1);
    EXPECT_EQ(ReadFileText(path_), kCatalogue);
    // Command 1's default was read as "a < b é €" from entities. Writing it back must keep the
    // file's original entity spelling rather than put the decoded text in its place.
    ASSERT_EQ(Save(*table, 0, 1), 1);
    EXPECT_EQ(ReadFileText(path_), kCatalogue) << "the entity forms of an unchanged text stay";
}

TEST_F(CommandCatalogue, ASavedDefaultChangesOnlyItsElementsText) {
    auto table = Read(kCatalogue);
    // Field 1 is a drop-down field, so field 2's text goes into the first DEFAULT.
    std::strcpy(table->aGrupos[0].aComandos[0].aCampos[1].szDefault, "12,50 < R$ 20 & mais");
    std::strcpy(table->aGrupos[0].aComandos[0].aCampos[2].szDefault, "Pão");
    ASSERT_EQ(Save(*table, 0, 0), 1);
    // The saved text is escaped on writing: '<' becomes &lt; and '&' becomes &amp;. A self-closing
    // <DEFAULT/> is written as an open and a close tag around the new text.
    std::string expected = Replaced(kCatalogue, "<DEFAULT>10,00</DEFAULT>", "<DEFAULT>12,50 &lt; R$ 20 &amp; mais</DEFAULT>");
    expected = Replaced(expected, "<DEFAULT/>", "<DEFAULT>Pão</DEFAULT>");
    EXPECT_EQ(ReadFileText(path_), expected);

    // Reading the saved file again gives the strings that were set, so escaping and unescaping
    // cancel out.
    const auto reread = Read(ReadFileText(path_));
    EXPECT_STREQ(reread->aGrupos[0].aComandos[0].aCampos[1].szDefault, "12,50 < R$ 20 & mais");
    EXPECT_STREQ(reread->aGrupos[0].aComandos[0].aCampos[2].szDefault, "Pão");
}

TEST_F(CommandCatalogue, DefaultsGoBackIntoTheFieldsTheyCameFrom) {
    // The first CAMPO stands before the extensions, so reading skips it; saving must too.
    const std::string text = OneCommand(
        "<NOME>N</NOME><NUMERO>9</NUMERO><CAMPO><TIPO>T</TIPO><DESCRICAO>antes</DESCRICAO><DEFAULT>a</DEFAULT></CAMPO>"
        "<EXTENSAO/><CAMPO><TIPO>T</TIPO><DESCRICAO>depois</DESCRICAO><DEFAULT>b</DEFAULT></CAMPO>"
        "<CAMPO><TIPO>COMBO</TIPO><DESCRICAO>lista</DESCRICAO><DEFAULT>c</DEFAULT></CAMPO>");
    auto table = Read(text);
    CommandDef& command = table->aGrupos[0].aComandos[0];
    // Reading keeps "depois" and the drop-down "lista". The "antes" CAMPO before EXTENSAO is
    // skipped, so its DEFAULT "a" must not take the first field's value.
    ASSERT_EQ(command.nCampos, 2);
    EXPECT_STREQ(command.aCampos[0].szDescricao, "depois");
    std::strcpy(command.aCampos[0].szDefault, "B");
    ASSERT_EQ(Save(*table, 0, 0), 1);
    // Only "b" changes to "B". The drop-down's DEFAULT "c" is left alone, because drop-down fields
    // have no default to write back.
    EXPECT_EQ(ReadFileText(path_), Replaced(text, "<DEFAULT>b</DEFAULT>", "<DEFAULT>B</DEFAULT>"));
}

// The command to save into is found by the group's name, then the command's name and number,
// taking the first match in the file, not by counting slots.
TEST_F(CommandCatalogue, SavesIntoTheFirstCommandOfThatGroupNameNameAndNumber) {
    const std::string command = "<COMANDO><NOME>C</NOME><NUMERO>5</NUMERO>"
                                "<CAMPO><TIPO>T</TIPO><DESCRICAO>d</DESCRICAO><DEFAULT>x</DEFAULT></CAMPO></COMANDO>";
    // Group 0 holds the same command under another name. Group 1 is named G, but its command has
    // number 6. Group 2 holds the command twice.
    const std::string text = "<COMANDOS><GRUPO><NOME>Outro</NOME>" + command + "</GRUPO>" +
                             "<GRUPO><NOME>G</NOME><COMANDO><NOME>C</NOME><NUMERO>6</NUMERO></COMANDO></GRUPO>" +
                             "<GRUPO><NOME>G</NOME>" + command + command + "</GRUPO></COMANDOS>";
    auto table = Read(text);
    ASSERT_STREQ(table->aGrupos[2].szNome, "G");
    std::strcpy(table->aGrupos[2].aComandos[0].aCampos[0].szDefault, "novo");
    ASSERT_EQ(Save(*table, 2, 0), 1);
    const size_t third = text.find("<GRUPO><NOME>G</NOME><COMANDO><NOME>C</NOME><NUMERO>5");
    std::string expected = text;
    // The length 10 is that of "<DEFAULT>x", and the search starts in the third group, so only the
    // first copy of the command there changes.
    expected.replace(expected.find("<DEFAULT>x", third), 10, "<DEFAULT>novo");
    EXPECT_EQ(ReadFileText(path_), expected);

    // No command of that name and number: nothing is written.
    WriteFileText(path_, text);
    // With number 7 no command matches, so Save returns 0 and the file rewritten just above stays
    // as it was.
    std::strcpy(table->aGrupos[2].aComandos[0].szNumero, "7");
    EXPECT_EQ(Save(*table, 2, 0), 0);
    EXPECT_EQ(ReadFileText(path_), text);
}

TEST_F(CommandCatalogue, AFaultyCatalogueShowsTheReadersTextAndKeepsWhatCameBefore) {
    // The closing tag "</NOMES>" does not match "<NOME>", which breaks the catalogue on the line
    // of "Sangria".
    const std::string faulty = Replaced(kCatalogue, "<NOME>Sangria</NOME>", "<NOME>Sangria</NOMES>");
    WriteFileText(path_, faulty);
    auto table = NewTable();
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        // Even with a fault the load returns 1. The one box, of type MB_OK, shows the reader's
        // position and message.
        EXPECT_EQ(LoadCommandFile(path_.c_str(), *table), 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro no XML (linha 18, coluna 19): marca de fechamento diferente da marca aberta.");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
    }
    EXPECT_STREQ(table->aGrupos[0].aComandos[0].szNome, "Vender Item");
    EXPECT_EQ(table->aGrupos[0].aComandos[0].nCampos, 3);
    // The fault stops reading right after Sangria's name, so its number stays empty and the second
    // group is never reached.
    EXPECT_STREQ(table->aGrupos[0].aComandos[1].szNome, "Sangria");
    EXPECT_STREQ(table->aGrupos[0].aComandos[1].szNumero, "");
    EXPECT_STREQ(table->aGrupos[1].szNome, "");

    // Saving shows the same text and changes the command read before the fault, every other byte kept.
    std::strcpy(table->aGrupos[0].aComandos[0].aCampos[1].szDefault, "7,77");
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        // The save hits the same fault and shows the same box, yet it still writes the default of
        // a command read before the fault and returns 1.
        EXPECT_EQ(SaveCommandDefaults(path_.c_str(), 0, 0, *table), 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro no XML (linha 18, coluna 19): marca de fechamento diferente da marca aberta.");
    }
    EXPECT_EQ(ReadFileText(path_), Replaced(faulty, "<DEFAULT>10,00</DEFAULT>", "<DEFAULT>7,77</DEFAULT>"));
}

TEST_F(CommandCatalogue, ACatalogueThatCannotBeRewrittenStaysAsItWas) {
    auto table = Read(kCatalogue);
    std::strcpy(table->aGrupos[0].aComandos[0].aCampos[1].szDefault, "99,99");
    // A read-only catalogue cannot be replaced, so the save has to fail with 0.
    ASSERT_TRUE(::SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Save(*table, 0, 0), 0);
    ::SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileText(path_), kCatalogue);
    // No "comandos.xml.tmp" may be left next to the catalogue after a failed save.
    EXPECT_EQ(::GetFileAttributesA((path_ + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CommandCatalogue, ACatalogueInUseIsNotReplaced) {
    auto table = Read(kCatalogue);
    std::strcpy(table->aGrupos[0].aComandos[0].aCampos[1].szDefault, "99,99");
    // Another program reads it and lets nobody move it.
    HANDLE held = ::CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The save must fail with 0 and leave neither a changed catalogue nor a .tmp file behind.
    EXPECT_EQ(Save(*table, 0, 0), 0);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFileText(path_), kCatalogue);
    EXPECT_EQ(::GetFileAttributesA((path_ + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CommandCatalogue, AMissingCatalogueIsNeitherReadNorWritten) {
    auto table = NewTable();
    // Filling the table with 'x' makes the empty-name check below prove that LoadCommandFile
    // cleared the table, not that it started empty.
    std::memset(table.get(), 'x', sizeof(CommandTable));
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(LoadCommandFile(path_.c_str(), *table), 0);
    EXPECT_STREQ(table->aGrupos[0].szNome, "") << "the table is emptied first";
    // Saving to a missing path returns 0 and does not create the file, and neither call raises a
    // message box.
    EXPECT_EQ(SaveCommandDefaults(path_.c_str(), 0, 0, *table), 0);
    EXPECT_EQ(::GetFileAttributesA(path_.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(CommandCatalogue, TheCatalogueLivesInTheProgramsFolder) {
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, sizeof(program));
    std::string expected = program;
    expected = expected.substr(0, expected.rfind('\\')) + "\\comandos.xml";
    char path[kCommandPathSize];
    ASSERT_TRUE(GetCommandFilePath("comandos.xml", path));
    EXPECT_EQ(std::string(path), expected);
}

// Reads the catalogue that ships beside the program and checks each named command against
// kDispatch.
TEST_F(CommandCatalogue, TheShippedCatalogueDescribesEveryCommandOfThePrinter) {
    auto table = NewTable();
    {
        ScriptedMessageBoxes boxes;
        // LoadCommands is expected to find the shipped catalogue on its own, return 1 and show no
        // message box, so the shipped file reads without a fault.
        ASSERT_EQ(LoadCommands(*table), 1);
        EXPECT_EQ(boxes.Count(), 0u) << "the shipped catalogue is well-formed";
    }
    char path[kCommandPathSize];
    ASSERT_TRUE(GetCommandFilePath("comandos.xml", path));
    const std::string file = ReadFileText(path);
    size_t inFile = 0;
    // Counting "<COMANDO>" misses "<COMANDOS>", since the 'S' comes before '>', so inFile is the
    // number of command elements in the file.
    for (size_t at = 0; (at = file.find("<COMANDO>", at)) != std::string::npos; ++at) ++inFile;

    std::set<int> seen;
    size_t raw = 0, listed = 0;
    for (const CommandGroup& group : table->aGrupos) {
        for (const CommandDef& command : group.aComandos) {
            // An empty name marks an unused slot, and such slots are skipped.
            if (!command.szNome[0]) continue;
            ++listed;
            EXPECT_NE(group.szNome[0], '\0');
            const int number = std::atoi(command.szNumero);
            SCOPED_TRACE(command.szNumero);
            // Every number has exactly four digits and appears only once in the whole catalogue.
            EXPECT_EQ(std::strlen(command.szNumero), 4u);
            EXPECT_TRUE(seen.insert(number).second) << "listed once";
            for (int f = 0; f < command.nCampos; ++f)
                for (int k = 0; k < command.aCampos[f].nOpcoes; ++k)
                    EXPECT_EQ(std::strchr(command.aCampos[f].aOpcoes[k].szValor, '-'), nullptr);
            // Numbers below 5000 are checked as raw commands: each needs at least one extension
            // and at least one label, and is not looked up in kDispatch.
            if (number < 5000) {
                ++raw;
                EXPECT_GT(command.nExtensoes, 0);
                EXPECT_GT(command.nRetornos, 0);
                continue;
            }
            const Dispatch* dispatch = nullptr;
            for (const Dispatch& entry : kDispatch)
                if (entry.code == number) dispatch = &entry;
            ASSERT_NE(dispatch, nullptr) << "a code with a function";
            // For other numbers the kDispatch entry with the same code sets the shape: one field
            // per character of its fields string, as many labels as its returned count, and no
            // extensions.
            ASSERT_EQ(command.nCampos, static_cast<int>(std::strlen(dispatch->fields)));
            EXPECT_EQ(command.nRetornos, dispatch->returned);
            EXPECT_EQ(command.nExtensoes, 0);
            for (int f = 0; f < command.nCampos; ++f) {
                const CommandField& field = command.aCampos[f];
                EXPECT_NE(field.szDescricao[0], '\0');
                // Only fields whose character in the fields string is 'B' get the extra check
                // below.
                if (dispatch->fields[f] != 'B') continue;
                // A flag is 1 or anything else: the choice is between the two.
                ASSERT_EQ(field.bCombo, 1) << "field " << f + 1;
                ASSERT_EQ(field.nOpcoes, 2);
                EXPECT_STREQ(field.aOpcoes[0].szValor, "0");
                EXPECT_STREQ(field.aOpcoes[1].szValor, "1");
            }
        }
    }
    EXPECT_GT(raw, 0u);
    // All numbers are distinct, so this holds only if every kDispatch code appears in the
    // catalogue besides the raw commands.
    EXPECT_EQ(seen.size(), std::size(kDispatch) + raw) << "every code but 5081 is there";
    // If a group or command had fallen past the table's limits, or a command had no name, listed
    // would fall short of inFile.
    EXPECT_EQ(listed, inFile) << "nothing lies beyond the table's limits";
}
