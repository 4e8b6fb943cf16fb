#pragma once
// The flag words of a reading request, as the printer DLL defines them. No
// window is needed to read or combine them.

// Documents mirrored into "_ESP.TXT" (nDocumentFlags).
enum DocumentFlags {
    kDocCupomFiscal = 0x01,
    kDocReducaoZ = 0x02,
    kDocLeituraMemoriaFiscal = 0x04,
    kDocLeituraX = 0x08,
    kDocRelatorioGerencial = 0x10,
    kDocComprovanteCreditoDebito = 0x20,
    kDocComprovanteNaoFiscal = 0x40,
    kDocComprovanteNaoFiscalCancelamento = 0x80,
    kDocAll = 0xFFFF,
};

// Memories of the Ato COTEPE file "_CTP.TXT", and the PAF-ECF records "_PAF.TXT" (nMemoryFlags).
enum MemoryFlags {
    kMemoryMf = 1,
    kMemoryMfd = 2,
    kMemoryBoth = 3,
    kMemoryPafEcf = 0x08,
};

// Sintegra record types "_SIN.TXT" in the low byte, SPED profile "_SPED.TXT" above it (nFileFlags).
enum FileFlags {
    kFileSintegra60M = 0x01,
    kFileSintegra60A = 0x02,
    kFileSintegra60D = 0x04,
    kFileSintegra60I = 0x08,
    kFileSintegra60R = 0x10,
    kFileSintegra75 = 0x20,
    kFileSintegraTaxpayer = 0x40,
    kFileSintegraAll = 0x7F,
    kFileSpedMask = 0xFF00,
    kFileSpedProfileA = 0x100,
    kFileSpedProfileB = 0x200,
    kFileSpedProfileC = 0x300,
    kFileSpedAll = 0x400,
};
