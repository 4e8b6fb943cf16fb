// The advanced reading's choices as tables: the list rule of its multiple
// choices and the controls its outputs and a run enable (the dialog that
// applies them is AdvancedReading's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadingChoices.h"

using Texts = std::vector<std::string>;

TEST(ReadingChoicesRules, ListRuleAsATable) {
    const Texts items = {"Nenhum", "A", "B", "Todos"};
    struct Case {
        std::vector<bool> before;
        int caret;
        std::vector<bool> after;
    };
    const Case cases[] = {
        {{false, true, false, false}, 1, {false, true, false, false}},
        {{true, true, false, false}, 1, {false, true, false, false}},    // a pick drops "Nenhum"
        {{false, true, true, true}, 3, {false, true, true, true}},      // all selects everything
        {{false, false, true, true}, 3, {false, true, true, true}},
        {{false, true, true, true}, 1, {false, true, true, false}},     // another click drops all
        {{true, true, true, false}, 0, {true, false, false, false}},    // "Nenhum" clears the rest
        {{false, false, false, false}, 2, {true, false, false, false}}, // nothing left: "Nenhum"
    };
    for (const Case& test : cases) EXPECT_EQ(ApplyListRule(items, test.before, test.caret, "Todos"), test.after);
    EXPECT_EQ(SelectedFlags(kSintegraChoices, {"Tipo 60M", "Tipo 75"}), 0x21);
    EXPECT_EQ(SelectedFlags(kSintegraChoices, {"Tipo 60M", "Todos os Relatórios"}), 0x7F);
}

TEST(ReadingChoicesRules, EnabledControlsAsATable) {
    struct Case {
        ReadingOutputs ticked;  // mirror, Ato COTEPE, Sintegra, SPED
        bool running;
        // start, documents, memories, Sintegra types, SPED profile, CRZ, COO, idle controls
        bool start, documents, memories, sintegraTypes, spedProfile, byCrz, byCoo, idle;
    };
    const Case cases[] = {
        {{false, false, false, false}, false, false, false, false, false, false, true, true, true},
        {{true, false, false, false}, false, true, true, false, false, false, true, true, true},
        {{false, true, false, false}, false, true, false, true, false, false, true, false, true},
        {{false, false, true, false}, false, true, false, false, true, false, false, false, true},
        {{false, false, false, true}, false, true, false, false, false, true, false, false, true},
        {{true, true, true, true}, false, true, true, true, true, true, false, false, true},
        // A running reading holds the start and the idle controls; the rest stays as the outputs leave it.
        {{true, true, false, false}, true, false, true, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const ReadingControls got = EnabledReadingControls(c.ticked, c.running);
        SCOPED_TRACE(testing::Message() << c.ticked.mirror << c.ticked.cotepe << c.ticked.sintegra << c.ticked.sped
                                        << " running " << c.running);
        EXPECT_EQ(got.start, c.start);
        EXPECT_EQ(got.documents, c.documents);
        EXPECT_EQ(got.memories, c.memories);
        EXPECT_EQ(got.sintegraTypes, c.sintegraTypes);
        EXPECT_EQ(got.spedProfile, c.spedProfile);
        EXPECT_EQ(got.byCrz, c.byCrz);
        EXPECT_EQ(got.byCoo, c.byCoo);
        EXPECT_EQ(got.idle, c.idle);
    }
}
