#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "FiscalParams.h"
#include "SavePAFECFData.h"
#include "SaveSPEDdata.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "cSaveSintegraData.h"

using orvixtest::ReadFileText;
using orvixtest::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kSped[] = "Configura Dados SPED";
const char kSintegra[] = "Configura Dados Sintegra";
const char kPaf[] = "Configura Dados PAF-ECF";

// A record image: zeros, with each text at its offset.
std::string Image(size_t size, std::initializer_list<std::pair<size_t, std::string>> texts) {
    std::string bytes(size, '\0');
    for (const auto& [offset, text] : texts) bytes.replace(offset, text.size(), text);
    return bytes;
}


// Loads a record over garbage, so that what the load leaves behind shows.
template <class Record>
Record Loaded() {
    Record record;
    std::memset(&record, '#', sizeof(record));
    LoadParams(record);
    return record;
}

template <class Record>
std::string BytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

void ExpectTexts(std::initializer_list<std::pair<const char*, const char*>> fields) {
    int index = 0;
    for (const auto& [field, text] : fields) EXPECT_STREQ(field, text) << "field " << index++;
}

// Every test works in a folder of its own, made the current directory.
class ParamFiles : public testing::Test {
protected:
    ParamFiles() : folder_("params") { ::GetCurrentDirectoryA(sizeof(start_), start_); }
    void SetUp() override { ASSERT_TRUE(::SetCurrentDirectoryA(folder_.Path().c_str())); }
    // The folder can go only once it is no longer current.
    ~ParamFiles() override { ::SetCurrentDirectoryA(start_); }

private:
    orvixtest::TempFolder folder_;
    char start_[MAX_PATH] = {};
};

const std::string kSpedImage = Image(27, {{0, "5405"}, {5, "1,650"}, {11, "7,600"}, {17, "123456"}, {24, "RS"}});

const std::string kSintegraImage =
    Image(213, {{0, "Comercial Andorinha de Alimentos SA"}, {36, "Rua Coronel Vicente de Paula Souza"},
                {71, "12345"}, {77, "Sala 1201 Bloco B Fund"}, {100, "Jardim Botânico"},
                {116, "São José dos Campos do Interio"}, {147, "SP"}, {151, "011987654321"},
                {164, "0113456789"}, {175, "Maria Aparecida Conceição Lu"}, {204, "12245000"}});

const std::string kPafImage =
    Image(176, {{0, "11222333000181"}, {15, "110042490114"}, {30, "98765432100012"},
                {45, "Desenvolvimento de Sistemas Ipê Ltda ME"}, {86, "Caixa Fácil Gestão de Vendas e Estoques"},
                {127, "01.02.0003"}, {138, "0123456789abcdef0123456789ABCDEF"}, {171, "0209"}});

}  // namespace

TEST_F(ParamFiles, SpedRecordRoundTripsByteForByte) {
    WriteFileText("sped.dat", kSpedImage);
    const SpedParams record = Loaded<SpedParams>();
    ExpectTexts({{record.szCfop, "5405"},
                 {record.szAliquotaPis, "1,650"},
                 {record.szAliquotaCofins, "7,600"},
                 {record.szCodigoObs, "123456"},
                 {record.szUf, "RS"}});
    ::DeleteFileA("sped.dat");
    ASSERT_TRUE(SaveParams(record));
    EXPECT_EQ(ReadFileText("sped.dat"), kSpedImage);
}

TEST_F(ParamFiles, SintegraRecordRoundTripsByteForByte) {
    WriteFileText("sintegra.dat", kSintegraImage);
    const SintegraParams record = Loaded<SintegraParams>();
    ExpectTexts({{record.szRazaoSocial, "Comercial Andorinha de Alimentos SA"},
                 {record.szLogradouro, "Rua Coronel Vicente de Paula Souza"},
                 {record.szNumero, "12345"},
                 {record.szComplemento, "Sala 1201 Bloco B Fund"},
                 {record.szBairro, "Jardim Botânico"},
                 {record.szMunicipio, "São José dos Campos do Interio"},
                 {record.szUf, "SP"},
                 {record.szTelefone, "011987654321"},
                 {record.szFax, "0113456789"},
                 {record.szContato, "Maria Aparecida Conceição Lu"},
                 {record.szCep, "12245000"}});
    ::DeleteFileA("sintegra.dat");
    ASSERT_TRUE(SaveParams(record));
    EXPECT_EQ(ReadFileText("sintegra.dat"), kSintegraImage);
}

