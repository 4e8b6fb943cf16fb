#pragma once
#include <framework/Dialog.h>
#include <picture/PictureEx.h>

#include <cstddef>

#include "LogoBitmap.h"
#include "resource.h"

// Loads a black-and-white bitmap, shows it, converts it into the printer's
// logo blocks and sends them, then switches the logo on with the size class
// the blocks call for; or switches the logo off. The printer is called on the
// interface thread, once no earlier worker is inside the DLL.
class cLogoDlg : public CDialog {
public:
    cLogoDlg() : CDialog(IDD_LOGO) {}

    BEGIN_MSG_MAP(cLogoDlg)
        COMMAND_ID_HANDLER(IDC_LOGO_GRAVAR, OnGravarLogo)
        COMMAND_ID_HANDLER(IDC_LOGO_DESABILITAR, OnDesabilitarLogo)
        COMMAND_ID_HANDLER(IDC_LOGO_PROCURAR, OnProcurarLogo)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

    LogoBlocks m_szLogoBlocks = {};     // the text of bands 1 to 8
    unsigned char m_bLogoLoaded = 0;    // a bitmap has been converted
    CPictureEx m_picture;               // the preview
    LogoBits m_bits = {};               // the image's rows, top row first

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    // What the printer's national code says it takes; Unknown when it could not be asked.
    enum class PrinterKind { Wide, Other, Unknown };

    void OnGravarLogo();
    void OnDesabilitarLogo();
    void OnProcurarLogo();
    void WriteLogo();
    PrinterKind CheckPrinterKind(bool openPort);
    void ConvertLogo(int width, int height, std::size_t stride);
    void ShowLogoError();
    // Opens the port configured in the DLL, or says that no printer was found.
    bool OpenPort();
};
