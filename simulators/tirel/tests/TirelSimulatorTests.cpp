// The simulated printer's calls, switches, journal and state.
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "TirelSimFixture.h"

namespace {

using namespace tirelsimtest;

// Exercises the simulated printer DLL through the fixture's bound table. It covers binding and
// stubs, repeatable exports, fixed-width mirror lines and the progress text. Many tests drive the
// control switches set through sim_ and the environment variable: forced results, failures on
// chosen calls, omitted outputs, blocks, delays and half-way stops. Others check the journal's
// rendering of arguments, that outputs stay within the documented buffer sizes, raw command lines,
// the status and day texts across coupons and Z reductions, seeded states, port matching, settings
// and the TIREL_Obter_AtoCOTEPE_SeparadoEX splitter. Tests with several cases call SetUp again so
// that each case starts from a fresh printer.
TEST_F(TirelSimulator, BindsEveryExportAndStubsTheMissingOnes) {
    // Every export was found when the suite bound the table.
    EXPECT_EQ(found_, kTirelExportCount);
    PrinterDllTable none = {};
    // A null module binds nothing, yet the entries called below become stubs that return
    // kTirelMissingExport.
    EXPECT_EQ(BindPrinterDllTable(nullptr, &none), 0);
    char version[12] = {};
    EXPECT_EQ(none.TIREL_Obter_Versao_DLL(version), kTirelMissingExport);
    EXPECT_EQ(none.TIREL_FM_Report("1", "2", 4, 0, "", version, 12), kTirelMissingExport);
}

TEST_F(TirelSimulator, ReadingGivesTheSameFilesForTheSameState) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadAll(0xFFFF, 11, 0x47F), 0);
    std::vector<std::string> first;
    for (const char* suffix : {"_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SIN.TXT", "_SPED.TXT"})
        first.push_back(Read(std::string(kPrefix) + suffix));
    // SetUp rebuilds the printer from the same seeds, so the second export must equal the first
    // byte for byte.
    SetUp();
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadAll(0xFFFF, 11, 0x47F), 0);
    int i = 0;
    for (const char* suffix : {"_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SIN.TXT", "_SPED.TXT"}) {
        EXPECT_FALSE(first[i].empty()) << suffix;
        EXPECT_EQ(Read(std::string(kPrefix) + suffix), first[i++]) << suffix;
    }
    const std::string cotepe = first[1];
    EXPECT_EQ(cotepe.compare(0, 3, "E01"), 0);
    // rfind starts before the final "\r\n", so it finds the break before the last line; adding 2
    // lands on that line's first character, which must start with EAD.
    EXPECT_EQ(cotepe.compare(cotepe.rfind("\r\n", cotepe.size() - 3) + 2, 3, "EAD"), 0);
    EXPECT_NE(first[3].find("\r\n60M2024031"), std::string::npos);
    EXPECT_NE(first[4].find("|C405|11032024|"), std::string::npos);
}

TEST_F(TirelSimulator, MirrorLinesAreFixedAndSearchable) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadAll(0xFFFF, 0, 0), 0);
    char reply[64] = {};
    const std::string lmf = std::string(kFolder) + "\\LMF_ESP.txt";
    // Given a mirror path, TIREL_FM_Report writes a file, and that file is held to the same line
    // rules as the export.
    ASSERT_EQ(t_.TIREL_FM_Report("11032024", "14032024", 17, 0, lmf.c_str(), reply, 64), 0);
    for (const std::string& path : {std::string(kPrefix) + "_ESP.TXT", lmf}) {
        const std::string text = Read(path);
        ASSERT_FALSE(text.empty());
        // Every line is 58 bytes, 56 characters plus "\r\n", so a well-formed file is a multiple
        // of 58 long.
        ASSERT_EQ(text.size() % 58, 0u) << path;
        int coo = 0;
        for (size_t at = 0; at < text.size(); at += 58) {
            const std::string line = text.substr(at, 58);
            ASSERT_EQ(line.substr(56), "\r\n") << path << " line " << at / 58;
            const size_t key = line.find("COO:");
            // A "COO:" at column 45 or later is the right-hand field of a line, and at least one
            // such line must exist.
            if (key != std::string::npos && key >= 45) ++coo;
        }
        EXPECT_GT(coo, 0) << path;
        EXPECT_NE(text.find("11/03/2024"), std::string::npos) << path;
    }
    EXPECT_NE(Read(std::string(kPrefix) + "_ESP.TXT").find("COO:000001"), std::string::npos);
}