TEST_F(ParamFiles, PafEcfRecordRoundTripsByteForByte) {
    WriteFileText("PAFECF.dat", kPafImage);
    const PafEcfParams record = Loaded<PafEcfParams>();
    ExpectTexts({{record.szCnpj, "11222333000181"},
                 {record.szIe, "110042490114"},
                 {record.szIm, "98765432100012"},
                 {record.szRazaoSocial, "Desenvolvimento de Sistemas Ipê Ltda ME"},
                 {record.szNomeComercial, "Caixa Fácil Gestão de Vendas e Estoques"},
                 {record.szVersaoPaf, "01.02.0003"},
                 {record.szMd5, "0123456789abcdef0123456789ABCDEF"},
                 {record.szVersaoEr, "0209"}});
    ::DeleteFileA("PAFECF.dat");
    ASSERT_TRUE(SaveParams(record));
    EXPECT_EQ(ReadFileText("PAFECF.dat"), kPafImage);
}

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

TEST_F(ParamFiles, FieldWithoutTerminatorIsCutAtItsWidth) {
    // A file of nothing but 'X': each field keeps its width less one byte.
    struct Case {
        const char* file;
        size_t size;
        std::vector<size_t> terminators;
        std::function<std::string()> load;
    };
    const Case cases[] = {
        {"sped.dat", 27, {4, 10, 16, 23, 26}, [] { return BytesOf(Loaded<SpedParams>()); }},
        {"sintegra.dat", 213, {35, 70, 76, 99, 115, 146, 150, 163, 174, 203, 212},
         [] { return BytesOf(Loaded<SintegraParams>()); }},
        {"PAFECF.dat", 176, {14, 29, 44, 85, 126, 137, 170, 175}, [] { return BytesOf(Loaded<PafEcfParams>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFileText(c.file, std::string(c.size, 'X'));
        std::string expected(c.size, 'X');
        for (size_t at : c.terminators) expected[at] = '\0';
        EXPECT_EQ(c.load(), expected);
    }
}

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
            d.Close();
        });
        EXPECT_EQ(c.run(), IDCANCEL);
    }
    // Closing stores nothing.
    for (const char* name : {"sped.dat", "sintegra.dat", "PAFECF.dat"})
        EXPECT_EQ(::GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES) << name;
}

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
        d.SetText(IDC_SPED_CFOP, "5102");
        EXPECT_EQ(ReadFileText("sped.dat"), kSpedImage) << "typing alone changes nothing";
        ::SetFocus(d.Item(IDC_SPED_UF));
        ::PostMessageA(d.Item(IDC_SPED_UF), WM_KEYDOWN, VK_RETURN, 0);
    });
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
    dialog.GetData(job);
    EXPECT_EQ(BytesOf(job), expected);
}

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
        expected.replace(171, 4, "0300");
        EXPECT_EQ(ReadFileText("PAFECF.dat"), expected);
    }
}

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
        boxes.Answer(IDOK);
        HWND window = nullptr;
        UiScript script;
        script.OnWindow(c.caption, [&](DialogHandle& d) {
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

struct DialogCase {
    const char* file;
    const char* caption;
    std::string stored;                       // the record in the file before
    std::string typed;                        // what the user types, as a record image
    std::vector<std::pair<int, size_t>> edits;  // edit id, field offset
    bool continuarStores;
    std::function<std::string()> run;  // runs the dialog to OK and gives GetData's record
};

template <class Dialog, class Record>
std::string RunToOk() {
    Dialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    Record record;
    std::memset(&record, '#', sizeof(record));
    dialog.GetData(record);
    return BytesOf(record);
}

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

TEST_F(ParamFiles, EveryEditShowsAndTakesItsOwnField) {
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.file);
        WriteFileText(c.file, c.stored);
        UiScript script;
        script.OnWindow(c.caption, [&](DialogHandle& d) {
            for (const auto& [id, offset] : c.edits) {
                EXPECT_EQ(d.Text(id), c.stored.c_str() + offset) << "edit " << id;
                d.SetText(id, c.typed.c_str() + offset);
            }
            d.Click(IDC_PARAM_CONTINUAR);
        });
        EXPECT_EQ(c.run(), c.typed);
        EXPECT_EQ(ReadFileText(c.file), c.continuarStores ? c.typed : c.stored);
    }
}

TEST_F(ParamFiles, SaveThatFailsKeepsTheStoredRecordByteForByte) {
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.file);
        WriteFileText(c.file, c.stored);
        // Another program reads the file and lets it be written, but not replaced.
        HANDLE reader = ::CreateFileA(c.file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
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
        EXPECT_EQ(ReadFileText(c.file), c.stored);
        ASSERT_EQ(boxes.Count(), c.continuarStores ? 2u : 1u);
        const winui::MessageBoxCall box = boxes.Calls()[0];
        EXPECT_EQ(box.text, std::string("Não foi possível gravar o arquivo ") + c.file + ".");
        EXPECT_EQ(box.caption, "Erro");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Nothing of the attempt stays behind.
        EXPECT_EQ(orvixtest::FilesIn("."), std::vector<std::string>{c.file});
        ::DeleteFileA(c.file);
    }
}
