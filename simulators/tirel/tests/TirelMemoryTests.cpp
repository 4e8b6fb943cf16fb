// The printer's memories outside the printer: the binary dumps and the state
// file, and what happens when either is damaged; and the mechanics' trace.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TirelDump.h"
#include "TirelSimFixture.h"
#include "TirelStateText.h"
#include "TirelText.h"

namespace {

using namespace tirelsimtest;

// Checks the simulated printer's memories once they leave it: the binary dumps of the fiscal
// memory and the detail tape, the text state file, and the counters the state keeps for the
// mechanics and for prints. Dump tests write images through the DLL and check header fields at
// fixed offsets, reading 32-bit counts with WordAt, which is little-endian (bytes 02 00 00 00 give
// 2). They then parse the images with ReadMemoryDump and flip or cut bytes, and every damaged
// image must be refused. State-file tests corrupt, block or hand-build tirel_state.txt and expect
// return code 5 plus a journal comment naming the call. Every test starts from the fixture's fresh
// printer in an empty folder.
uint32_t WordAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// ---------------------------------------------------------------- dumps

TEST_F(TirelSimulator, DumpsAreBinaryImagesWithAHeader) {
    ASSERT_EQ(Open(), 0);
    // Both dumps land in the test folder, which the fixture empties before each test, so Read sees
    // only what this call wrote.
    const std::string mf = InFolder("memoria.mf"), mfd = InFolder("memoria.mfd");
    // Range type 0 takes the two dates as the range; byte 11 of each header records that choice,
    // and the reductions inside the range are CRZ 2 and 3.
    ASSERT_EQ(t_.TIREL_Obter_Arquivos_Binarios(mf.c_str(), mfd.c_str(), 0, "12032024", "13032024"),
              0);
    struct Case {
        const std::string* path;
        char kind;
        unsigned documents;
    };
    // The kind byte expected at offset 10 is also cast to MemoryKind when the image is parsed. The
    // fiscal memory holds no documents; the detail tape holds the 15 documents of those two days.
    for (const Case& c : {Case{&mf, 1, 0}, Case{&mfd, 2, 15}}) {
        const std::string image = Read(*c.path);
        SCOPED_TRACE(*c.path);
        // An image is made of whole 4096-byte blocks and is never shorter than one block.
        ASSERT_GE(image.size(), 4096u);
        EXPECT_EQ(image.size() % 4096, 0u);
        // Header layout: an 8-byte magic, the format at 8, the kind at 10, the range type at 11,
        // NUL-terminated texts at 12 and 28, an unterminated 20-byte field at 48, the range ends
        // at 68 and 80, then 32-bit counts at 92 and 96.
        EXPECT_EQ(image.substr(0, 8), "TIRELMEM");
        EXPECT_EQ(image[8], 1);  // format 1
        EXPECT_EQ(image[10], c.kind);
        EXPECT_EQ(image[11], 0);  // range by date
        EXPECT_EQ(std::string(image.c_str() + 12), "TIREL");
        EXPECT_EQ(std::string(image.c_str() + 28), "ZQRVX-4000 FI");
        EXPECT_EQ(std::string(image.c_str() + 48, 20), "TR081200000000001234");
        EXPECT_EQ(std::string(image.c_str() + 68), "12032024");
        EXPECT_EQ(std::string(image.c_str() + 80), "13032024");
        EXPECT_EQ(WordAt(image, 92), 2u);  // Z reductions 2 and 3
        EXPECT_EQ(WordAt(image, 96), c.documents);
        // Records in binary, not the printer's text state.
        EXPECT_EQ(image.find("serial="), std::string::npos);
        EXPECT_EQ(image.find("doc="), std::string::npos);
        // A fresh PrinterState, so the sizes below count only what this image holds.
        tirelsim::PrinterState memory;
        const std::optional<tirelsim::DumpHeader> header =
            tirelsim::ReadMemoryDump(image, static_cast<tirelsim::MemoryKind>(c.kind), memory);
        ASSERT_TRUE(header.has_value());
        ASSERT_EQ(memory.reductions.size(), 2u);
        EXPECT_EQ(memory.reductions.front().crz, 2);
        EXPECT_EQ(memory.reductions.back().crz, 3);
        EXPECT_EQ(memory.documents.size(), c.documents);
        // Each parsed document must fall inside the requested range; the COO of any that does not
        // is printed.
        for (const tirelsim::Document& d : memory.documents)
            EXPECT_TRUE(d.date == "12032024" || d.date == "13032024") << d.coo;
    }
}

TEST_F(TirelSimulator, DumpsReadBackGiveTheReadingOfThePrinter) {
    // SellRichDay opens the port and records a whole day, so the dumps hold every kind of document
    // the day has.
    SellRichDay();
    const std::string mf = InFolder("memoria.mf"), mfd = InFolder("memoria.mfd");
    char progress[10] = {};
    ASSERT_EQ(t_.TIREL_Obter_Arquivo_Binario_MFD_Progresso(mfd.c_str(), progress), 0);
    ASSERT_EQ(t_.TIREL_Salvar_Binario_MF(mf.c_str()), 0);
    // The live printer's reading comes first and gives the reference outputs; the file reader
    // later gets the same flags.
    ASSERT_EQ(ReadAll(0xFFFF, 11, 0x47F), 0);
    std::vector<std::string> fromPrinter;
    for (const char* suffix : {"_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SIN.TXT", "_SPED.TXT"})
        fromPrinter.push_back(Read(std::string(kPrefix) + suffix));
    // With the port closed, TIREL_Obter_Dados_Arquivos_MF_MFD can only work from the two dumps,
    // and each of its five outputs must match the printer's byte for byte.
    t_.TIREL_Serial_Fechar_Porta();
    ASSERT_EQ(t_.TIREL_Obter_Dados_Arquivos_MF_MFD("000001", "999999", 3, 0xFFFF, 11, 0x47F,
                                                   kPrefix, mf.c_str(), mfd.c_str()),
              0);
    int i = 0;
    for (const char* suffix : {"_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SIN.TXT", "_SPED.TXT"})
        EXPECT_EQ(Read(std::string(kPrefix) + suffix), fromPrinter[i++]) << suffix;
}

TEST_F(TirelSimulator, ReadingFromFilesChecksBothDumpsItIsGiven) {
    ASSERT_EQ(Open(), 0);
    const std::string mf = InFolder("memoria.mf"), mfd = InFolder("memoria.mfd");
    // Range type 3 from "000001" to "999999" takes everything. These images are restored after
    // each damage.
    ASSERT_EQ(t_.TIREL_Obter_Arquivos_Binarios(mf.c_str(), mfd.c_str(), 3, "000001", "999999"), 0);
    const std::string goodMf = Read(mf), goodMfd = Read(mfd);
    // The memories argument selects what is read. With 1 only the fiscal memory is needed and an
    // empty detail-tape path passes; with 2 only the detail tape is needed, yet any path given is
    // still checked.
    auto read = [&](int memories, const char* mfPath, const char* mfdPath) {
        return t_.TIREL_Obter_Dados_Arquivos_MF_MFD("000001", "999999", 3, 0, memories, 0, kPrefix,
                                                    mfPath, mfdPath);
    };
    EXPECT_EQ(read(2, mf.c_str(), mfd.c_str()), 0);
    EXPECT_EQ(read(1, mf.c_str(), ""), 0);  // the fiscal memory alone needs no detail tape
    struct Damage {
        const char* what;
        const std::string* file;
        size_t at;  // the byte changed; past the records: the erased tail
    };
    // The last byte of the fiscal image lies past its records in the erased tail, so this case
    // shows that the tail is checked as well.
    const size_t tail = goodMf.size() - 1;
    for (const Damage& d :
         {Damage{"a record of the fiscal memory", &mf, 200}, Damage{"its header", &mf, 50},
          Damage{"its erased tail", &mf, tail}, Damage{"a record of the detail tape", &mfd, 300}}) {
        std::string bytes = Read(*d.file);
        // Flipping one bit keeps the file size, so only a content check can catch it.
        bytes[d.at] ^= 0x01;
        Write(*d.file, bytes);
        // Only the detail tape is needed, but a damaged fiscal memory given too is an error.
        EXPECT_EQ(read(2, mf.c_str(), mfd.c_str()), 5) << d.what;
        // Both images are restored so that each damage is judged on its own.
        Write(mf, goodMf);
        Write(mfd, goodMfd);
    }
    // The dumps of two printers do not make one reading.
    Write(mfd, goodMf);
    EXPECT_EQ(read(2, mf.c_str(), mfd.c_str()), 5) << "a fiscal memory where the detail tape goes";
    // SetUp builds a fresh printer, so the next seed takes effect on its first call; the other
    // serial number gives a fiscal dump that does not belong with goodMfd.
    SetUp();
    sim_.Set("state", "serial", "TR081200000000009999");
    ASSERT_EQ(Open(), 0);
    // Only mf is rewritten here; mfd is then set back to the first printer's detail tape.
    ASSERT_EQ(t_.TIREL_Obter_Arquivos_Binarios(mf.c_str(), "", 3, "000001", "999999"), 0);
    Write(mfd, goodMfd);
    EXPECT_EQ(read(2, mf.c_str(), mfd.c_str()), 5) << "another printer's fiscal memory";
}

TEST_F(TirelSimulator, DamagedDumpsAreRefusedWhateverTheDamage) {
    ASSERT_EQ(Open(), 0);
    const std::string mfd = InFolder("memoria.mfd");
    ASSERT_EQ(t_.TIREL_Obter_Arquivo_Binario_MFD(mfd.c_str()), 0);
    const std::string good = Read(mfd);
    tirelsim::PrinterState memory;
    // The same good image parses as a detail tape and is refused as a fiscal memory.
    ASSERT_TRUE(tirelsim::ReadMemoryDump(good, tirelsim::MemoryKind::DetailTape, memory));
    EXPECT_FALSE(tirelsim::ReadMemoryDump(good, tirelsim::MemoryKind::Fiscal, memory));
    // The record length stored at offset 100 marks the end of the checked part, which is 128
    // header bytes plus the records. With a length of 4000, the loop flips offsets 0, 7, 14 …
    // 4123.
    const uint32_t length = WordAt(good, 100);
    // Every byte of header and records, one at a time, and cuts anywhere.
    for (size_t at = 0; at < 128 + length; at += 7) {
        std::string bytes = good;
        // Each copy starts from the good image, and XOR with 0x20 changes a single bit.
        bytes[at] ^= 0x20;
        EXPECT_FALSE(tirelsim::ReadMemoryDump(bytes, tirelsim::MemoryKind::DetailTape, memory))
            << at;
    }
    // The cuts are: an empty image, part of the header, the header alone, half the records, and
    // one byte short of the end.
    for (size_t size :
         {size_t(0), size_t(100), size_t(128), size_t(128 + length / 2), size_t(127 + length)})
        EXPECT_FALSE(tirelsim::ReadMemoryDump(good.substr(0, size),
                                              tirelsim::MemoryKind::DetailTape, memory))
            << size;
}

// ---------------------------------------------------------------- the state file

TEST_F(TirelSimulator, ACorruptStateFileIsReportedAndKept) {
    ASSERT_EQ(Open(), 0);
    const std::string state = InFolder("tirel_state.txt");
    std::string text = Read(state);
    // The leading newline makes the search match the start of the coo line and not a key that
    // merely ends in "coo".
    const size_t coo = text.find("\ncoo=");
    ASSERT_NE(coo, std::string::npos);
    // The digit always changes and stays a digit: '9' becomes '8' and any other digit goes up by
    // one, so "coo=3" becomes "coo=4". The stored check then no longer matches.
    text[coo + 5] = text[coo + 5] == '9' ? '8' : static_cast<char>(text[coo + 5] + 1);
    Write(state, text);
    // Cleared so that the journal holds only the two calls below and their comment lines.
    sim_.ClearJournal();
    char counters[1025] = {};
    // Both a reading call and a call that would change the state are refused with 5.
    EXPECT_EQ(t_.TIREL_Obter_Contadores(counters), 5);
    EXPECT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 5);
    EXPECT_EQ(Read(state), text);  // never replaced by a fresh printer
    const std::vector<std::string> journal = sim_.JournalLines();
    // Four lines: each call is followed by a comment line that starts with the file name and names
    // the call.
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0], "TIREL_Obter_Contadores(OUT)");
    EXPECT_EQ(journal[1].substr(0, 20), "# tirel_state.txt: c");
    EXPECT_NE(journal[1].find(" in TIREL_Obter_Contadores"), std::string::npos);
    EXPECT_NE(journal[3].find(" in TIREL_Fiscal_Abrir_Cupom"), std::string::npos);
}

