#pragma once
// The rules of the SINTEGRA and SPED Fiscal windows: the records a SINTEGRA
// file holds as the mask the DLL takes, the address's number as typed, and
// the SPED profiles each printer family offers. No window here.
#include <string>

// The printer family of "QuorMFD3.dll": its operations take their own argument
// lists (the "_MFD3" ones, the SPED files with the printer's key), and its SPED
// profiles name their own records.
constexpr int kFamiliaMFD3 = 3;

// The records a SINTEGRA file holds, as the window's boxes choose them.
struct RegistrosSintegra {
    bool r60M = true;  // always: the window keeps it checked
    bool r60A = true, r60D = true, r60I = true, r60R = true, r75 = true;
};
// The mask QuorGeraSintegra takes: 1 60M, 2 60A, 4 60D, 8 60I, 16 60R, 32 75.
int MascaraRegistros(const RegistrosSintegra& registros);

// The address's number as the DLL takes it, from the digits typed ("00012"
// is 12). False when the text is empty or holds anything but digits (only
// pasted text can), or more than five of them.
bool NumeroDoEndereco(const std::string& texto, int& numero);

// The captions of the SPED window's three profiles (A, B and every record);
// each family's DLL names the records its profiles hold.
struct LegendasPerfilSped {
    const char* perfilA;
    const char* perfilB;
    const char* todos;
};
const LegendasPerfilSped& LegendasPerfil(int familia);
