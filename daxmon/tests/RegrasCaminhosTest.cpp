// The path and naming rules as tables: the registry key, the folders, the log
// file, a file name's extension and its new one, the system folder by Windows version, and the temporary name a DLL's
// output is made under with what the user is told of it (the real registry,
// folders and files are DaxmonSettings' and DaxmonCommands').
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Caminhos.h"
#include "RegrasSaidaTemporaria.h"

TEST(DaxmonPathRules, PathRules) {
    const std::pair<std::string, std::string> chaves[] = {
        {"\\Software\\Quorvane\\Daxmon\\", "Software\\Quorvane\\Daxmon"},
        {"Software\\Quorvane\\Daxmon", "Software\\Quorvane\\Daxmon"},
        {"\\", ""},
    };
    for (const auto& [chave, caminho] : chaves) EXPECT_EQ(CaminhoChaveRegistro(chave), caminho);
    const std::pair<std::string, std::string> logs[] = {
        {"Z:\\Daxmon\\daxmon.exe", "Z:\\Daxmon\\daxmon.LOG"},
        {"Z:\\Dax.mon\\daxmon", "Z:\\Dax.mon\\daxmon.LOG"},
        {"Z:\\Daxmon\\daxmon.2.exe", "Z:\\Daxmon\\daxmon.2.LOG"},
    };
    for (const auto& [programa, log] : logs) EXPECT_EQ(ArquivoLogDoPrograma(programa), log);
    EXPECT_EQ(PastaSemBarraFinal("C:\\dados\\"), "C:\\dados");
    EXPECT_EQ(PastaSemBarraFinal("C:\\dados"), "C:\\dados");
    EXPECT_EQ(PastaComBarraFinal("C:\\windows\\system32"), "C:\\windows\\system32\\");
    EXPECT_EQ(PastaComBarraFinal("C:\\windows\\system32\\"), "C:\\windows\\system32\\");
    EXPECT_EQ(PastaDe("Z:\\Daxmon\\daxmon.exe"), "Z:\\Daxmon");
    EXPECT_EQ(PastaDe("daxmon.exe"), "");
}

TEST(DaxmonPathRules, ANewExtensionReplacesOnlyTheFileNamesOwn) {
    struct Caso {
        const char* arquivo;
        const char* extensao;
        const char* resultado;
    };
    const Caso casos[] = {
        {"Z:\\saida\\fita.mfd", "txt", "Z:\\saida\\fita.txt"},
        // Extensions of any length.
        {"Z:\\saida\\memoria.mf", "rtf", "Z:\\saida\\memoria.rtf"},
        {"Z:\\saida\\relatorio.txt", "sqlite", "Z:\\saida\\relatorio.sqlite"},
        {"Z:\\saida\\banco.sqlite", "mdb", "Z:\\saida\\banco.mdb"},
        {"Z:\\saida\\fita.", "xml", "Z:\\saida\\fita.xml"},
        // Only the last one of the name.
        {"Z:\\saida\\fita.2024.mfd", "txt", "Z:\\saida\\fita.2024.txt"},
        // A name without one gets it; a "." in a folder is not one.
        {"Z:\\saida\\fita", "txt", "Z:\\saida\\fita.txt"},
        {"Z:\\dados.2024\\fita", "txt", "Z:\\dados.2024\\fita.txt"},
        {"Z:/dados.2024/fita", "txt", "Z:/dados.2024/fita.txt"},
        {"\\\\servidor.local\\dados\\fita", "rtf", "\\\\servidor.local\\dados\\fita.rtf"},
        {"C:fita", "txt", "C:fita.txt"},
        {"fita.mfd", "txt", "fita.txt"},
        {"fita", "txt", "fita.txt"},
    };
    for (const Caso& caso : casos) EXPECT_EQ(TrocaExtensao(caso.arquivo, caso.extensao), caso.resultado) << caso.arquivo;
}

TEST(DaxmonPathRules, AFileNamesExtensionIsItsOwnLastOne) {
    const std::pair<std::string, std::string> casos[] = {
        {"Z:\\saida\\fita.tdm", ".tdm"},
        {"Z:\\saida\\fita.2024.TDM", ".TDM"},
        {"Z:\\saida\\fita.", "."},
        {"Z:\\saida\\.tdm", ".tdm"},
        {"Z:\\dados.2024\\fita", ""},
        {"Z:/dados.2024/fita", ""},
        {"C:fita", ""},
        {"fita.mf", ".mf"},
        {"", ""},
    };
    for (const auto& [arquivo, extensao] : casos) EXPECT_EQ(ExtensaoDe(arquivo), extensao) << arquivo;
}

