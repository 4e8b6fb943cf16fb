#pragma once
// The ranges of the windows that ask for one before they call the printer:
// the keys their number fields take, the arguments of a detail-tape range as
// QUORFI32.DLL takes them, and which memory a detail-tape target asks for.
// No window here.
#include <string>

#include "Datas.h"

// Enter, Backspace and the digits reach a number field; any other key is dropped.
bool TeclaDeNumero(char tecla);

// How a detail-tape range is chosen.
enum class TTipoFaixa { Total, PorData, PorContador };

// A detail-tape range as the download and the print pass it: its kind ("0"
// everything, "1" two dates, "2" two counters), its start and its end.
struct FaixaFitaDetalhe {
    std::string tipo, inicio, fim;
};
// Everything: "0", "0", "0". Dates: "1" and the two days as "ddmmyy". Counters:
// "2" and the two texts as typed (not padded).
FaixaFitaDetalhe MontaFaixaFitaDetalhe(TTipoFaixa tipo, const DataHora& dataInicial, const DataHora& dataFinal,
                                       const std::string& contadorInicial, const std::string& contadorFinal);

// The printers that download the TDM as well as the MFD.
constexpr int kFamiliaTdm = 3;
// The download of that target is the TDM's: on a printer of family 3, for a
// name whose extension is exactly ".tdm" (".TDM" is the MFD's). Its range then
// counts Z reductions (CRZ); every other detail-tape range counts documents (COO).
bool BaixaTdm(int familia, const std::string& arquivo);