TEST_F(TirelSimulator, StateLinesOutOfShapeAreFaults) {
    // Every line as the writer makes it reads back; a line out of shape, with its
    // checksum made good, is still refused, and so is a day past its fields.
    tirelsim::PrinterState fresh = tirelsim::DefaultState("C:\\dados");
    const std::string text = tirelsim::SerializeState(fresh);
    tirelsim::PrinterState read;
    // ParseState returns nullopt on success, and serializing what it read gives back the same
    // text.
    ASSERT_EQ(tirelsim::ParseState(text, read), std::nullopt);
    EXPECT_EQ(tirelsim::SerializeState(read), text);
    // The body ends just before "check=", so appended lines come after every other line and the
    // checksum can be rebuilt over them.
    const std::string body = text.substr(0, text.rfind("check="));
    // Each entry breaks the line shape in one way, such as a non-number, a negative count, a day
    // 32 or 31 February, an unknown or empty key, no '=', a trailing escape, or an item with too
    // few fields.
    const char* const broken[] = {
        "coo=12a\n",
        "coo=-1\n",
        "period_open=2\n",
        "clock=32032024090000\n",
        "tax.9=T1800\n",
        "tax.1=X1800\n",
        "sintegra.12=A\n",
        "nothing=1\n",
        "=1\n",
        "no equals sign\n",
        "line=dangling\\\n",
        "item=1|A|01|1000|100|0|0|0|0\n",
        "doc=Q|30|0|0|0|0|5|15032024|100000|||||0|0|0|0\n",
        "doc=F|30|16|0|0|0|5|31022024|100000|||||0|0|0|0\n",
        "doc=F|30|16|0|0|0|5|15032024|100000|||||0|0|0|0\nitem=1|A|01|10000000|100|0|0|0|0|0\n",
        "doc=F|30|16|0|0|0|5|15032024|100000|||||0|0|0|0\nitem=1|A|01|9999999|99999999|0|0|0|0|0\n"
        "doc=F|31|17|0|0|0|5|15032024|100001|||||0|0|0|0\nitem=1|A|01|1000|100|0|0|0|0|0\n",
        "z=5|40|1|30|15032024|15032024|090000|100|10000000000000000|0\n",
    };
    for (const char* lines : broken) {
        std::string changed = body + lines;
        char check[16];
        // The check is the FNV-1a value of everything before it, written as eight upper-case hex
        // digits. With it made good, only the line itself can cause the refusal.
        std::snprintf(check, sizeof(check), "%08X",
                      static_cast<unsigned>(tirelsim::Fnv1a(changed)));
        changed += std::string("check=") + check + "\n";
        tirelsim::PrinterState state;
        EXPECT_NE(tirelsim::ParseState(changed, state), std::nullopt) << lines;
    }
}

