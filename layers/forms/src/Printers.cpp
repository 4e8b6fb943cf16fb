/*
 * Holds the printer chosen in a print dialog as DEVNAMES and DEVMODE blocks and makes device
 * contexts for it. The name comes from the DEVNAMES block, or from the system default printer when
 * none was chosen. The settings are applied only when they came with a chosen printer and their
 * declared size fits the block. Printer returns the single shared instance.
 */
#include "forms/Printers.h"

#include <commdlg.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>

#include "forms/SysUtils.h"

namespace {

// A text of DEVNAMES at its offset (in characters), read within the block; "" when it lies outside.
std::string DevNamesText(const std::vector<BYTE>& devNames, size_t wordOffset) {
    // This size check keeps the word read at any DEVNAMES field offset inside the block; the
    // offset stored there counts narrow characters, that is bytes, and strnlen stops at the
    // block's end.
    if (devNames.size() < sizeof(DEVNAMES)) return std::string();
    WORD offset = 0;
    std::memcpy(&offset, devNames.data() + wordOffset, sizeof(offset));
    if (offset >= devNames.size()) return std::string();
    const char* text = reinterpret_cast<const char*>(devNames.data()) + offset;
    return std::string(text, ::strnlen(text, devNames.size() - offset));
}

std::string DefaultPrinter() {
    char name[512] = {};
    DWORD size = sizeof(name);
    // When there is no default printer, or its name does not fit, the result is empty and
    // CreatePrinterDC throws.
    return ::GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

}  // namespace

void TPrinter::SetDevice(std::vector<BYTE> devNames, std::vector<BYTE> devMode) {
    devNames_ = std::move(devNames);
    devMode_ = std::move(devMode);
}

std::string TPrinter::PrinterName() const {
    const std::string chosen = DevNamesText(devNames_, offsetof(DEVNAMES, wDeviceOffset));
    return chosen.empty() ? DefaultPrinter() : chosen;
}

HDC TPrinter::CreatePrinterDC() const {
    const std::string printer = PrinterName();
    if (printer.empty()) throw Exception("Não há impressora padrão configurada");
    // The settings go with their own printer only, and only when whole.
    const auto* settings = reinterpret_cast<const DEVMODEA*>(devMode_.data());
    const bool whole = !devNames_.empty() && devMode_.size() >= offsetof(DEVMODEA, dmFields) &&
                       static_cast<size_t>(settings->dmSize) + settings->dmDriverExtra <= devMode_.size();
    HDC dc = ::CreateDCA("WINSPOOL", printer.c_str(), nullptr, whole ? settings : nullptr);
    if (!dc) throw Exception("Não foi possível imprimir na impressora \"" + printer + "\"");
    // The caller owns the returned DC and must delete it.
    return dc;
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}
