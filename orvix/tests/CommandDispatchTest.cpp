// The console's command dispatch over the simulated printer: what each command
// code calls with the fields it is given, what comes back, the raw path with
// its line and reply, and the workers behind the wait box.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <framework/Thread.h>

#include "CommandDispatch.h"
#include "DialogDriver.h"
#include "DispatchTable.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "WorkerDone.h"

using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Args = std::vector<std::string>;

namespace {

// The wait box has no caption text; its "Cancelar" button.
const char kBox[] = "";
const int kCancelar = 1121;

std::string Quoted(const std::string& text) { return tirelsim::JournalArgument(text.c_str()); }

// A zero-filled job, as the console makes one before each send.
std::unique_ptr<CommandJob> NewJob(int code = 0, const std::vector<std::string>& fields = {}) {
    std::unique_ptr<CommandJob> job(new CommandJob());
    job->nCode = code;
    for (size_t i = 0; i < fields.size(); ++i) std::strcpy(job->aszField[i], fields[i].c_str());
    return job;
}

std::vector<std::string> Returned(const CommandJob& job) {
    return std::vector<std::string>(job.aszReturned, job.aszReturned + job.nReturned);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CommandDispatch : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadPrinterDll());
        // The frame opens the port around the console.
        ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
        Sim().ClearJournal();
    }

    void TearDown() override {
        framework::RefuseThreadStarts(false);
        // A worker a failed test left blocked in the DLL goes on, so that the DLL can go.
        Sim().ClearSwitches();
        EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
        g_Printer.TIREL_Serial_Fechar_Porta();
        ReleasePrinterDll();
    }

    tirelsim::SimFolder& Sim() { return printer_.Sim(); }

    // Sends a command code through the frame, as the console does, and gives the job back.
    std::unique_ptr<CommandJob> Execute(int code, const std::vector<std::string>& fields = {}) {
        auto job = NewJob(code, fields);
        ExecuteCommand(*job);
        return job;
    }

    std::unique_ptr<CommandJob> SendRaw(const std::string& line) {
        auto job = NewJob();
        std::strcpy(job->szCommandLine, line.c_str());
        SendRawCommand(*job);
        return job;
    }

    // The calls since the journal was last cleared, the state queries left out.
    std::vector<tirelsim::JournalCall> CommandCalls() {
        std::vector<tirelsim::JournalCall> calls;
        for (const tirelsim::JournalCall& call : Sim().Journal())
            if (call.name != "TIREL_Obter_Estado_Impressora" && call.name != "TIREL_Obter_Mensagem_Erro")
                calls.push_back(call);
        return calls;
    }

    orvixtest::SimulatedPrinter printer_;
};

}  // namespace