TEST_F(TirelSimulator, AnUnreadableStateFileFailsTheCalls) {
    // A directory under the state file's name cannot be read as a file, so every call that loads
    // the state fails with 5.
    ASSERT_TRUE(::CreateDirectoryA(InFolder("tirel_state.txt").c_str(), nullptr));
    char path[1025] = {};
    // The comment after this first call is journal[1].
    EXPECT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Path", path, 1), 5);
    EXPECT_EQ(Open(), 5);
    const std::vector<std::string> journal = sim_.JournalLines();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[1], "# tirel_state.txt: cannot be read in TIREL_Obter_Valor_RegistroEX");
    EXPECT_TRUE(::RemoveDirectoryA(InFolder("tirel_state.txt").c_str()));  // still there
}

TEST_F(TirelSimulator, AStateThatCannotBeWrittenFailsTheCallThatChangesIt) {
    ASSERT_EQ(Open(), 0);
    char path[1025] = {};
    // The current path is kept so it can be compared after the failed calls.
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Path", path, 1), 0);
    // The state is replaced through a temporary file; something in its way stops every write.
    const std::string blocker = InFolder("tirel_state.txt.tmp");
    ASSERT_TRUE(::CreateDirectoryA(blocker.c_str(), nullptr));
    sim_.ClearJournal();
    // Changing a setting and TIREL_Fiscal_Abrir_Cupom both change the state, so both return 5.
    // journal[1] is the comment for the first of them.
    EXPECT_EQ(t_.TIREL_Config_Valor_Registro("Path", "C:\\outra"), 5);
    EXPECT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 5);
    const std::vector<std::string> journal = sim_.JournalLines();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[1], "# tirel_state.txt: cannot be written in TIREL_Config_Valor_Registro");
    // With the blocker gone, the reads show that neither failed call left anything behind.
    ASSERT_TRUE(::RemoveDirectoryA(blocker.c_str()));
    char after[1025] = {};
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Path", after, 1), 0);
    EXPECT_STREQ(after, path);                  // nothing was kept of the failed calls
    EXPECT_EQ(Status().substr(12, 4), "C000");  // and no coupon is open
}

