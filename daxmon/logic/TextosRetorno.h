#pragma once
// The texts shown for the results of the QuorMFD DLLs. No window here.
#include <string>

// The text of a QuorMFD result code from 0 ("Retorno OK.") to 11; any other
// code, the wrapper's -1 for a missing DLL or function included, gives
// TextoRetornoDesconhecido.
std::string TextoRetornoQuorMFD(int codigo);
// The text of a failed result of QUORFI32.DLL (-13, -4, -2, -1), of the
// QuorMFD DLLs of families 1 and 2 (1 to 6) or of the wrapper (-1: missing DLL
// or function); any other code, 0 included, gives TextoRetornoDesconhecido.
std::string TextoErroRetorno(int codigo);
// "Erro desconhecido. iRetorno =" followed by the code in decimal between double quotes.
std::string TextoRetornoDesconhecido(int codigo);