TEST_F(TirelSimulator, ProgressClimbsToTenThousand) {
    // progress_ms stretches the call so that the polling loop sees several values.
    sim_.Set("TIREL_Obter_Dados_MF_MFD_Progresso", "progress_ms", "800");
    ASSERT_EQ(Open(), 0);
    char progress[11] = {};
    auto run = std::async(std::launch::async, [&] {
        return t_.TIREL_Obter_Dados_MF_MFD_Progresso("11032024", "14032024", 0, 0, 3, 0, kPrefix,
                                                     progress);
    });
    std::vector<int> seen;
    // The call runs on another thread and may be writing the buffer, so each poll takes a copy and
    // terminates it at index 10.
    while (run.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        char copy[11];
        std::memcpy(copy, progress, sizeof(copy));
        copy[10] = '\0';
        if (copy[0]) seen.push_back(std::atoi(copy));
    }
    EXPECT_EQ(run.get(), 0);
    // The scale ends at "10000"; a stop at a 40% share shows "4000" in another test.
    EXPECT_STREQ(progress, "10000");
    ASSERT_GE(seen.size(), 5u);
    EXPECT_GT(seen.back(), seen.front());
    EXPECT_LT(seen.front(), 10000);
}

TEST_F(TirelSimulator, ForcedResultSkipsTheWork) {
    // The switch name here is lower case and still applies to TIREL_Obter_Versao_DLL.
    sim_.Set("tirel_obter_versao_dll", "result", "7");
    char version[32];
    std::memset(version, 'x', sizeof(version));
    EXPECT_EQ(t_.TIREL_Obter_Versao_DLL(version), 7);
    // A forced result returns before any work, so the buffer keeps its 'x'.
    EXPECT_EQ(version[0], 'x');
    // Another export is untouched, and the forced code becomes the last return code.
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Status().substr(16), "0000");
    EXPECT_EQ(t_.TIREL_Obter_Versao_DLL(version), 7);
    EXPECT_EQ(Status().substr(16), "0007");
}

TEST_F(TirelSimulator, FailsOnlyOnTheNthCall) {
    struct Case {
        const char* failOn;
        const char* failCode;
        std::vector<int> results;
    };
    // fail_on lists 1-based call numbers. Without fail_code the failing call returns 8; with it,
    // the given code.
    for (const Case& c : {Case{"2", nullptr, {0, 8, 0}}, Case{"1,3", "5", {5, 0, 5}}}) {
        SetUp();
        sim_.Set("TIREL_Serial_Abrir_PortaEX", "fail_on", c.failOn);
        if (c.failCode) sim_.Set("TIREL_Serial_Abrir_PortaEX", "fail_code", c.failCode);
        std::vector<int> results;
        for (size_t i = 0; i < c.results.size(); ++i) results.push_back(Open());
        EXPECT_EQ(results, c.results) << c.failOn;
    }
}

TEST_F(TirelSimulator, EnvironmentSwitchesWorkAndTheFileWins) {
    // "*.result" applies to every export, and the named entry overrides it for
    // TIREL_Serial_Fechar_Porta.
    _putenv_s(tirelsim::kControlVariable, "*.result=3;TIREL_Serial_Fechar_Porta.result=0");
    EXPECT_EQ(Open(), 3);
    EXPECT_EQ(t_.TIREL_Serial_Fechar_Porta(), 0);
    // A switch set through sim_ outranks the environment for the same export.
    sim_.Set("TIREL_Serial_Abrir_PortaEX", "result", "0");
    EXPECT_EQ(Open(), 0);
}

TEST_F(TirelSimulator, LeftOutOutputsStayUntouched) {
    // omit names outputs to leave alone: a file suffix for the export, and the 1-based output
    // argument for TIREL_Serial_Abrir_PortaAD.
    sim_.Set("TIREL_Obter_Dados_MF_MFD_Progresso", "omit", "_CTP.TXT");
    sim_.Set("TIREL_Serial_Abrir_PortaAD", "omit", "2");
    char speed[8] = {}, port[8] = "keep";
    ASSERT_EQ(t_.TIREL_Serial_Abrir_PortaAD(speed, port), 0);
    // The speed is still written, while the omitted port keeps "keep".
    EXPECT_STREQ(speed, "115200");
    EXPECT_STREQ(port, "keep");
    ASSERT_EQ(ReadAll(0, 3, 0x401), 0);
    EXPECT_FALSE(Exists(std::string(kPrefix) + "_CTP.TXT"));
    // Only the omitted file is missing; the other requested outputs are still written.
    EXPECT_TRUE(Exists(std::string(kPrefix) + "_SIN.TXT"));
    EXPECT_TRUE(Exists(std::string(kPrefix) + "_SPED.TXT"));
}

