// The public half of the Tirel maker's EAD key: the key that checks the EAD
// record "InterfaceTirel.dll" appends to the Ato COTEPE, PAF-ECF and split
// files it writes, as any EAD check (Daxmon's with it in its settings) takes
// it. RSA of 1,024 bits: the modulus in two halves of 128 upper-case
// hexadecimal digits, joined at run time, and the exponent. A public test
// constant, kept in the sources; the private half is the simulated DLL's alone.
#pragma once

constexpr char kTirelEadModulusFirst[] =
    "A5DB1070C853C54EE7E48FA4ACC0537F2FA71F348F0327D9ED247B8F00893231"
    "BA1C5535F75EAAC9DCF6F24E95EB5AD7F575DC5C5977E44FA5D34BF9D925319C";
constexpr char kTirelEadModulusSecond[] =
    "B3A994F653B91E1115AFED3C5A5C7B5AF20265118FBBDA34F2434F6F10ED4A6D"
    "244C834811FE6AA16C3225A58E8FC81C50B87F16DBA01A00C95D244F40E23CED";
constexpr char kTirelEadExponent[] = "03";