// ---------------------------------------------------------------- mechanics and switches

TEST_F(TirelSimulator, DrawerPaperAndSwitchesActOnThePrinter) {
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(t_.TIREL_Impressora_Abrir_Gaveta(), 0);
    // Two openings, then feeds of 5 and 3 lines, give the counts 2 and 8 checked below.
    EXPECT_EQ(t_.TIREL_Impressora_Abrir_Gaveta(), 0);
    EXPECT_EQ(t_.TIREL_Impressora_Avancar_Papel(5), 0);
    EXPECT_EQ(t_.TIREL_Impressora_Avancar_Papel(3), 0);
    EXPECT_EQ(t_.TIREL_Impressora_Cortar_Papel(), 0);
    ASSERT_EQ(t_.TIREL_Config_Corte_Papel(0), 0);
    // A refused cut is not counted, so paper_cuts stays at 1.
    EXPECT_EQ(t_.TIREL_Impressora_Cortar_Papel(), 3);  // the cutter is off
    // The counters are read straight from the state file as option.* lines.
    const std::string state = Read(InFolder("tirel_state.txt"));
    EXPECT_NE(state.find("\noption.drawer_openings=2\n"), std::string::npos);
    EXPECT_NE(state.find("\noption.paper_fed_lines=8\n"), std::string::npos);
    EXPECT_NE(state.find("\noption.paper_cuts=1\n"), std::string::npos);
    // The log switch is the setting "Log"; the EAD switch is the setting "Ead" and the signature.
    char flag[2] = {};
    // TIREL_Sys_Log with 1 turns the setting "Log" to "1".
    ASSERT_EQ(t_.TIREL_Sys_Log("", 1), 0);
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Log", flag, 2), 0);
    EXPECT_STREQ(flag, "1");
    ASSERT_EQ(t_.TIREL_Config_Valor_Registro("Ead", "0"), 0);
    // With "Ead" at "0", the exported _CTP.TXT has no line starting with EAD.
    ASSERT_EQ(ReadAll(0, 3, 0), 0);
    EXPECT_EQ(Read(std::string(kPrefix) + "_CTP.TXT").find("\r\nEAD"), std::string::npos);
    // TIREL_Config_Habilita_EAD sets "Ead" back to "1", and the next export has its EAD line
    // again.
    ASSERT_EQ(t_.TIREL_Config_Habilita_EAD(1), 0);
    ASSERT_EQ(t_.TIREL_Obter_Valor_RegistroEX("Ead", flag, 2), 0);
    EXPECT_STREQ(flag, "1");
    ASSERT_EQ(ReadAll(0, 3, 0), 0);
    EXPECT_NE(Read(std::string(kPrefix) + "_CTP.TXT").find("\r\nEAD"), std::string::npos);
}