TEST_F(TirelSimulator, BlockedCallWaitsForItsRelease) {
    sim_.Set("TIREL_Obter_Versao_DLL", "block", "1");
    char version[12] = {};
    auto call = std::async(std::launch::async, [&] { return t_.TIREL_Obter_Versao_DLL(version); });
    // Waits up to 200 × 10 ms for the journal to show that the call has arrived and is being held.
    for (int i = 0; i < 200 && sim_.CallsTo("TIREL_Obter_Versao_DLL").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(sim_.CallsTo("TIREL_Obter_Versao_DLL").size(), 1u);
    // Still unfinished after 300 ms: the call is blocked, not just slow.
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    sim_.Release("TIREL_Obter_Versao_DLL");
    // After Release, the call finishes its work and writes the version.
    ASSERT_EQ(call.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(call.get(), 0);
    EXPECT_STREQ(version, "2.04.0001");
}

TEST_F(TirelSimulator, DelayHoldsTheCall) {
    sim_.Set("TIREL_Serial_Fechar_Porta", "delay", "300");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(t_.TIREL_Serial_Fechar_Porta(), 0);
    // 290 rather than 300 leaves slack for the clock's granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
}

TEST_F(TirelSimulator, JournalTellsNullFromEmpty) {
    char value[2] = {};
    t_.TIREL_Obter_Valor_RegistroEX("Ead", value, 2);
    t_.TIREL_Obter_Valor_RegistroEX(nullptr, nullptr, 2);
    t_.TIREL_Config_Valor_Registro("", "a\"b\\c\n");
    t_.TIREL_Serial_Abrir_Porta(38400, 3);
    const std::vector<tirelsim::JournalCall> calls = sim_.Journal();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "TIREL_Obter_Valor_RegistroEX");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"\"Ead\"", "OUT", "2"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"NULL", "NULL", "2"}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"\"\"", "\"a\\\"b\\\\c\\x0A\""}));
    // JournalText undoes the quoting and gives nullopt for NULL, so a null pointer and "" stay
    // distinct.
    EXPECT_EQ(tirelsim::JournalText(calls[2].args[1]), std::string("a\"b\\c\n"));
    EXPECT_EQ(tirelsim::JournalText(calls[1].args[0]), std::nullopt);
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"38400", "3"}));
}

TEST_F(TirelSimulator, OutputsStayWithinTheCallersBuffers) {
    ASSERT_EQ(Open(), 0);
    // A 1024-character path exactly fills the 1025-byte path buffer but must be cut down for the
    // 2-byte flag read; the 1500-character raw line is longer than the 1027-byte reply.
    ASSERT_EQ(t_.TIREL_Config_Valor_Registro("Path", std::string(1024, 'p').c_str()), 0);
    const std::string longLine = "0801|0000|" + std::string(1500, 'z');
    struct Case {
        const char* what;
        size_t size;  // what the caller documents
        std::function<int(char*)> call;
    };
    const std::vector<Case> cases = {
        {"speed text", 8,
         [&](char* b) {
             char p[8];
             return t_.TIREL_Serial_Abrir_PortaAD(b, p);
         }},
        {"port text", 8,
         [&](char* b) {
             char s[8];
             return t_.TIREL_Serial_Abrir_PortaAD(s, b);
         }},
        {"status", 21, [&](char* b) { return t_.TIREL_Obter_Estado_Impressora(b); }},
        {"error message", 101, [&](char* b) { return t_.TIREL_Obter_Mensagem_Erro("0003", b); }},
        {"identity", 116, [&](char* b) { return t_.TIREL_Obter_Dados_Impressora(b); }},
        {"version", 12, [&](char* b) { return t_.TIREL_Obter_Versao_DLL(b); }},
        {"national code", 7,
         [&](char* b) {
             char d[33];
             return t_.TIREL_Obter_Codigo_Nacional_ECF(b, d);
         }},
        {"national name", 33,
         [&](char* b) {
             char c[7];
             return t_.TIREL_Obter_Codigo_Nacional_ECF(c, b);
         }},
        {"fiscal day", 100, [&](char* b) { return t_.TIREL_Obter_Dados_Jornada(b); }},
        {"clock", 20, [&](char* b) { return t_.TIREL_Obter_Hora_Relogio(b); }},
        {"flag setting", 2, [&](char* b) { return t_.TIREL_Obter_Valor_RegistroEX("Ead", b, 2); }},
        {"path setting", 1025,
         [&](char* b) { return t_.TIREL_Obter_Valor_RegistroEX("PATH", b, 1); }},
        {"path as flag", 2, [&](char* b) { return t_.TIREL_Obter_Valor_RegistroEX("Path", b, 2); }},
        {"report reply", 10,
         [&](char* b) { return t_.TIREL_FM_Report("1", "4", 4, 0, "", b, 10); }},
        {"raw reply", 1027,
         [&](char* b) { return t_.TIREL_Send_From_FileEX(longLine.c_str(), b); }},
        {"dump progress", 10,
         [&](char* b) {
             return t_.TIREL_Obter_Arquivo_Binario_MFD_Progresso("tirel_sim_tests\\m.mfd", b);
         }},
        {"Z reply", 12, [&](char* b) { return t_.TIREL_RelatorioFiscal_RZ("", "", 2, b); }},
    };
    for (const Case& c : cases) {
        // 4096 bytes of 0xCD: any changed byte past the documented size shows a write beyond it.
        std::vector<char> buffer(4096, '\xCD');
        ASSERT_EQ(c.call(buffer.data()), 0) << c.what;
        // strnlen stops at the size, so a missing terminator makes the length equal the size and
        // fails the check below.
        const std::string text(buffer.data(), strnlen(buffer.data(), c.size));
        EXPECT_LT(text.size(), c.size) << c.what << ": not terminated inside its buffer";
        for (size_t i = c.size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '\xCD') << c.what << ": byte " << i << " written";
    }
}

