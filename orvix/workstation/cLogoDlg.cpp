#include "cLogoDlg.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FileChoosers.h"
#include "PrinterDll.h"
#include "PrinterStatus.h"
#include "ProgressDlg.h"

namespace {

// TIREL_Obter_Codigo_Nacional_ECF's two texts.
constexpr std::size_t kNationalCodeSize = 7;
constexpr std::size_t kNationalNameSize = 33;
// The wide kind has "1" as the third character of its national code.
constexpr std::size_t kKindCharacter = 2;
// Of a bitmap file, no more than this is read: the largest logo takes a few kilobytes.
constexpr std::size_t kLogoFileReadLimit = 1u << 20;
constexpr std::size_t kReturnCodeChars = 4;

const char kNoPrinterText[] = "Erro! Não foi possivel localizar uma impressora conectada ao micro.";

// The start of a file, and its whole size.
struct FileStart {
    std::vector<unsigned char> bytes;
    std::uint64_t size = 0;
};

bool ReadFileStart(const std::string& path, FileStart& file) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    file.size = static_cast<std::uint64_t>(size);
    file.bytes.resize(static_cast<std::size_t>(file.size < kLogoFileReadLimit ? file.size : kLogoFileReadLimit));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(file.bytes.data()),
                                     static_cast<std::streamsize>(file.bytes.size())));
}

// Closes the port a handler opened, however it returns.
struct OpenedPort {
    OpenedPort() = default;
    OpenedPort(const OpenedPort&) = delete;
    OpenedPort& operator=(const OpenedPort&) = delete;
    ~OpenedPort() { g_Printer.TIREL_Serial_Fechar_Porta(); }
};

}  // namespace

void cLogoDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LOGO_PREVIEW, m_picture); }

bool cLogoDlg::OpenPort() {
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() == 0) return true;
    MessageBox(kNoPrinterText, "Erro", MB_OK | MB_ICONERROR);
    return false;
}

cLogoDlg::PrinterKind cLogoDlg::CheckPrinterKind(bool openPort) {
    if (openPort && !OpenPort()) return PrinterKind::Unknown;
    char code[kNationalCodeSize] = {};
    char name[kNationalNameSize] = {};
    const int asked = g_Printer.TIREL_Obter_Codigo_Nacional_ECF(code, name);
    if (openPort) g_Printer.TIREL_Serial_Fechar_Porta();
    code[kNationalCodeSize - 1] = '\0';
    if (asked != 0) return PrinterKind::Unknown;
    return code[kKindCharacter] == '1' ? PrinterKind::Wide : PrinterKind::Other;
}

void cLogoDlg::OnProcurarLogo() {
    const std::optional<std::string> chosen =
        ChooseFile({true, "*.bmp", nullptr, kBrowseChooserFlags, "Bitmap (*.bmp)|*.bmp||", false}, this);
    if (!chosen) return;
    const std::string& path = *chosen;
    FileStart file;
    std::optional<LogoBitmapInfo> info;
    if (ReadFileStart(path, file)) info = ReadLogoBitmapInfo(file.bytes.data(), file.bytes.size(), file.size);
    if (!info) {
        MessageBox("Erro! Arquivo de imagem não existe ou não pode ser aberto.", "Erro", MB_OK | MB_ICONERROR);
        return;
    }
    if (!PrinterDllReadyForNewWork(this)) return;
    // A printer that could not be asked takes the smaller logos.
    const bool wide = CheckPrinterKind(true) == PrinterKind::Wide;
    if (info->height > kLogoMaxHeight || info->width > (wide ? kLogoMaxWidthWide : kLogoMaxWidthOther)) {
        MessageBox(wide ? "Erro! Imagem com dimensões incorretas. Tamanho máximo: 575x168 pixels."
                        : "Erro! Imagem com dimensões incorretas. Tamanho máximo: 480x168 pixels.",
                   "Erro", MB_OK | MB_ICONERROR);
        return;
    }
    if (info->bitsPerPixel > 1) {
        MessageBox("Erro! Imagem deve ser preto e branco.", "Erro", MB_OK | MB_ICONERROR);
        return;
    }
    // The rows are laid out aside first: a file that fails here leaves the last conversion whole.
    LogoBits rows;
    if (!LayLogoRows(*info, file.bytes.data(), file.bytes.size(), rows)) {
        MessageBox("Erro! Arquivo de imagem não existe ou não pode ser aberto.", "Erro", MB_OK | MB_ICONERROR);
        return;
    }
    if (m_picture.Load(path.c_str())) {
        Invalidate();
        UpdateWindow();
        m_picture.Draw();
    }
    std::memcpy(m_bits, rows, sizeof(m_bits));
    ConvertLogo(info->width, info->height, LogoStride(info->width));
    m_bLogoLoaded = 1;
}

void cLogoDlg::ConvertLogo(int width, int height, std::size_t stride) {
    ConvertLogoBits(m_bits, width, height, stride, m_szLogoBlocks);
}

void cLogoDlg::OnGravarLogo() {
    if (!m_bLogoLoaded) {
        MessageBox("Erro! Nenhum logotipo selecionado!", "Erro", MB_OK | MB_ICONERROR);
        return;
    }
    WriteLogo();
}

void cLogoDlg::WriteLogo() {
    if (!PrinterDllReadyForNewWork(this) || !OpenPort()) return;
    OpenedPort port;
    if (g_Printer.TIREL_Config_Habilita_LogotipoEX(0) != 0) {
        ShowLogoError();
        return;
    }
    const auto texts = LogoBlocksToSend(m_szLogoBlocks);
    for (std::size_t block = 0; block < texts.size(); ++block) {
        const std::string number = std::to_string(block + 1);
        // A logo left half sent stays off: it would print on every receipt.
        if (g_Printer.TIREL_Config_Logotipo(texts[block].c_str(), static_cast<int>(texts[block].size()),
                                            number.c_str()) != 0) {
            ShowLogoError();
            return;
        }
    }
    // Without the printer's kind the size class is not known.
    const PrinterKind kind = CheckPrinterKind(false);
    if (kind == PrinterKind::Unknown ||
        g_Printer.TIREL_Config_Habilita_LogotipoEX(LogoSizeClass(kind == PrinterKind::Wide, texts.back().size())) != 0)
        ShowLogoError();
}

void cLogoDlg::OnDesabilitarLogo() {
    if (!PrinterDllReadyForNewWork(this) || !OpenPort()) return;
    OpenedPort port;
    // A logo that stays on must be said.
    if (g_Printer.TIREL_Config_Habilita_LogotipoEX(0) != 0) ShowLogoError();
}

void cLogoDlg::ShowLogoError() {
    PrinterStatusText status = {};
    g_Printer.TIREL_Obter_Estado_Impressora(status);
    status[kPrinterStatusChars] = '\0';
    // The return code is the status text's last four characters.
    const std::size_t length = std::strlen(status);
    const char* returnCode = status + (length > kReturnCodeChars ? length - kReturnCodeChars : 0);
    const std::string text = std::string("Erro ao gravar logotipo.") + " \n" + PrinterErrorMessage(returnCode) + ".";
    MessageBox(text.c_str(), "Erro!", MB_OK | MB_ICONERROR);
}