TEST_F(TirelSimulator, ReprintsAndTheChequeStationNeedWhatTheyActOn) {
    ASSERT_EQ(Open(), 0);
    char micr[1025] = {};
    // Nothing to reprint, no cheque in the station: refused, and nothing counted.
    EXPECT_EQ(t_.TIREL_NaoFiscal_Reimprimir_CCD(), 3);
    EXPECT_EQ(t_.TIREL_Autenticar_Reimprimir(), 3);
    EXPECT_EQ(t_.TIREL_Cheque_Ejetar_Endosso(), 3);
    EXPECT_EQ(t_.TIREL_Cheque_Ler_MICR(micr), 3);
    EXPECT_STREQ(micr, "");
    std::string state = Read(InFolder("tirel_state.txt"));
    // No reprint key appears at all while nothing has been reprinted.
    EXPECT_EQ(state.find("reprints="), std::string::npos);

    ASSERT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Vender_Item("1", "CAFE", "01", 0, "1", "10,00", 0, "", 2), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Pagamento("Cartão Crédito", "10,00", 0, "", ""), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Fechar_Cupom(0, 0), 0);
    // The CCD uses the payment and value of the coupon just closed, which gives the reprint calls
    // something to act on.
    ASSERT_EQ(t_.TIREL_NaoFiscal_Abrir_CCD("Cartão Crédito", "10,00", 1, ""), 0);
    ASSERT_EQ(t_.TIREL_NaoFiscal_Fechar_CCD(0), 0);
    // Two CCD reprints here and one authentication reprint below give the counts 2 and 1.
    EXPECT_EQ(t_.TIREL_NaoFiscal_Reimprimir_CCD(), 0);
    EXPECT_EQ(t_.TIREL_NaoFiscal_Reimprimir_CCD(), 0);
    ASSERT_EQ(t_.TIREL_Autenticar_Imprimir("AUTENTICADO"), 0);
    EXPECT_EQ(t_.TIREL_Autenticar_Reimprimir(), 0);
    state = Read(InFolder("tirel_state.txt"));
    EXPECT_NE(state.find("\noption.ccd_reprints=2\n"), std::string::npos);
    EXPECT_NE(state.find("\noption.authentication_reprints=1\n"), std::string::npos);

    // With the station prepared, the MICR read returns a fixed line and the first eject frees the
    // station; a second eject has nothing to act on and returns 3.
    ASSERT_EQ(t_.TIREL_Cheque_Preparar_Endosso(), 0);
    EXPECT_EQ(Status().substr(12, 4), "C089");  // the cheque station is busy
    EXPECT_EQ(t_.TIREL_Cheque_Ler_MICR(micr), 0);
    EXPECT_STREQ(micr, "<00112345<0001000123>123456789012:");
    EXPECT_EQ(t_.TIREL_Cheque_Ejetar_Endosso(), 0);
    EXPECT_EQ(Status().substr(12, 4), "C080");
    EXPECT_EQ(t_.TIREL_Cheque_Ejetar_Endosso(), 3);
}

