/*
 * Checks the three fiscal parameter records, each loaded from and saved to its own fixed-name file
 * in the current directory, together with the modal dialogs that edit them. The fixture gives
 * every test a fresh temporary folder as the current directory and restores the starting one
 * afterwards. Dialog tests register handlers by window caption on a UiScript, which drive the open
 * dialog; ScriptedMessageBoxes records and answers the boxes it shows. Records are filled with '#'
 * before LoadParams or GetData, so any byte those calls leave unwritten shows up in the byte image
 * compared against the ParamImages constants.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "FiscalParamFiles.h"
#include "ParamImages.h"
#include "SavePAFECFData.h"
#include "SaveSPEDdata.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "cSaveSintegraData.h"

using orvixtest::BytesOf;
using orvixtest::Image;
using orvixtest::kPafImage;
using orvixtest::kSintegraImage;
using orvixtest::kSpedImage;
using orvixtest::ReadFileText;
using orvixtest::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The dialogs' window captions, used by the scripts to find each one.
const char kSped[] = "Configura Dados SPED";
const char kSintegra[] = "Configura Dados Sintegra";
const char kPaf[] = "Configura Dados PAF-ECF";

// Loads a record over garbage, so that what the load leaves behind shows.
template <class Record>
Record Loaded() {
    // Bytes the load leaves unwritten stay '#' and show in BytesOf.
    Record record;
    std::memset(&record, '#', sizeof(record));
    LoadParams(record);
    return record;
}

// The file holding the image loads as it, and the record saved anew writes it byte for byte.
template <class Record>
void ExpectRoundTrip(const std::string& image) {
    // The file name comes from the ParamFile trait of the record type.
    const char* file = ParamFile<Record>::kName;
    SCOPED_TRACE(file);
    WriteFileText(file, image);
    const Record record = Loaded<Record>();
    EXPECT_EQ(BytesOf(record), image);
    ::DeleteFileA(file);
    // The file was deleted just before, so the save must recreate the image from the record alone.
    ASSERT_TRUE(SaveParams(record));
    EXPECT_EQ(ReadFileText(file), image);
}

// Every test works in a folder of its own, made the current directory.
class ParamFiles : public testing::Test {
protected:
    // The starting directory is saved before SetUp makes the temporary folder current.
    ParamFiles() : folder_("params") { ::GetCurrentDirectoryA(sizeof(start_), start_); }
    void SetUp() override { ASSERT_TRUE(::SetCurrentDirectoryA(folder_.Path().c_str())); }
    // The folder can go only once it is no longer current.
    ~ParamFiles() override { ::SetCurrentDirectoryA(start_); }

private:
    // Members are destroyed after the destructor body, so folder_ goes only once the starting
    // directory is current again.
    orvixtest::TempFolder folder_;
    char start_[MAX_PATH] = {};
};

}  // namespace

// One round trip for each of the three record types.
TEST_F(ParamFiles, RecordsRoundTripThroughTheirFilesByteForByte) {
    ExpectRoundTrip<SpedParams>(kSpedImage);
    ExpectRoundTrip<SintegraParams>(kSintegraImage);
    ExpectRoundTrip<PafEcfParams>(kPafImage);
}

// SpedParams is 27 bytes. A missing, empty or 26-byte file gives all zeros, while a longer file
// gives exactly its first 27 bytes.
TEST_F(ParamFiles, MissingOrShortFileGivesAnEmptyRecordAndALongerOneItsFirstBytes) {
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        std::string expected;
    };
    const std::string empty(27, '\0');
    const Case cases[] = {
        {"missing", false, "", empty},
        {"empty", true, "", empty},
        {"one byte short", true, kSpedImage.substr(0, 26), empty},
        {"longer", true, kSpedImage + "RJ\0\0XYZ", kSpedImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileA("sped.dat");
        if (c.write) WriteFileText("sped.dat", c.bytes);
        EXPECT_EQ(BytesOf(Loaded<SpedParams>()), c.expected);
    }
}

// Each case lists its caption, a way to run the dialog, the buttons that must be visible and
// enabled with their labels, the ones that must be hidden and disabled, and each edit's
// EM_GETLIMITTEXT limit. Sintegra hides Cancelar and Limpar; PAF-ECF shows all four.
TEST_F(ParamFiles, DialogsShowTheirButtonsAndLimitTheirEdits) {
    struct Case {
        const char* caption;
        std::function<INT_PTR()> run;
        std::vector<std::pair<int, const char*>> shownButtons;
        std::vector<int> hiddenButtons;
        std::vector<std::pair<int, int>> editLimits;
    };
    const Case cases[] = {
        {kSped,
         [] { return SaveSPEDdata().DoModal(); },
         {{IDC_PARAM_SALVAR, "Salvar"}, {IDC_PARAM_CONTINUAR, "Continuar"}},
         {},
         {{IDC_SPED_CFOP, 4}, {IDC_SPED_PIS, 5}, {IDC_SPED_COFINS, 5}, {IDC_SPED_CODIGO_OBS, 6}, {IDC_SPED_UF, 2}}},
        {kSintegra,
         [] { return cSaveSintegraData().DoModal(); },
         {{IDC_PARAM_SALVAR, "Salvar"}, {IDC_PARAM_CONTINUAR, "Continuar"}},
         {IDCANCEL, IDC_PARAM_LIMPAR},
         {{IDC_SINTEGRA_RAZAO_SOCIAL, 35}, {IDC_SINTEGRA_LOGRADOURO, 34}, {IDC_SINTEGRA_NUMERO, 5},
          {IDC_SINTEGRA_COMPLEMENTO, 22}, {IDC_SINTEGRA_BAIRRO, 15}, {IDC_SINTEGRA_MUNICIPIO, 30},
          {IDC_SINTEGRA_UF, 2}, {IDC_SINTEGRA_TELEFONE, 12}, {IDC_SINTEGRA_FAX, 10}, {IDC_SINTEGRA_CONTATO, 28},
          {IDC_SINTEGRA_CEP, 8}}},
        {kPaf,
         [] { return SavePAFECFData().DoModal(); },
         {{IDC_PARAM_SALVAR, "Salvar"}, {IDC_PARAM_CONTINUAR, "Continuar"}, {IDC_PARAM_LIMPAR, "Limpar"},
          {IDCANCEL, "Cancelar"}},
         {},
         {{IDC_PAF_CNPJ, 14}, {IDC_PAF_IE, 14}, {IDC_PAF_IM, 14}, {IDC_PAF_RAZAO_SOCIAL, 40},
          {IDC_PAF_NOME_COMERCIAL, 40}, {IDC_PAF_VERSAO_PAF, 10}, {IDC_PAF_MD5, 32}, {IDC_PAF_VERSAO_ER, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        UiScript script;
        // Runs once the window with this caption is shown, while DoModal is still inside its modal
        // loop.
        script.OnWindow(c.caption, [&](DialogHandle& d) {
            for (const auto& [id, text] : c.shownButtons) {
                EXPECT_EQ(d.Text(id), text);
                EXPECT_TRUE(d.IsVisible(id) && d.IsEnabled(id)) << id;
            }
            for (int id : c.hiddenButtons) EXPECT_FALSE(d.IsVisible(id) || d.IsEnabled(id)) << id;
            for (const auto& [id, limit] : c.editLimits)
                EXPECT_EQ(::SendMessageA(d.Item(id), EM_GETLIMITTEXT, 0, 0), limit) << id;
            // "Salvar" is the default button.
            EXPECT_EQ(LOWORD(::SendMessageA(d.Hwnd(), DM_GETDEFID, 0, 0)), IDC_PARAM_SALVAR);
            // Closing the window must make DoModal return IDCANCEL and store no file.
            d.Close();
        });
        EXPECT_EQ(c.run(), IDCANCEL);
    }
    // Closing stores nothing.
    for (const char* name : {"sped.dat", "sintegra.dat", "PAFECF.dat"})
        EXPECT_EQ(::GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES) << name;
}

// SPED fields sit at offsets 0, 5, 11, 17 and 24 of the 27 bytes. Enter in the UF edit saves while
// the dialog stays open, the second handler then sees the file, and Continuar stores the record
// with UF MG and returns IDOK.
TEST_F(ParamFiles, SpedDialogLoadsSavesWithEnterAndContinuesWithWhatWasTyped) {
    WriteFileText("sped.dat", kSpedImage);
    SaveSPEDdata dialog;
    UiScript script;
    script.OnWindow(kSped, [](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_SPED_CFOP), "5405");
        EXPECT_EQ(d.Text(IDC_SPED_PIS), "1,650");
        EXPECT_EQ(d.Text(IDC_SPED_COFINS), "7,600");
        EXPECT_EQ(d.Text(IDC_SPED_CODIGO_OBS), "123456");
        EXPECT_EQ(d.Text(IDC_SPED_UF), "RS");
        // Typing into an edit alone must leave sped.dat unchanged.
        d.SetText(IDC_SPED_CFOP, "5102");
        EXPECT_EQ(ReadFileText("sped.dat"), kSpedImage) << "typing alone changes nothing";
        ::SetFocus(d.Item(IDC_SPED_UF));
        ::PostMessageA(d.Item(IDC_SPED_UF), WM_KEYDOWN, VK_RETURN, 0);
    });
    // The second handler for the same caption runs after the Enter key has been handled, with the
    // dialog still open.
    script.OnWindow(kSped, [](DialogHandle& d) {
        EXPECT_EQ(ReadFileText("sped.dat"),
                  Image(27, {{0, "5102"}, {5, "1,650"}, {11, "7,600"}, {17, "123456"}, {24, "RS"}}));
        d.SetText(IDC_SPED_UF, "MG");
        d.Click(IDC_PARAM_CONTINUAR);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string expected = Image(27, {{0, "5102"}, {5, "1,650"}, {11, "7,600"}, {17, "123456"}, {24, "MG"}});
    EXPECT_EQ(ReadFileText("sped.dat"), expected);
    SpedParams job = {};
    // GetData must hand over the same 27 bytes that were stored.
    dialog.GetData(job);
    EXPECT_EQ(BytesOf(job), expected);
}

// With no file the form starts empty. Each value is typed at its edit's full limit, for example 35
// characters for the company name. The 2-letter UF lands in a 4-byte field, and Continuar stores
// the record and hands it over.
TEST_F(ParamFiles, SintegraDialogStoresTwoLetterUfInItsFourByteField) {
    cSaveSintegraData dialog;
    UiScript script;
    script.OnWindow(kSintegra, [](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_SINTEGRA_RAZAO_SOCIAL), "") << "no file: an empty form";
        d.SetText(IDC_SINTEGRA_RAZAO_SOCIAL, "Comercial Andorinha de Alimentos SA");
        d.SetText(IDC_SINTEGRA_LOGRADOURO, "Rua Coronel Vicente de Paula Souza");
        d.SetText(IDC_SINTEGRA_NUMERO, "12345");
        d.SetText(IDC_SINTEGRA_COMPLEMENTO, "Sala 1201 Bloco B Fund");
        d.SetText(IDC_SINTEGRA_BAIRRO, "Jardim Botânico");
        d.SetText(IDC_SINTEGRA_MUNICIPIO, "São José dos Campos do Interio");
        d.SetText(IDC_SINTEGRA_UF, "SP");
        d.SetText(IDC_SINTEGRA_TELEFONE, "011987654321");
        d.SetText(IDC_SINTEGRA_FAX, "0113456789");
        d.SetText(IDC_SINTEGRA_CONTATO, "Maria Aparecida Conceição Lu");
        d.SetText(IDC_SINTEGRA_CEP, "12245000");
        d.Click(IDC_PARAM_CONTINUAR);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ReadFileText("sintegra.dat"), kSintegraImage);
    SintegraParams job = {};
    dialog.GetData(job);
    EXPECT_EQ(BytesOf(job), kSintegraImage);
}

// First run: Continuar hands over the typed ER version but leaves the file alone. Second run:
// Limpar empties every edit, and GetData writes 176 zero bytes over the '#' fill. Third run:
// Salvar stores while the dialog stays open, and Cancelar then returns IDCANCEL with the save
// kept.
TEST_F(ParamFiles, PafEcfContinuarHandsOverWithoutStoringAndLimparEmptiesTheForm) {
    WriteFileText("PAFECF.dat", kPafImage);
    {
        SavePAFECFData dialog;
        UiScript script;
        script.OnWindow(kPaf, [](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_PAF_CNPJ), "11222333000181");
            EXPECT_EQ(d.Text(IDC_PAF_VERSAO_ER), "0209");
            d.SetText(IDC_PAF_VERSAO_ER, "0300");
            d.Click(IDC_PARAM_CONTINUAR);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        PafEcfParams job = {};
        dialog.GetData(job);
        EXPECT_STREQ(job.szVersaoEr, "0300");
        EXPECT_STREQ(job.szCnpj, "11222333000181");
        EXPECT_EQ(ReadFileText("PAFECF.dat"), kPafImage);
    }
    {
        SavePAFECFData dialog;
        UiScript script;
        script.OnWindow(kPaf, [](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_PAF_VERSAO_ER), "0209") << "the file still holds the stored value";
            d.Click(IDC_PARAM_LIMPAR);
            for (int id : {IDC_PAF_CNPJ, IDC_PAF_IE, IDC_PAF_IM, IDC_PAF_RAZAO_SOCIAL, IDC_PAF_NOME_COMERCIAL,
                           IDC_PAF_VERSAO_PAF, IDC_PAF_MD5, IDC_PAF_VERSAO_ER})
                EXPECT_EQ(d.Text(id), "") << id;
            d.Click(IDC_PARAM_CONTINUAR);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        PafEcfParams job;
        std::memset(&job, '#', sizeof(job));
        dialog.GetData(job);
        EXPECT_EQ(BytesOf(job), std::string(176, '\0'));
        EXPECT_EQ(ReadFileText("PAFECF.dat"), kPafImage);
    }
    {
        SavePAFECFData dialog;
        UiScript script;
        script.OnWindow(kPaf, [](DialogHandle& d) {
            d.SetText(IDC_PAF_VERSAO_ER, "0300");
            d.Click(IDC_PARAM_SALVAR);
            EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        std::string expected = kPafImage;
        // The ER version is the 4 characters at offset 171, so only those bytes of the stored
        // image change.
        expected.replace(171, 4, "0300");
        EXPECT_EQ(ReadFileText("PAFECF.dat"), expected);
    }
}

// A directory with the record file's name makes every save fail. Salvar must show exactly one
// error box, owned by the dialog and naming the file, and the dialog must stay open.
TEST_F(ParamFiles, RecordThatCannotBeWrittenIsReported) {
    struct Case {
        const char* file;
        const char* caption;
        std::function<INT_PTR()> run;
    };
    const Case cases[] = {
        {"sped.dat", kSped, [] { return SaveSPEDdata().DoModal(); }},
        {"sintegra.dat", kSintegra, [] { return cSaveSintegraData().DoModal(); }},
        {"PAFECF.dat", kPaf, [] { return SavePAFECFData().DoModal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder of the file's name can be neither read nor replaced.
        ASSERT_TRUE(::CreateDirectoryA(c.file, nullptr));
        ScriptedMessageBoxes boxes;
        // The one expected error box is answered with OK.
        boxes.Answer(IDOK);
        HWND window = nullptr;
        UiScript script;
        script.OnWindow(c.caption, [&](DialogHandle& d) {
            // The dialog's handle is kept to compare with the owner of the error box.
            window = d.Hwnd();
            d.Click(IDC_PARAM_SALVAR);
            EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
            d.Close();
        });
        EXPECT_EQ(c.run(), IDCANCEL);
        ASSERT_EQ(boxes.Count(), 1u);
        const winui::MessageBoxCall box = boxes.Last();
        EXPECT_EQ(box.text, std::string("Não foi possível gravar o arquivo ") + c.file + ".");
        EXPECT_EQ(box.caption, "Erro");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(box.owner, window);
    }
}

// Continuar still ends with IDOK and hands over the typed UF even though its save fails, after one
// error box.
TEST_F(ParamFiles, ContinuarGoesOnWithTheTypedValuesWhenTheFileCannotBeWritten) {
    ASSERT_TRUE(::CreateDirectoryA("sped.dat", nullptr));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    SaveSPEDdata dialog;
    UiScript script;
    script.OnWindow(kSped, [](DialogHandle& d) {
        d.SetText(IDC_SPED_UF, "PR");
        d.Click(IDC_PARAM_CONTINUAR);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 1u);
    SpedParams job = {};
    dialog.GetData(job);
    EXPECT_STREQ(job.szUf, "PR");
}

namespace {

// One row for the table-driven dialog tests; continuarStores is false only for PAF-ECF, whose
// Continuar does not write the file.
struct DialogCase {
    const char* file;
    const char* caption;
    std::string stored;                       // the record in the file before
    std::string typed;                        // what the user types, as a record image
    std::vector<std::pair<int, size_t>> edits;  // edit id, field offset
    bool continuarStores;
    std::function<std::string()> run;  // runs the dialog to OK and gives GetData's record
};

// Expects the dialog to end with IDOK and returns GetData's bytes over a '#' fill. It only returns
// once a UiScript handler has ended the dialog.
template <class Dialog, class Record>
std::string RunToOk() {
    Dialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    Record record;
    std::memset(&record, '#', sizeof(record));
    dialog.GetData(record);
    return BytesOf(record);
}

// Each edit is paired with its field's offset within the record image: SPED 27 bytes, Sintegra 213
// and PAF-ECF 176.
std::vector<DialogCase> DialogCases() {
    return {
        {"sped.dat", kSped, kSpedImage,
         Image(27, {{0, "6102"}, {5, "2,100"}, {11, "9,650"}, {17, "654321"}, {24, "SC"}}),
         {{IDC_SPED_CFOP, 0}, {IDC_SPED_PIS, 5}, {IDC_SPED_COFINS, 11}, {IDC_SPED_CODIGO_OBS, 17}, {IDC_SPED_UF, 24}},
         true, RunToOk<SaveSPEDdata, SpedParams>},
        {"sintegra.dat", kSintegra, kSintegraImage,
         Image(213, {{0, "Padaria Bom Pao Ltda"}, {36, "Avenida Brasil"}, {71, "77"}, {77, "Fundos"},
                     {100, "Vila Nova"}, {116, "Curitiba"}, {147, "PR"}, {151, "4133334444"}, {164, "4133335555"},
                     {175, "Joao Silva"}, {204, "80010000"}}),
         {{IDC_SINTEGRA_RAZAO_SOCIAL, 0}, {IDC_SINTEGRA_LOGRADOURO, 36}, {IDC_SINTEGRA_NUMERO, 71},
          {IDC_SINTEGRA_COMPLEMENTO, 77}, {IDC_SINTEGRA_BAIRRO, 100}, {IDC_SINTEGRA_MUNICIPIO, 116},
          {IDC_SINTEGRA_UF, 147}, {IDC_SINTEGRA_TELEFONE, 151}, {IDC_SINTEGRA_FAX, 164}, {IDC_SINTEGRA_CONTATO, 175},
          {IDC_SINTEGRA_CEP, 204}},
         true, RunToOk<cSaveSintegraData, SintegraParams>},
        {"PAFECF.dat", kPaf, kPafImage,
         Image(176, {{0, "99888777000166"}, {15, "220033445566"}, {30, "11223344"}, {45, "Sistemas Aurora SA"},
                     {86, "Aurora PDV"}, {127, "2.5"}, {138, "fedcba9876543210fedcba9876543210"}, {171, "0210"}}),
         {{IDC_PAF_CNPJ, 0}, {IDC_PAF_IE, 15}, {IDC_PAF_IM, 30}, {IDC_PAF_RAZAO_SOCIAL, 45},
          {IDC_PAF_NOME_COMERCIAL, 86}, {IDC_PAF_VERSAO_PAF, 127}, {IDC_PAF_MD5, 138}, {IDC_PAF_VERSAO_ER, 171}},
         false, RunToOk<SavePAFECFData, PafEcfParams>},
    };
}

}  // namespace

// Every edit must show the stored field at its own offset and take the typed one. GetData must
// then give the typed image, and the file holds the typed image except for PAF-ECF, which keeps
// the stored one.
TEST_F(ParamFiles, EveryEditShowsAndTakesItsOwnField) {
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.file);
        WriteFileText(c.file, c.stored);
        UiScript script;
        script.OnWindow(c.caption, [&](DialogHandle& d) {
            for (const auto& [id, offset] : c.edits) {
                // A pointer to the offset reads the field up to its zero terminator, since fields
                // are zero-padded in the image.
                EXPECT_EQ(d.Text(id), c.stored.c_str() + offset) << "edit " << id;
                d.SetText(id, c.typed.c_str() + offset);
            }
            d.Click(IDC_PARAM_CONTINUAR);
        });
        EXPECT_EQ(c.run(), c.typed);
        EXPECT_EQ(ReadFileText(c.file), c.continuarStores ? c.typed : c.stored);
    }
}

// While another handle keeps the file open, Salvar fails, and for SPED and Sintegra so does
// Continuar, giving two error boxes, or one for PAF-ECF. The stored bytes must stay as they were,
// no other file may be left behind, and GetData still hands over what was typed.
TEST_F(ParamFiles, SaveThatFailsKeepsTheStoredRecordByteForByte) {
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.file);
        WriteFileText(c.file, c.stored);
        // Another program reads the file and lets it be written, but not replaced.
        HANDLE reader = ::CreateFileA(c.file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
        // This handle grants read and write sharing but not FILE_SHARE_DELETE, so while it is open
        // the file cannot be deleted or renamed over.
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        if (c.continuarStores) boxes.Answer(IDOK);  // "Continuar" tries to store too
        UiScript script;
        script.OnWindow(c.caption, [&](DialogHandle& d) {
            for (const auto& [id, offset] : c.edits) d.SetText(id, c.typed.c_str() + offset);
            d.Click(IDC_PARAM_SALVAR);
            d.Click(IDC_PARAM_CONTINUAR);
        });
        // The run goes on with what was typed.
        EXPECT_EQ(c.run(), c.typed);
        ::CloseHandle(reader);
        // Checked only after the handle is closed, so the file is read as it stands once the other
        // program lets go.
        EXPECT_EQ(ReadFileText(c.file), c.stored);
        ASSERT_EQ(boxes.Count(), c.continuarStores ? 2u : 1u);
        // The first recorded box comes from Salvar's failed save.
        const winui::MessageBoxCall box = boxes.Calls()[0];
        EXPECT_EQ(box.text, std::string("Não foi possível gravar o arquivo ") + c.file + ".");
        EXPECT_EQ(box.caption, "Erro");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Nothing of the attempt stays behind.
        EXPECT_EQ(orvixtest::FilesIn("."), std::vector<std::string>{c.file});
        ::DeleteFileA(c.file);
    }
}