TEST_F(TirelSimulator, RawLinesAreAnsweredForTheCommandsThePrinterKnows) {
    ASSERT_EQ(Open(), 0);
    // The refused cut leaves 3 as the last return code, which the first raw reply echoes.
    ASSERT_EQ(t_.TIREL_Impressora_Cortar_Papel(), 0);
    ASSERT_EQ(t_.TIREL_Config_Corte_Papel(0), 0);
    ASSERT_EQ(t_.TIREL_Impressora_Cortar_Papel(), 3);
    char reply[1027] = {};
    // The last return code, the command, its extension and its parameters.
    ASSERT_EQ(t_.TIREL_Send_From_FileEX("0800|0000", reply), 0);
    EXPECT_STREQ(reply, "0003|0800|0000");
    ASSERT_EQ(t_.TIREL_Send_From_FileEX("0801|0000|5|ABC||", reply), 0);
    EXPECT_STREQ(reply, "0000|0801|0000|5|ABC||");
    struct Case {
        const char* line;
        int result;
    };
    // Each refused line returns 4, leaves the reply untouched and sets error word 0701. The lines
    // are: empty, a missing or empty extension, a nonzero extension, a parameter 0800 does not
    // take, an unknown command, and a three-digit command.
    const Case refused[] = {
        {"", 4}, {"0800", 4}, {"0800|", 4}, {"0800|0001", 4}, {"0800|0000|1", 4}, {"0802|0000", 4}, {"801|0000|5", 4},
    };
    for (const Case& c : refused) {
        std::memset(reply, 'x', 8);
        reply[8] = '\0';
        EXPECT_EQ(t_.TIREL_Send_From_FileEX(c.line, reply), c.result) << c.line;
        EXPECT_STREQ(reply, "xxxxxxxx") << c.line;
        EXPECT_EQ(Status().substr(0, 4), "0701") << c.line;
    }
    t_.TIREL_Serial_Fechar_Porta();
    // With the port closed, the raw call returns 1 like the other calls.
    EXPECT_EQ(t_.TIREL_Send_From_FileEX("0800|0000", reply), 1);
}

TEST_F(TirelSimulator, StatusFollowsCouponZReductionAndCancel) {
    ASSERT_EQ(Open(), 0);
    char day[100] = {};
    // A fresh printer: no error, fiscal word C000, and last return code 0000.
    EXPECT_EQ(Status(), "000000000000C0000000");
    ASSERT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 0);
    EXPECT_EQ(Status().substr(12, 4), "C081");
    ASSERT_EQ(t_.TIREL_Fiscal_Vender_Item("123", "CAFE", "01", 0, "1", "10,00", 0, "", 2), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Cancelar_Cupom(), 0);
    EXPECT_EQ(Status().substr(12, 4), "C080");
    // The day's sales period stays open until the Z reduction.
    ASSERT_EQ(t_.TIREL_Obter_Dados_Jornada(day), 0);
    // Characters 64 and 65 of the day text: '1' for the open sales period and '0' for no Z
    // reduction pending.
    EXPECT_EQ(std::string(day).substr(64, 2), "10");
    char reply[12] = {};
    ASSERT_EQ(t_.TIREL_RelatorioFiscal_RZ("", "", 2, reply), 0);
    // The reply is the new CRZ, which is 000005 after the seeded history.
    EXPECT_STREQ(reply, "000005");
    EXPECT_EQ(Status(), "000000000000C0000000");
    // A second Z reduction on the same day is refused, and the status says so.
    EXPECT_EQ(t_.TIREL_RelatorioFiscal_RZ("", "", 2, reply), 3);
    EXPECT_EQ(Status().substr(16), "0003");
}

