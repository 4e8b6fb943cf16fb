// The calling convention of the printer DLLs, around stand-in calls that
// record what they were handed and write what a DLL would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvencaoDLL.h"

// The stand-ins are declared as the DLLs' exports are on Windows; elsewhere
// with the one convention there is.
#ifdef _WIN32
#define CHAMADA_DLL __stdcall
#else
#define CHAMADA_DLL
#endif

namespace {

struct Recebido {
    bool nulo;
    std::string texto;
};

std::vector<Recebido> g_recebidos;

Recebido Registro(const char* texto) { return Recebido{texto == nullptr, texto ? texto : ""}; }

int CHAMADA_DLL TresTextos(char* arquivo, const char* tipo, int numero, char* usuario) {
    g_recebidos = {Registro(arquivo), Registro(tipo), Registro(usuario)};
    return numero * 2;
}

// Says whether the buffer came as `tamanho` blanks and a terminator, then
// writes the first `escrever` characters of a counting text, with a
// terminator after them when asked.
bool g_buffersEmBranco = false;

int CHAMADA_DLL Preenche(int tamanho, char* buffer, int escrever, int terminador) {
    g_buffersEmBranco = std::string(buffer, static_cast<size_t>(tamanho) + 1) ==
                        std::string(static_cast<size_t>(tamanho), ' ') + std::string(1, '\0');
    const char contagem[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < escrever; ++i) buffer[i] = contagem[i];
    if (terminador) buffer[escrever] = '\0';
    return 1;
}

int CHAMADA_DLL MarcaModeloTipo(char* marca, char* modelo, char* tipo) {
    const std::string textos[] = {"QUORVANE", "QR-570 TF II", "ECF-IF"};
    textos[0].copy(marca, 15);
    marca[textos[0].size()] = '\0';
    textos[1].copy(modelo, 20);
    modelo[textos[1].size()] = '\0';
    textos[2].copy(tipo, 7);  // 6 characters and the blank it found: no terminator
    return 1;
}

int CHAMADA_DLL TipoImpressora(int* tipo) {
    *tipo = 3;
    return 1;
}

}  // namespace

TEST(DaxmonDllConvention, DllTextsPassAsPointersAndEmptyOnesAsNull) {
    const std::string arquivo = "Z:\\saida\\fita.mfd";
    const int resultado = ChamaDLL(TresTextos, arquivo, "", 7, std::string("1"));
    EXPECT_EQ(resultado, 14);
    ASSERT_EQ(g_recebidos.size(), 3u);
    EXPECT_FALSE(g_recebidos[0].nulo);
    EXPECT_EQ(g_recebidos[0].texto, "Z:\\saida\\fita.mfd");
    EXPECT_TRUE(g_recebidos[1].nulo) << "an empty text goes as a null pointer";
    EXPECT_FALSE(g_recebidos[2].nulo);
    EXPECT_EQ(g_recebidos[2].texto, "1");
    EXPECT_EQ(arquivo, "Z:\\saida\\fita.mfd") << "the caller's text is not touched";
}

TEST(DaxmonDllConvention, DllOutputBuffersAreBlankFilledAndReadBackWithinTheirSize) {
    struct Caso {
        int tamanho;
        int escrever;
        bool terminador;
        const char* lido;
    };
    const Caso casos[] = {
        {11, 8, true, "01234567"},        // the version text, ended by the DLL
        {11, 8, false, "01234567   "},    // not ended: the blanks it left stay
        {6, 6, false, "012345"},          // all of it, ended by the room after it
        {4, 4, true, "0123"},             // the DLL's terminator goes into that room
        {4, 5, false, "0123"},            // a character there instead is not read
        {1, 0, false, " "},               // a one-blank buffer left as it was
        {1025, 3, true, "012"},           // the public key's buffer
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tamanho) + "/" + std::to_string(caso.escrever));
        std::string saida = "anterior";
        g_buffersEmBranco = false;
        ChamaDLL(Preenche, caso.tamanho, Saida(saida, static_cast<size_t>(caso.tamanho)), caso.escrever,
                 caso.terminador ? 1 : 0);
        EXPECT_TRUE(g_buffersEmBranco);
        EXPECT_EQ(saida, caso.lido);
    }
}

TEST(DaxmonDllConvention, DllCallsMixOutputsAndPointers) {
    std::string marca, modelo, tipo;
    EXPECT_EQ(ChamaDLL(MarcaModeloTipo, Saida(marca, 15), Saida(modelo, 20), Saida(tipo, 7)), 1);
    EXPECT_EQ(marca, "QUORVANE");
    EXPECT_EQ(modelo, "QR-570 TF II");
    EXPECT_EQ(tipo, "ECF-IF ");
    int kind = 0;
    EXPECT_EQ(ChamaDLL(TipoImpressora, &kind), 1);
    EXPECT_EQ(kind, 3);
}