TEST_F(CommandDispatch, AShopSellsThroughTheCodesAndTheStatusCountersAndMirrorShowIt) {
    const auto before = Execute(5084);
    ASSERT_EQ(before->result.nResult, 0);
    ASSERT_EQ(before->nReturned, 1);
    EXPECT_EQ(std::string(before->aszReturned[0]).substr(0, 6), "000029");

    const auto open = Execute(5000, {"", "", "", "", "0"});
    ASSERT_EQ(open->result.nResult, 0) << open->result.szExecucao;
    EXPECT_TRUE(Contains(open->result.szFiscal, "Cupom Fiscal aberto - "));
    for (const std::vector<std::string>& item : {std::vector<std::string>{"7891000100103", "CAFE TORRADO 500G", "01",
                                                                          "3", "2", "12,90", "0", "", "2"},
                                                 std::vector<std::string>{"7896005800019", "LEITE INTEGRAL 1L", "02",
                                                                          "3", "1", "4,79", "0", "", "2"}})
        ASSERT_EQ(Execute(5001, item)->result.nResult, 0) << item[1];
    const auto subtotal = Execute(5004);
    ASSERT_EQ(subtotal->result.nResult, 0);
    EXPECT_EQ(Returned(*subtotal), (std::vector<std::string>{"00000000003059"}));
    ASSERT_EQ(Execute(5005, {"Dinheiro", "50,00", "0", "", ""})->result.nResult, 0);
    const auto close = Execute(5020);
    ASSERT_EQ(close->result.nResult, 0);
    EXPECT_EQ(Returned(*close), (std::vector<std::string>{"000030"})) << "the coupon's COO";

    EXPECT_STREQ(close->result.szExecucao, "( 0000 ) - Resultado sem erro");
    EXPECT_STREQ(close->result.szParametros, "Campos sem erro.");
    EXPECT_STREQ(close->result.szImpressora, "Impressora Online - ");
    EXPECT_STREQ(close->result.szFiscal,
                 "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em operação normal - "
                 "Período de vendas aberto - Documento fechado - ");

    const auto after = Execute(5084);
    ASSERT_EQ(after->nReturned, 1);
    const std::string counters = after->aszReturned[0];
    EXPECT_EQ(counters.substr(0, 6), "000030") << counters;
    EXPECT_EQ(Returned(*Execute(5067)), (std::vector<std::string>{"00000000003059"})) << "gross sale of the day";
    EXPECT_EQ(Returned(*Execute(5070)), (std::vector<std::string>{"00000000001941"})) << "change given";

    // The mirror of that coupon, read by COO into files of a folder of the test.
    orvixtest::TempFolder outputs("dispatch");
    const std::string prefix = outputs.File("Cupom");
    const auto mirror = Execute(5107, {"000030", "000030", "2", "65535", "0", "0", prefix});
    ASSERT_EQ(mirror->result.nResult, 0) << mirror->result.szExecucao;
    const std::string text = orvixtest::ReadFileText(prefix + "_ESP.TXT");
    for (const char* line : {"CAFE TORRADO 500G", "LEITE INTEGRAL 1L", "30,59", "50,00", "19,41"})
        EXPECT_TRUE(Contains(text, line)) << line << "\n" << text;
}

TEST_F(CommandDispatch, EveryCodeCallsItsFunctionWithTheArgumentsItsFieldsGive) {
    ASSERT_EQ(std::size(kDispatch), 169u);
    // Each field text distinct; numbers distinct and written with a blank, a
    // sign and a tail; flags alternate along the command, one way and then the
    // other, so a flag taken from another field shows.
    for (const bool firstFlag : {true, false}) {
        for (const Dispatch& row : kDispatch) {
            const std::string kinds = row.fields;
            if (!firstFlag && kinds.find('B') == std::string::npos) continue;
            SCOPED_TRACE(std::to_string(row.code) + (firstFlag ? "" : ", other flags"));
            auto job = NewJob(row.code);
            Args expected;
            bool flag = firstFlag;
            for (size_t i = 0; i < kinds.size(); ++i) {
                const int field = static_cast<int>(i) + 1;
                std::string text;
                if (kinds[i] == 'S') {
                    text = "texto do campo " + std::to_string(field);
                    expected.push_back(Quoted(text));
                } else if (kinds[i] == 'N') {
                    text = " +" + std::to_string(10 * field + 3) + "-x";
                    expected.push_back(std::to_string(10 * field + 3));
                } else {
                    text = flag ? "1" : "0";
                    expected.push_back(flag ? "1" : "0");
                    flag = !flag;
                }
                std::strcpy(job->aszField[i], text.c_str());
            }
            if (row.code == 5056) expected.insert(expected.end(), {"\"\"", "\"\"", "0", "0"});
            for (int k = 0; k < row.returned; ++k) expected.push_back("OUT");

            // The function only answers: what it is called with is the point here.
            Sim().ClearSwitches();
            Sim().Set(row.function, "result", "0");
            Sim().ClearJournal();
            ExecuteCommandThreadProc(*job);
            const auto journal = Sim().Journal();
            ASSERT_GE(journal.size(), 2u);
            EXPECT_EQ(journal[0].name, row.function);
            EXPECT_EQ(journal[0].args, expected);
            EXPECT_EQ(journal[1].name, "TIREL_Obter_Estado_Impressora") << "then the state";
            EXPECT_EQ(job->result.nResult, 0);
            EXPECT_EQ(job->nReturned, row.returned);
        }
    }
}