TEST_F(TirelSimulator, SeededOpenDocumentShowsInTheFiscalWord) {
    // Each seeded open kind shows its own fiscal word.
    const std::pair<const char*, const char*> kinds[] = {
        {"F", "C081"}, {"C", "C002"}, {"E", "C003"}, {"G", "C004"}, {"N", "C088"}};
    for (const auto& [kind, word] : kinds) {
        SCOPED_TRACE(kind);
        sim_.Reset();
        sim_.Set("state", "open", kind);
        ASSERT_EQ(Open(), 0);
        EXPECT_EQ(Status().substr(12, 4), word);
    }
    // A kind the printer has no open form of, or a document it cannot begin, spoils the seeds.
    for (const char* kind : {"Z", "FF", "f"}) {
        SCOPED_TRACE(kind);
        sim_.Reset();
        sim_.Set("state", "open", kind);
        EXPECT_EQ(Open(), 5);
        const std::vector<std::string> journal = sim_.JournalLines();
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[1], "# tirel_state.txt: seed state.open refused in TIREL_Serial_Abrir_PortaEX");
    }
    sim_.Reset();
    sim_.Set("state", "period_open", "1");
    sim_.Set("state", "period_date", "14032024");
    sim_.Set("state", "open", "F");
    // An open coupon seeded while a Z reduction is pending is refused as well, since a coupon
    // cannot begin in that state.
    EXPECT_EQ(Open(), 5);
}

TEST_F(TirelSimulator, PendingZReductionShowsAndBlocksSales) {
    // A period open since 14032024 shows as pending: day[65] is '1', and TIREL_Fiscal_Abrir_Cupom
    // returns 7 until the reduction.
    sim_.Set("state", "period_open", "1");
    sim_.Set("state", "period_date", "14032024");
    ASSERT_EQ(Open(), 0);
    char day[100] = {};
    ASSERT_EQ(t_.TIREL_Obter_Dados_Jornada(day), 0);
    ASSERT_GE(std::strlen(day), 66u);
    EXPECT_EQ(day[65], '1');
    EXPECT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 7);
    char reply[12] = {};
    ASSERT_EQ(t_.TIREL_RelatorioFiscal_RZ("", "", 2, reply), 0);
    ASSERT_EQ(t_.TIREL_Obter_Dados_Jornada(day), 0);
    EXPECT_EQ(day[65], '0');
    EXPECT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 0);
}

TEST_F(TirelSimulator, ParameterFaultNamesTheArgument) {
    ASSERT_EQ(Open(), 0);
    // With both a null progress buffer and an impossible date, the buffer is reported, not the
    // date.
    EXPECT_EQ(
        t_.TIREL_Obter_Dados_MF_MFD_Progresso("32012024", "01022024", 0, 0, 3, 0, kPrefix, nullptr),
        4);
    EXPECT_EQ(Status().substr(0, 4), "0108");  // null progress buffer, argument 8
    char progress[11] = {};
    EXPECT_EQ(t_.TIREL_Obter_Dados_MF_MFD_Progresso("32012024", "01022024", 0, 0, 3, 0, kPrefix,
                                                    progress),
              4);
    // With a buffer supplied, the impossible date gives a different error word, and 0004 becomes
    // the last return code.
    EXPECT_EQ(Status().substr(0, 4), "0201");
    EXPECT_EQ(Status().substr(16), "0004");
    // A valid range that holds nothing returns 6.
    EXPECT_EQ(t_.TIREL_Obter_Dados_MF_MFD_Progresso("01012023", "31012023", 0, 0, 3, 0, kPrefix,
                                                    progress),
              6);
}

TEST_F(TirelSimulator, PortsOpenOnlyWhereThePrinterIs) {
    // The printer sits on port 3 at 38400, and only that pair opens.
    sim_.Set("printer", "port", "3");
    sim_.Set("printer", "speed", "38400");
    struct Case {
        int speed;
        unsigned short port;
        int result;
    };
    for (const Case& c : {Case{38400, 3, 0}, Case{9600, 3, 2}, Case{38400, 2, 2}, Case{0, 0, 2}}) {
        // The port is closed first, so each case starts from a closed port.
        t_.TIREL_Serial_Fechar_Porta();
        EXPECT_EQ(t_.TIREL_Serial_Abrir_Porta(c.speed, c.port), c.result)
            << c.port << " " << c.speed;
    }
    char speed[8] = {}, port[8] = {};
    // TIREL_Serial_Abrir_PortaAD finds the printer and returns its speed and port as text.
    ASSERT_EQ(t_.TIREL_Serial_Abrir_PortaAD(speed, port), 0);
    EXPECT_STREQ(speed, "38400");
    EXPECT_STREQ(port, "3");
    // Without an open port the printer does not answer.
    t_.TIREL_Serial_Fechar_Porta();
    char status[21] = {};
    EXPECT_EQ(t_.TIREL_Obter_Estado_Impressora(status), 1);
    // A disconnected printer is found by neither opening call; both return 2.
    sim_.Set("printer", "connected", "0");
    EXPECT_EQ(t_.TIREL_Serial_Abrir_PortaAD(speed, port), 2);
    EXPECT_EQ(Open(), 2);
}

