// The public half of the Quorvane maker's EAD key: the key that checks the EAD
// record every Quorvane DLL appends to the files it generates (apart from
// each printer's own file key, which Quorvane_FI_RetornaChavePublicaAssinaturaArquivos
// gives). RSA of 1,024 bits: the modulus in two halves of 128 upper-case
// hexadecimal digits, joined at run time, and the exponent. A public test
// constant, kept in the sources; the private half is the simulated DLLs' alone.
#pragma once

constexpr char kQuorvaneEadModulusFirst[] =
    "DB6C0A613FC6CF525D94947A4BC40794EC08BDF0023D9193C98AEF980A5686C1"
    "7A9346620618F30382045DE418FD9830592019C1DA9ED6B98397FD8AB987633A";
constexpr char kQuorvaneEadModulusSecond[] =
    "7EB6D54D722CFD8E30D484CDCE2311A5253893B3401EDED566F409E5B2E5BF62"
    "267C6359616CBD3A820ABF64C3315875BC8065F247C97258F810951F7B033E3B";
constexpr char kQuorvaneEadExponent[] = "03";