TEST_F(CommandDispatch, ByteAndIntResultsBecomeTextsOnlyWhenTheCallSucceeds) {
    struct Case {
        const char* what;
        int code;
        std::vector<std::string> fields;
        std::vector<std::string> returned;
    };
    const Case cases[] = {
        {"paper cutter on", 5097, {}, {"Habilitado"}},
        {"cutter switched off", 5134, {"0"}, {}},
        {"paper cutter off", 5097, {}, {"Desabilitado"}},
        {"no daylight saving", 5104, {}, {"Desabilitado"}},
        {"daylight saving switched", 5127, {}, {}},
        {"daylight saving", 5104, {}, {"Habilitado"}},
        {"no automatic Z", 5121, {}, {"Desabilitada"}},
        {"automatic Z switched on", 5147, {"1"}, {}},
        {"automatic Z", 5121, {}, {"Habilitada"}},
        {"a fourth non-fiscal totalizer", 5126, {"Vale Presente"}, {"4"}},
        {"a fifth", 5126, {"Taxa de Entrega"}, {"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto job = Execute(c.code, c.fields);
        EXPECT_EQ(job->result.nResult, 0) << job->result.szExecucao;
        EXPECT_EQ(Returned(*job), c.returned);
    }
    // A failed call gives no value, not even one converted from the untouched result.
    const auto again = Execute(5126, {"Vale Presente"});
    EXPECT_EQ(again->result.nResult, 3);
    EXPECT_EQ(again->nReturned, 0);
    EXPECT_STREQ(again->aszReturned[0], "");
    Sim().Set("TIREL_Obter_Estado_Corte_Papel", "result", "8");
    const auto refused = Execute(5097);
    EXPECT_EQ(refused->result.nResult, 8);
    EXPECT_EQ(refused->nReturned, 0);
    // Text results count whatever the result.
    Sim().Set("TIREL_Obter_Dados_Ultima_RZ", "result", "6");
    const auto query = Execute(5110);
    EXPECT_EQ(query->result.nResult, 6);
    EXPECT_EQ(query->nReturned, 1);
}

TEST_F(CommandDispatch, QueriesOfSeveralValuesFillThemInOrder) {
    char version[1025] = {}, date[1025] = {}, time[1025] = {};
    ASSERT_EQ(g_Printer.TIREL_Obter_Versao_SWBasicoEX(version, date, time), 0);
    EXPECT_EQ(Returned(*Execute(5116)), (std::vector<std::string>{version, date, time}));

    char daily[1025] = {}, total[1025] = {};
    ASSERT_EQ(g_Printer.TIREL_Obter_Venda_Bruta(daily, total), 0);
    EXPECT_NE(std::string(daily), total);
    EXPECT_EQ(Returned(*Execute(5105)), (std::vector<std::string>{daily, total}));

    ASSERT_EQ(Execute(5000, {"", "", "", "", "0"})->result.nResult, 0);
    ASSERT_EQ(Execute(5001, {"1", "ARROZ 5KG", "01", "3", "1", "20,00", "0", "", "2"})->result.nResult, 0);
    ASSERT_EQ(Execute(5001, {"2", "AGUA 500ML", "04", "3", "2", "1,50", "0", "", "2"})->result.nResult, 0);
    EXPECT_EQ(Returned(*Execute(5061)), (std::vector<std::string>{"01T1800|04S0500", "00000000002000|00000000000300",
                                                                  "00000000000360|00000000000015"}));
}

namespace {

// What a query of several values writes, asked of the DLL directly: its buffers in argument order.
std::vector<std::string> AskedDirectly(int code) {
    char values[3][1025] = {};
    int result = -1;
    switch (code) {
        case 5061:
            result = g_Printer.TIREL_Obter_Tabela_Aliquotas_Cupom(values[0], values[1], values[2]);
            break;
        case 5105:
            result = g_Printer.TIREL_Obter_Venda_Bruta(values[0], values[1]);
            break;
        case 5116:
            result = g_Printer.TIREL_Obter_Versao_SWBasicoEX(values[0], values[1], values[2]);
            break;
        case 5117:
            result = g_Printer.TIREL_Obter_Codigo_Nacional_ECF(values[0], values[1]);
            break;
        case 5119:
            result = g_Printer.TIREL_Obter_Arredonda_Trunca_Fabricacao(values[0], values[1]);
            break;
        case 5120:
            result = g_Printer.TIREL_Obter_Log_Comandos(values[0], values[1]);
            break;
        default:
            ADD_FAILURE() << code << " returns several values: ask it here too";
    }
    EXPECT_EQ(result, 0) << code;
    return {values[0], values[1], values[2]};
}

}  // namespace

TEST_F(CommandDispatch, EveryQueryOfSeveralValuesGivesThemInItsFunctionsOrder) {
    // A printer whose answers all differ: it rounds, makes its own goods, and
    // has a coupon open with two rates.
    Sim().Reset();
    Sim().Set("state", "option.rounding", "A");
    Sim().Set("state", "option.manufacturing", "P");
    Sim().Set("printer", "national_code", "150108");
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
    ASSERT_EQ(Execute(5000, {"", "", "", "", "0"})->result.nResult, 0);
    ASSERT_EQ(Execute(5001, {"1", "ARROZ 5KG", "01", "3", "1", "20,00", "0", "", "2"})->result.nResult, 0);
    ASSERT_EQ(Execute(5001, {"2", "AGUA 500ML", "04", "3", "2", "1,50", "0", "", "2"})->result.nResult, 0);
    int queries = 0;
    for (const Dispatch& row : kDispatch) {
        if (row.returned < 2) continue;
        SCOPED_TRACE(row.code);
        ++queries;
        // Asked twice: the command log tells the last command, which is then this query itself.
        AskedDirectly(row.code);
        std::vector<std::string> expected = AskedDirectly(row.code);
        expected.resize(static_cast<size_t>(row.returned));
        // Each value its own, so that two swapped values show.
        const std::set<std::string> distinct(expected.begin(), expected.end());
        EXPECT_EQ(distinct.size(), expected.size()) << "values alike: the order would not show";
        EXPECT_EQ(distinct.count(""), 0u);
        EXPECT_EQ(Returned(*Execute(row.code)), expected);
    }
    EXPECT_EQ(queries, 6) << "5061, 5105, 5116, 5117, 5119 and 5120";
}

TEST_F(CommandDispatch, FieldTextsAreReadAsNumbersAndFlagsTheWayTheConsoleTypesThem) {
    struct Case {
        const char* text;
        int number;
        int flag;
    };
    const Case cases[] = {
        {"1", 1, 1},
        {"01", 1, 1},
        {"+1", 1, 1},
        {" \t1 ", 1, 1},
        {"1,5", 1, 1},
        {"2", 2, 0},
        {"palavra", 0, 0},
        {"", 0, 0},
        {"-1", -1, 0},
        {"  -17abc", -17, 0},
        {"- 5", 0, 0},
        {"+-5", 0, 0},
        {"0x10", 0, 0},
        {"2147483647", INT_MAX, 0},
        {"2147483648", INT_MAX, 0},
        {"99999999999999999999", INT_MAX, 0},
        {"-2147483648", INT_MIN, 0},
        {"-99999999999", INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldNumber(c.text), c.number) << "\"" << c.text << "\"";
        EXPECT_EQ(FieldFlag(c.text), c.flag) << "\"" << c.text << "\"";
    }
    // As the DLL receives them.
    Sim().Set("TIREL_Config_Habilita_Logotipo", "result", "0");
    for (const char* text : {"+1", "01", "2", "sim", ""}) Execute(5130, {text});
    std::vector<std::string> sent;
    for (const tirelsim::JournalCall& call : Sim().CallsTo("TIREL_Config_Habilita_Logotipo"))
        sent.push_back(call.args.at(0));
    EXPECT_EQ(sent, (Args{"1", "1", "0", "0", "0"}));
}

TEST_F(CommandDispatch, CodesWithoutAFunctionCallNothingAndFailButTheStateIsRead) {
    for (const int code : {5081, 5170, 5999, 4999}) {
        SCOPED_TRACE(code);
        Sim().ClearJournal();
        const auto job = Execute(code, {"1", "2"});
        EXPECT_TRUE(CommandCalls().empty()) << "nothing sent but the state query";
        EXPECT_EQ(Sim().CallsTo("TIREL_Obter_Estado_Impressora").size(), 1u);
        EXPECT_NE(job->result.nResult, 0);
        EXPECT_EQ(job->nReturned, 0);
        EXPECT_EQ(std::string(job->result.szExecucao),
                  "Nenhuma função da impressora corresponde ao comando " + std::to_string(code) + ".");
        EXPECT_STREQ(job->result.szParametros, "Campos sem erro.");
        EXPECT_STREQ(job->result.szComunicacao, "Porta aberta com sucesso.");
        EXPECT_TRUE(Contains(job->result.szFiscal, "Documento fechado - "));
    }
    // A printer that does not answer: the offline text, not the missing function's.
    g_Printer.TIREL_Serial_Fechar_Porta();
    const auto offline = Execute(5081);
    EXPECT_NE(offline->result.nResult, 0);
    EXPECT_STREQ(offline->result.szExecucao, "ERRO - IMPRESSORA OFFLINE OU DESCONECTADA");
}

TEST_F(CommandDispatch, RawLinesAreBuiltSentAndTheirRepliesSplit) {
    // The line: number, the extension's first four characters, the fields.
    auto job = NewJob(0, {"5", "ABC"});
    ASSERT_TRUE(BuildCommandLine(*job, "0801", "0000 - Normal", 2));
    EXPECT_STREQ(job->szCommandLine, "0801|0000|5|ABC");
    ASSERT_TRUE(BuildCommandLine(*job, "0800", "", 0));
    EXPECT_STREQ(job->szCommandLine, "0800|");
    ASSERT_TRUE(BuildCommandLine(*job, "0801", "00", 1));
    EXPECT_STREQ(job->szCommandLine, "0801|00|5");

    const auto sent = SendRaw("0801|0000|5|ABC");
    EXPECT_EQ(sent->result.nResult, 0);
    EXPECT_STREQ(sent->result.szExecucao, "( 0000 ) - Resultado sem erro");
    EXPECT_STREQ(sent->szReply, "0000|0801|0000|5|ABC");
    ASSERT_EQ(CommandCalls().size(), 1u);
    EXPECT_EQ(CommandCalls()[0].name, "TIREL_Send_From_FileEX");
    EXPECT_EQ(CommandCalls()[0].args, (Args{Quoted("0801|0000|5|ABC"), "OUT"}));
    SplitReply(*sent);
    EXPECT_EQ(Returned(*sent), (std::vector<std::string>{"0000", "0801", "0000", "5", "ABC"}));

    // Empty values are dropped and the later ones move up.
    auto gaps = NewJob(0, {"", "X", ""});
    ASSERT_TRUE(BuildCommandLine(*gaps, "0801", "0000", 3));
    EXPECT_STREQ(gaps->szCommandLine, "0801|0000||X|");
    SendRawCommand(*gaps);
    EXPECT_STREQ(gaps->szReply, "0000|0801|0000||X|");
    SplitReply(*gaps);
    EXPECT_EQ(Returned(*gaps), (std::vector<std::string>{"0000", "0801", "0000", "X"}));

    // More pieces than slots: the first 32 are kept.
    std::string pieces;
    for (int i = 1; i <= 40; ++i) pieces += (i > 1 ? "|" : "") + std::to_string(i);
    const auto many = SendRaw("0801|0000|" + pieces);
    ASSERT_EQ(many->result.nResult, 0);
    SplitReply(*many);
    ASSERT_EQ(many->nReturned, 32);
    EXPECT_STREQ(many->aszReturned[3], "1");
    EXPECT_STREQ(many->aszReturned[31], "29");

    // A command the printer does not know fails, with the argument at fault.
    const auto unknown = SendRaw("0900|0000");
    EXPECT_EQ(unknown->result.nResult, 4);
    EXPECT_STREQ(unknown->szReply, "");
    EXPECT_STREQ(unknown->result.szParametros, "Erro não mapeado. - Campo com erro: 01");
    SplitReply(*unknown);
    EXPECT_EQ(unknown->nReturned, 0);
}

TEST_F(CommandDispatch, LinesAndRepliesStayWithinTheirBuffers) {
    // Sixteen full fields make a line longer than its buffer: refused, never sent cut.
    auto job = NewJob();
    for (int i = 0; i < 16; ++i) std::memset(job->aszField[i], 'a' + i, 128);
    EXPECT_FALSE(BuildCommandLine(*job, "0801", "0000", 16));
    EXPECT_STREQ(job->szCommandLine, "");
    // "0801|0000", then eight fields of 125 characters and one of 6, each after its "|": 1,024 characters fit.
    auto full = NewJob();
    for (int i = 0; i < 8; ++i) std::memset(full->aszField[i], 'a' + i, 125);
    std::memset(full->aszField[8], 'z', 6);
    EXPECT_TRUE(BuildCommandLine(*full, "0801", "0000", 9));
    EXPECT_EQ(std::strlen(full->szCommandLine), 1024u);
    full->aszField[8][6] = 'z';
    EXPECT_FALSE(BuildCommandLine(*full, "0801", "0000", 9)) << "1,025 characters do not";

    // A reply of one piece longer than a returned value is cut to it.
    auto reply = NewJob();
    std::memset(reply->szReply, 'r', sizeof(reply->szReply) - 1);
    SplitReply(*reply);
    ASSERT_EQ(reply->nReturned, 1);
    EXPECT_EQ(std::strlen(reply->aszReturned[0]), 1024u);
    // A reply with no terminator of its own is read within its buffer.
    std::memset(reply->szReply, '|', sizeof(reply->szReply));
    SplitReply(*reply);
    EXPECT_EQ(reply->nReturned, 0);
}

TEST_F(CommandDispatch, ACancelledWaitLeavesAFailureAndTheNextCommandCompletes) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    Sim().Set("TIREL_Obter_Contadores", "block", "1");
    bool secondWaitedFirst = false;
    UiScript script;
    // Cancelled once the worker is inside the DLL.
    script.OnWindowWhen(
        kBox, [&](DialogHandle&) { return Sim().CallsTo("TIREL_Obter_Contadores").size() == 1; },
        [](DialogHandle& d) { d.Click(kCancelar); });
    script.OnWindow(kBox, [&](DialogHandle&) {
        // The second command waits, shown, for the first worker to leave the DLL.
        secondWaitedFirst = Sim().CallsTo("TIREL_Obter_Versao_DLL").empty();
        Sim().Release("TIREL_Obter_Contadores");
    });

    const auto cancelled = Execute(5084);
    EXPECT_EQ(cancelled->result.nResult, kCommandNotRun);
    EXPECT_EQ(cancelled->nReturned, 0);
    EXPECT_STREQ(cancelled->result.szExecucao, "");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Cancelar a Leitura?");

    const auto next = Execute(5108);
    EXPECT_TRUE(script.AllDone());
    EXPECT_TRUE(secondWaitedFirst);
    EXPECT_EQ(next->result.nResult, 0);
    EXPECT_EQ(Returned(*next), (std::vector<std::string>{"2.04.0001"}));
    EXPECT_STREQ(next->result.szExecucao, "( 0000 ) - Resultado sem erro");
    // The abandoned worker finished into its own record, not the caller's.
    EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
    EXPECT_EQ(Sim().CallsTo("TIREL_Obter_Contadores").size(), 1u);
    EXPECT_EQ(cancelled->result.nResult, kCommandNotRun);
    EXPECT_EQ(cancelled->nReturned, 0);
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(CommandDispatch, AWorkerThatCannotStartIsReportedAtOnce) {
    ScriptedMessageBoxes boxes;
    bool waitBoxUp = true;
    boxes.AnswerAfter(IDOK, [&] { waitBoxUp = winui::test::FindThreadWindow(kBox) != nullptr; });
    framework::RefuseThreadStarts(true);
    const auto job = Execute(5108);
    framework::RefuseThreadStarts(false);
    EXPECT_FALSE(waitBoxUp) << "no wait box waits for a worker that never started";
    EXPECT_EQ(job->result.nResult, kCommandNotRun);
    EXPECT_EQ(job->nReturned, 0);
    EXPECT_TRUE(Sim().Journal().empty()) << "nothing reached the printer";
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro de inicialização da thread!");
    EXPECT_EQ(boxes.Last().caption, "Erro!");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(IsWorkerDone());

    // The next command starts and ends as usual.
    const auto next = Execute(5108);
    EXPECT_EQ(next->result.nResult, 0);
    EXPECT_EQ(Returned(*next), (std::vector<std::string>{"2.04.0001"}));
}