TEST_F(TirelSimulator, IdentityMarkerAndSettingsFollowTheSwitches) {
    ASSERT_EQ(Open(), 0);
    char identity[116] = {};
    ASSERT_EQ(t_.TIREL_Obter_Dados_Impressora(identity), 0);
    EXPECT_NE(std::string(identity).find("ZQRVX"), std::string::npos);
    // Setting the zqrvx switch to 0 removes the marker from the identity text.
    sim_.Set("printer", "zqrvx", "0");
    ASSERT_EQ(t_.TIREL_Obter_Dados_Impressora(identity), 0);
    EXPECT_EQ(std::string(identity).find("ZQRVX"), std::string::npos);

    char flag[2] = {};
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Ead", flag, 2), 0);
    EXPECT_STREQ(flag, "1");
    // Setting names match in any case ("EAD", "ead", "Ead"), and an unknown name returns 6.
    ASSERT_EQ(t_.TIREL_Config_Valor_Registro("EAD", "0"), 0);
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("ead", flag, 2), 0);
    EXPECT_STREQ(flag, "0");
    char path[1025] = {};
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Path", path, 1), 0);
    EXPECT_NE(std::string(path).find(kFolder), std::string::npos);
    EXPECT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Nothing", path, 1), 6);
}

TEST_F(TirelSimulator, SplitterNamesPiecesOnlyFromCheckedFields) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadAll(0, 3, 0), 0);
    const std::string source = std::string(kFolder) + "\\Ato.txt";
    const std::string cotepe = Read(std::string(kPrefix) + "_CTP.TXT");
    Write(source, cotepe);
    // Mode 0 splits the export into one Ato_<date>.txt per day. Each piece starts with E01 and
    // holds an E12 line.
    ASSERT_EQ(t_.TIREL_Obter_AtoCOTEPE_SeparadoEX(source.c_str(), 0), 0);
    for (const char* day : {"11032024", "12032024", "13032024", "14032024"}) {
        const std::string piece = Read(std::string(kFolder) + "\\Ato_" + day + ".txt");
        EXPECT_EQ(piece.compare(0, 3, "E01"), 0) << day;
        EXPECT_NE(piece.find("\r\nE12"), std::string::npos) << day;
    }
    ASSERT_EQ(t_.TIREL_Obter_AtoCOTEPE_SeparadoEX(source.c_str(), 1), 0);
    EXPECT_TRUE(Exists(std::string(kFolder) + "\\TIR01234.B34"));  // 11 March 2024

    // A serial number that is a path is refused, and nothing lands outside.
    std::string forged = cotepe;
    // The 20 characters after "E01" become a relative path padded to 20, so the serial field
    // itself names a place outside the folder.
    forged.replace(3, 20, "..\\..\\escaped\\x     ");
    Write(source, forged);
    EXPECT_EQ(t_.TIREL_Obter_AtoCOTEPE_SeparadoEX(source.c_str(), 1), 5);
    // No "escaped" entry appears relative to the working directory.
    EXPECT_FALSE(Exists("escaped"));
}

TEST_F(TirelSimulator, FileModeReadsTheDumpsBack) {
    ASSERT_EQ(Open(), 0);
    const std::string mfd = std::string(kFolder) + "\\memoria.mfd";
    const std::string mf = std::string(kFolder) + "\\memoria.mf";
    char progress[10] = {};
    ASSERT_EQ(t_.TIREL_Obter_Arquivo_Binario_MFD_Progresso(mfd.c_str(), progress), 0);
    ASSERT_EQ(t_.TIREL_Salvar_Binario_MF(mf.c_str()), 0);
    ASSERT_EQ(ReadAll(0, 3, 0), 0);
    const std::string fromPrinter = Read(std::string(kPrefix) + "_CTP.TXT");
    // With the port closed, the read comes only from the dumps and must match the printer's own
    // _CTP.TXT.
    t_.TIREL_Serial_Fechar_Porta();
    ASSERT_EQ(t_.TIREL_Obter_Dados_Arquivos_MF_MFD("000001", "999999", 3, 0, 3, 0, kPrefix,
                                                   mf.c_str(), mfd.c_str()),
              0);
    EXPECT_EQ(Read(std::string(kPrefix) + "_CTP.TXT"), fromPrinter);
    std::string damaged = Read(mfd);
    // One bit flipped in byte 40 of the detail-tape header makes the same read fail with 5.
    damaged[40] ^= 1;
    Write(mfd, damaged);
    EXPECT_EQ(t_.TIREL_Obter_Dados_Arquivos_MF_MFD("000001", "999999", 3, 0, 3, 0, kPrefix,
                                                   mf.c_str(), mfd.c_str()),
              5);
}

}  // namespace