TEST(DaxmonPathRules, TheOverwriteQuestionNamesTheFileWithoutItsFolder) {
    const std::pair<std::string, std::string> casos[] = {
        {"Z:\\dados\\Memoria Antiga.mf", "Memoria Antiga.mf"},
        {"Z:/dados/fita.mfd", "fita.mfd"},
        {"\\\\servidor\\dados.2024\\sb", "sb"},
        {"memoria.mf", "memoria.mf"},
        {"Z:\\dados\\", ""},
    };
    for (const auto& [arquivo, nome] : casos) EXPECT_EQ(NomeDoArquivo(arquivo), nome) << arquivo;
}

TEST(DaxmonPathRules, SystemFolderByWindowsVersion) {
    struct Caso {
        bool nt;
        unsigned maior;
        bool x86ouX64;
        const char* pasta;
    };
    const Caso casos[] = {
        {true, 6, true, "C:\\WINDOWS\\system32\\"}, {true, 10, true, "C:\\WINDOWS\\system32\\"},
        {true, 5, true, ""},                         {false, 6, true, ""},
        {true, 6, false, ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(PastaSistemaPorVersao(caso.nt, caso.maior, caso.x86ouX64, "C:\\WINDOWS\\system32\\"), caso.pasta);
}

TEST(DaxmonPathRules, ATemporaryOutputSitsBesideItsTargetUnderANameNoUserGives) {
    const std::pair<std::string, std::string> casos[] = {
        {"Z:\\saida\\memoria.mf", "Z:\\saida\\~Daxmon_memoria.mf"},
        {"Z:/saida/fita.mfd", "Z:/saida/~Daxmon_fita.mfd"},
        {"\\\\servidor\\dados.2024\\Memoria Antiga.mf", "\\\\servidor\\dados.2024\\~Daxmon_Memoria Antiga.mf"},
        {"Z:\\saida\\sb", "Z:\\saida\\~Daxmon_sb"},
        {"memoria.mf", "~Daxmon_memoria.mf"},
        // On the drive's current folder, not a stream of a file named after the drive.
        {"C:memoria.mf", "C:~Daxmon_memoria.mf"},
    };
    for (const auto& [alvo, temporario] : casos) EXPECT_EQ(ArquivoTemporarioDe(alvo), temporario) << alvo;
}

TEST(DaxmonPathRules, AFileMadeUnderItsOwnNameWaitsInAPrivateFolderBesideItsTarget) {
    const std::pair<std::string, std::string> casos[] = {
        {"Z:\\CAT52\\QVD12345.DCQ", "Z:\\CAT52\\~Daxmon\\QVD12345.DCQ"},
        {"Z:/CAT52/QVD12345.DCQ", "Z:/CAT52/~Daxmon\\QVD12345.DCQ"},
        // The destination folder itself, given with its separator: the private folder.
        {"Z:\\CAT52\\", "Z:\\CAT52\\~Daxmon\\"},
        {"QVD12345.DCQ", "~Daxmon\\QVD12345.DCQ"},
        {"C:QVD12345.DCQ", "C:~Daxmon\\QVD12345.DCQ"},
    };
    for (const auto& [alvo, temporario] : casos) EXPECT_EQ(ArquivoNaPastaTemporaria(alvo), temporario) << alvo;
}

TEST(DaxmonPathRules, TheUserIsToldWhenAnOutputCannotTakeItsTargetsPlace) {
    EXPECT_EQ(TextoSaidaNaoGerada("Z:\\saida\\memoria.mf"), "O arquivo \"Z:\\saida\\memoria.mf\" não foi gerado.");
    EXPECT_EQ(TextoSaidaMantida("Z:\\saida\\memoria.mf", "Z:\\saida\\~Daxmon_memoria.mf"),
              "Não foi possível substituir o arquivo \"Z:\\saida\\memoria.mf\". O resultado foi mantido em "
              "\"Z:\\saida\\~Daxmon_memoria.mf\".");
}