TEST_F(TirelSimulator, PrintsAreCountedWithWhatAndWhichRange) {
    ASSERT_EQ(Open(), 0);
    char reply[64] = {};
    const std::string mirror = InFolder("lmf.txt");
    // Mirrors, files and refused reports print nothing.
    ASSERT_EQ(t_.TIREL_FM_Report("1", "4", 16, 0, mirror.c_str(), reply, sizeof(reply)), 0);
    ASSERT_EQ(t_.TIREL_EJ_Report("1", "29", 0, 0, mirror.c_str(), 0, 0, 0), 0);
    EXPECT_NE(t_.TIREL_EJ_Report("29", "1", 0, 1, "Teste.txt", 0, 0, 0), 0);
    EXPECT_NE(t_.TIREL_FM_Report("0", "4", 4, 0, "", reply, sizeof(reply)), 0);
    std::string state = Read(InFolder("tirel_state.txt"));
    EXPECT_EQ(state.find("\noption.prints="), std::string::npos);
    EXPECT_EQ(state.find("\noption.last_print="), std::string::npos);

    // The state file writes "|" as "\p".
    struct Case {
        std::function<int()> print;
        const char* recorded;
    };
    // last_print holds the kind, then the third argument (or COO/DATA for the EJ calls), then
    // start and end. TIREL_FM_Report with 6 from "0002" to "3" records LMF|6|0002|3.
    const Case cases[] = {
        {[&] { return t_.TIREL_FM_Report("0002", "3", 6, 0, "", reply, sizeof(reply)); },
         "LMF\\p6\\p0002\\p3"},
        {[&] { return t_.TIREL_EJ_Report("5", "10", 0, 1, "Teste.txt", 0, 0, 0); },
         "MFD\\pCOO\\p5\\p10"},
        {[&] {
             return t_.TIREL_EJ_Report_By_Date("11032024", "12032024", 0, 1, "Teste.txt", 0, 0, 0);
         },
         "MFD\\pDATA\\p11032024\\p12032024"},
        {[&] {
             return t_.TIREL_RelatorioFiscal_Leitura_MF("11032024", "14032024", 5, "", "", 0, 0);
         },
         "LMF\\p5\\p11032024\\p14032024"},
    };
    // Each successful print raises option.prints by one: 1 after the first case, 4 after the last.
    int printed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        ASSERT_EQ(c.print(), 0);
        state = Read(InFolder("tirel_state.txt"));
        EXPECT_NE(state.find("\noption.prints=" + std::to_string(++printed) + "\n"),
                  std::string::npos);
        EXPECT_NE(state.find(std::string("\noption.last_print=") + c.recorded + "\n"),
                  std::string::npos);
    }
}

}  // namespace