namespace {

using namespace tirelsimtest;

// Every long export under the switches that stop it half-way: fail_at shows
// the progress up to its share and writes nothing; partial leaves the start of
// the first output on its name. Both fail with fail_code.
TEST_F(TirelSimulator, LongExportsFailHalfWayUnderTheirSwitches) {
    const std::string mf = InFolder("memoria.mf"), mfd = InFolder("memoria.mfd");
    const std::string ato = InFolder("Ato.txt"), mirror = InFolder("espelho.txt");
    const std::string cotepe = std::string(kPrefix) + "_CTP.TXT";
    struct Case {
        const char* name;
        std::string output;  // the first file it writes
        bool progress;       // it has a progress text
        // The call receives the progress buffer; cases without a progress text ignore it.
        std::function<int(char* progress)> call;
    };
    const PrinterDllTable& t = t_;
    const std::vector<Case> cases = {
        {"TIREL_Obter_Dados_MF_MFD_Progresso", cotepe, true,
         [&](char* p) {
             return t.TIREL_Obter_Dados_MF_MFD_Progresso("11032024", "14032024", 0, 0, 3, 0,
                                                         kPrefix, p);
         }},
        {"TIREL_Obter_Dados_MF_MFD", cotepe, false,
         [&](char*) {
             return t.TIREL_Obter_Dados_MF_MFD("11032024", "14032024", 0, 0, 3, 0, kPrefix);
         }},
        {"TIREL_Obter_Dados_Arquivos_MF_MFD", cotepe, false,
         [&](char*) {
             return t.TIREL_Obter_Dados_Arquivos_MF_MFD("11032024", "14032024", 0, 0, 3, 0,
                                                        kPrefix, InFolder("fonte.mf").c_str(),
                                                        InFolder("fonte.mfd").c_str());
         }},
        {"TIREL_Obter_Arquivo_Binario_MFD_Progresso", mfd, true,
         [&](char* p) { return t.TIREL_Obter_Arquivo_Binario_MFD_Progresso(mfd.c_str(), p); }},
        {"TIREL_Obter_Arquivo_Binario_MFD", mfd, false,
         [&](char*) { return t.TIREL_Obter_Arquivo_Binario_MFD(mfd.c_str()); }},
        {"TIREL_Obter_Arquivo_Binario_MF", mf, false,
         [&](char*) { return t.TIREL_Obter_Arquivo_Binario_MF(mf.c_str()); }},
        {"TIREL_Salvar_Binario_MF", mf, false,
         [&](char*) { return t.TIREL_Salvar_Binario_MF(mf.c_str()); }},
        {"TIREL_Obter_Arquivos_Binarios", mf, false,
         [&](char*) {
             return t.TIREL_Obter_Arquivos_Binarios(mf.c_str(), mfd.c_str(), 3, "000001",
                                                    "999999");
         }},
        {"TIREL_FM_Report", mirror, false,
         [&](char*) {
             char reply[64] = {};
             return t.TIREL_FM_Report("11032024", "14032024", 17, 0, mirror.c_str(), reply, 64);
         }},
        {"TIREL_RelatorioFiscal_Leitura_MF", mirror, false,
         [&](char*) {
             return t.TIREL_RelatorioFiscal_Leitura_MF("11032024", "14032024", 17, mirror.c_str(),
                                                       "", 0, 0);
         }},
        {"TIREL_EJ_Report_By_Date", mirror, false,
         [&](char*) {
             return t.TIREL_EJ_Report_By_Date("11032024", "14032024", 0, 0, mirror.c_str(), 0, 0,
                                              0);
         }},
        {"TIREL_EJ_Report", mirror, false,
         [&](char*) { return t.TIREL_EJ_Report("1", "29", 0, 0, mirror.c_str(), 0, 0, 0); }},
        {"TIREL_RelatorioFiscal_Salvar_LeituraX", mirror, false,
         [&](char*) { return t.TIREL_RelatorioFiscal_Salvar_LeituraX(mirror.c_str()); }},
        {"TIREL_Obter_AtoCOTEPE_SeparadoEX", InFolder("Ato_11032024.txt"), false,
         [&](char*) { return t.TIREL_Obter_AtoCOTEPE_SeparadoEX(ato.c_str(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh printer for each case, so the previous case's outputs are gone.
        SetUp();
        ASSERT_EQ(Open(), 0);
        // fonte.mf and fonte.mfd feed the file-reading case, and the _CTP.TXT export is copied to
        // Ato.txt as the splitter's input.
        ASSERT_EQ(t_.TIREL_Obter_Arquivos_Binarios(InFolder("fonte.mf").c_str(),
                                                   InFolder("fonte.mfd").c_str(), 3, "000001",
                                                   "999999"),
                  0);
        ASSERT_EQ(ReadAll(0, 3, 0), 0);
        Write(ato, Read(cotepe));
        char progress[11] = {};
        // A clean run first gives the full output that the partial one is compared with.
        ASSERT_EQ(c.call(progress), 0);
        const std::string full = Read(c.output);
        ASSERT_GT(full.size(), 100u);

        // "antigo" marks the old content that a failed export must leave in place.
        Write(c.output, "antigo");
        // fail_at 40 stops at 40% of the progress: the result is 8, nothing is written, and the
        // progress text reads "4000".
        sim_.Set(c.name, "fail_at", "40");
        std::memset(progress, 0, sizeof(progress));
        EXPECT_EQ(c.call(progress), 8);
        EXPECT_EQ(Read(c.output), "antigo");
        if (c.progress) {
            EXPECT_STREQ(progress, "4000");
        }

        sim_.ClearSwitches();
        // partial 50 writes the first half of the output and then fails with fail_code, so a
        // 1000-byte output leaves 500 bytes and the progress shows "5000".
        sim_.Set(c.name, "partial", "50");
        sim_.Set(c.name, "fail_code", "1");
        std::memset(progress, 0, sizeof(progress));
        EXPECT_EQ(c.call(progress), 1);
        if (c.progress) {
            EXPECT_STREQ(progress, "5000");
        }
        const std::string part = Read(c.output);
        // The Leitura X is a new document each time: the same length, its own numbers.
        EXPECT_EQ(part.size(), full.size() / 2);
        // The first 56 bytes, one mirror line without its break, must match.
        EXPECT_EQ(part.substr(0, 56), full.substr(0, 56));
        sim_.ClearSwitches();
    }
}

// block_at holds a long export at its share of the progress until the test
// releases it (the export goes on and writes its files) or cancels it (the
// export fails with fail_code and the old files stay).
TEST_F(TirelSimulator, BlockAtHoldsALongExportUntilReleasedOrCancelled) {
    const std::string cotepe = std::string(kPrefix) + "_CTP.TXT";
    const char* name = "TIREL_Obter_Dados_MF_MFD_Progresso";
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "cancelled");
        SetUp();
        ASSERT_EQ(Open(), 0);
        Write(cotepe, "antigo");
        // block_at 50 holds the call at "5000"; progress_ms slows the run so that the hold is
        // reached while it is being watched.
        sim_.Set(name, "block_at", "50");
        sim_.Set(name, "progress_ms", "200");
        char progress[11] = {};
        auto run = std::async(std::launch::async, [&] {
            return t_.TIREL_Obter_Dados_MF_MFD_Progresso("11032024", "14032024", 0, 0, 3, 0,
                                                         kPrefix, progress);
        });
        // The other thread writes the buffer, so a copy is terminated at index 10 before it is
        // read.
        auto shown = [&] {
            char copy[11];
            std::memcpy(copy, progress, sizeof(copy));
            copy[10] = '\0';
            return std::string(copy);
        };
        // Spins until the hold shows or the call ends early; the ASSERT below tells which one
        // happened.
        while (shown() != "5000" &&
               run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        }
        ASSERT_EQ(shown(), "5000");
        // Held there: the call stays out while the progress stands still.
        EXPECT_EQ(run.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        EXPECT_EQ(shown(), "5000");
        // Nothing is written while the call is held.
        EXPECT_EQ(Read(cotepe), "antigo");
        if (release)
            sim_.Release(name);
        else
            sim_.Cancel(name);
        // Release lets the export finish at 10000 and write its E01 output. Cancel returns 8,
        // keeps the progress at 5000 and leaves the old file.
        EXPECT_EQ(run.get(), release ? 0 : 8);
        EXPECT_EQ(shown(), release ? "10000" : "5000");
        if (release) {
            EXPECT_NE(Read(cotepe).find("E01"), std::string::npos);
        } else {
            EXPECT_EQ(Read(cotepe), "antigo");
        }
    }
}

TEST_F(TirelSimulator, LogoBlocksAreWholeColumnsOfHexadecimalDigits) {
    ASSERT_EQ(Open(), 0);
    // A column is six hexadecimal digits, and "800001" is exactly one.
    const std::string column = "800001";
    const struct {
        const char* name;
        std::string text;
        int length;
        const char* block;
        int result;
    } cases[] = {
        {"one column", column, 6, "1", 0},
        {"576 columns", std::string(3456, '0'), 3456, "7", 0},
        {"part of a column", column + "0", 7, "1", 4},
        {"577 columns", std::string(3462, '0'), 3462, "1", 4},
        {"not hexadecimal", "80000g", 6, "1", 4},
        {"a length that is not the text's", column, 5, "1", 4},
        {"block 8", column, 6, "8", 4},
        {"block 0", column, 6, "0", 4},
        {"nothing", "", 0, "1", 4},
    };
    // Accepted: whole columns, up to 576 (3456 digits), with the length equal to the text, in
    // block "1" or "7". Each other case returns 4: 577 columns, part of a column, a non-hex digit,
    // a wrong length, block "0" or "8", and empty text.
    for (const auto& c : cases) EXPECT_EQ(t_.TIREL_Config_Logotipo(c.text.c_str(), c.length, c.block), c.result) << c.name;
}

}  // namespace
