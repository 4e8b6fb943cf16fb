#pragma once
// The ten printer models as a user and the printer maker know them: the tag
// stored for each, its action and caption, its DLL family, the menu items
// shown with it and the "ProtocoloUnico" written for it.

struct CasoModelo {
    int tag;
    const char* acao;
    const char* titulo;
    int familia;
    // The items that follow the model: shown or not.
    bool sped, cat52, xmlCfe, validaAssinatura, validaEAD, decodificarBMP, leituraScanner, impressaoFitaDetalhe;
    const char* protocolo;
};

inline const CasoModelo kCasosModelo[] = {
    {1, "AcQR510", "QR-510 TF", 1, false, true, false, false, true, true, true, true, "0"},
    {2, "AcQR520", "QR-520 TF", 2, true, true, false, false, true, true, true, true, "0"},
    {3, "AcQR530", "QR-530 TF", 1, false, true, false, false, true, true, true, true, "0"},
    {4, "AcQR540", "QR-540 TF", 2, true, true, false, false, true, true, true, true, "0"},
    {5, "AcZK90R", "ZK-90R", 1, false, true, false, false, true, true, true, true, "0"},
    {6, "AcQR550", "QR-550 TF", 2, true, true, false, false, true, true, true, true, "0"},
    {7, "AcZK90N", "ZK-90N", 2, true, true, false, false, true, true, true, true, "0"},
    {8, "AcQR560", "QR-560 TF", 2, true, true, false, false, true, true, true, true, "0"},
    {9, "AcQR570", "QR-570 TF", 3, true, false, false, true, true, false, false, false, "1"},
    {10, "AcQR570II", "QR-570 TF II", 3, true, false, true, true, true, false, false, false, "1"},
};
