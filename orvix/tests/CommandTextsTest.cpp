// What the console shows of the catalogue and reads back from its controls,
// as tables: the tree's texts and the command an item stands for, option
// items and the value a field's combo text gives, the returned values' text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CommandTexts.h"

TEST(ConsoleTexts, TreeItemsAreNumberedAndReadBack) {
    EXPECT_EQ(GroupItemText(1, "Cupom Fiscal"), "01 - Cupom Fiscal");
    EXPECT_EQ(GroupItemText(20, ""), "20 - ");
    EXPECT_EQ(CommandItemText(2, 30, "Vender Item"), "02.30 - Vender Item");
    EXPECT_EQ(CommandItemText(11, 4, "Excluir"), "11.04 - Excluir");

    struct Case {
        const char* parent;
        const char* item;
        bool command;
        int group, number;
    };
    const Case cases[] = {
        {"", "Comandos", false, 0, 0},                     // the root
        {"Comandos", "01 - Comandos Diretos", false, 0, 0},  // a group
        {"02 - Cupom Fiscal", "02.05 - Obter Subtotal", true, 2, 5},
        {"11 - Exclusões", "11.04 - Excluir Totalizador", true, 11, 4},
        {"19 - Grupo", "19.30 - Último", true, 19, 30},
        {"x1 - Grupo", "01.0y - Comando", true, 0, 0},  // no numbers: no command
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.parent) + " / " + test.item);
        int group = -1, number = -1;
        EXPECT_EQ(CommandOfTreeItem(test.parent, test.item, group, number), test.command);
        if (!test.command) continue;
        EXPECT_EQ(group, test.group);
        EXPECT_EQ(number, test.number);
    }
}

TEST(ConsoleTexts, AComboTextGivesTheValueOfItsOption) {
    EXPECT_EQ(OptionItemText("0", "Não"), "0 - Não");
    EXPECT_EQ(OptionItemText("A1", ""), "A1");
    EXPECT_EQ(OptionItemText("", "Texto"), " - Texto");

    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"0 - Não", "0"},
        {"0000 - Normal - ECF", "0000"},  // cut at the first "-"
        {"115200", "115200"},             // an option without a text
        {"texto digitado", "texto digitado"},
        {" - Texto", ""},  // an option with an empty value
        {"12-34", "1"},    // one character less before the "-", as for an option item
        {"-5", "-5"},      // typed, with no value before a separator: taken whole
        {"", ""},
    };
    for (const Case& test : cases) EXPECT_EQ(ComboFieldValue(test.text), test.value) << test.text;
}

TEST(ConsoleTexts, ReturnedValuesAreListedWithTheLabelsOfTheirPlaces) {
    auto command = std::make_unique<CommandDef>();
    command->nRetornos = 2;
    std::strcpy(command->aszRetornos[0], "Venda bruta");
    std::strcpy(command->aszRetornos[1], "Grande total");
    std::strcpy(command->aszRetornos[2], "left over");  // beyond the labels read
    auto job = std::make_unique<CommandJob>();
    job->nReturned = 3;
    std::strcpy(job->aszReturned[0], "00000000003059");
    std::strcpy(job->aszReturned[1], "000000000000123456");
    std::strcpy(job->aszReturned[2], "extra");
    EXPECT_EQ(ReturnedValuesText(*command, *job),
              "Dados Retornados:          \r\n\r\n"
              "Venda bruta : 00000000003059\r\n"
              "Grande total : 000000000000123456\r\n"
              " : extra\r\n"
              "\r\n");
    job->nReturned = 0;
    EXPECT_EQ(ReturnedValuesText(*command, *job), "Dados Retornados:          \r\n\r\n\r\n");
}
