#pragma once
// What the two report suites share: the main window and the report windows as
// the program makes them, on a fresh simulated printer whose detail-tape and
// fiscal-memory images they download; a report window driven as a user does;
// the calls the DLLs received and what a text window shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <TestFiles.h>

#include <functional>
#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "JanelasDoMenuTestSupport.h"
#include "DialogDriver.h"
#include "ScriptedUi.h"

class TForm;
class TFormTexto;

namespace reportstest {

// The arguments of a journalled call as the tests compare them: a text as it
// is, a null pointer "<NULL>", a number "#" and its digits.
std::vector<std::string> Argumentos(const quorsim::JournalCall& chamada);
// The arguments of the one call of the export since the journal was cleared
// (a test failure, and none, when it was not called exactly once).
std::vector<std::string> ArgumentosDe(const quorsim::SimFolder& sim, const std::string& exportacao);

// A text file as a rich edit shows it: each line end (CR LF or LF) a lone CR.
std::string ComoMostrado(const std::string& texto);
// The lines of an RTF document as a rich edit shows them, as the same lines
// of a text file show: the edit takes the document's last paragraph mark for
// the end of its text, where the text file's last line end stays a CR.
std::string ComoTextoMostrado(const std::string& rtfMostrado);

// A button pressed from the window's own message loop, after the step that presses it.
void Clica(const winui::test::DialogHandle& janela, int id);

// A refusal the window's fields made: its error box's text and the field that took the focus back.
struct Recusa {
    const char* texto;
    int campo;
};

// The main window with both report windows, the generations at once unless a test holds them.
class JanelaDeRelatorio : public daxmontest::JanelaDoMenu {
protected:
    void SetUp() override;
    void CriaJanela() override;
    void LiberaJanela() override;

    // The images of the fresh printer (COO 1 to 14, CRZ 1 to 3, 3 to 5 June
    // 2025), downloaded into the test's folder under that name.
    std::string BaixaFitaDetalhe(const std::string& nome) const;
    std::string BaixaMemoriaFiscal(const std::string& nome) const;

    // Shows the modal window and, once it is up, runs `preenche` on it and
    // presses its button `botao`; returns when the window has closed.
    void Executa(TForm& janela, const std::string& titulo, int botao,
                 const std::function<void(winui::test::DialogHandle&)>& preenche);

    // The boxes shown are error boxes of the refusals, in order, each field of
    // `janela` having taken the focus (`focos`, read as each box was answered).
    void ConfereRecusas(const TForm& janela, const std::vector<HWND>& focos, const std::vector<Recusa>& recusas) const;

    // The old report "ANTIGO" at `destino`, which the next run's result will
    // not reach: the DLL says it made it but leaves out its argument
    // `argumento` (naoEscrito), or else another program holds the old file
    // open, sharing nothing, until ConfereFalha.
    void PreparaFalha(const std::string& destino, bool naoEscrito, const char* exportacao, const char* argumento);
    // After that run: the DLL was called once, the last box is the one error
    // box of that failure, no window shows the old file, which is as it was.
    void ConfereFalha(const std::string& destino, bool naoEscrito, const char* exportacao);

    // The text window the run opened last; null when none is open.
    TFormTexto* TextoAberto() const;
    // Closes every text window.
    void FechaTextos() const;

private:
    HANDLE preso_ = INVALID_HANDLE_VALUE;
};

}  // namespace reportstest
