#include "MirrorFileReader.h"

#include <winui/MessageBoxSeam.h>

#include "TextLineReader.h"

// Never destroyed: it holds no more than a file the runtime closes at exit.
CMirrorFileReader g_MirrorReader;

int64_t CMirrorFileReader::Open(const char* path) {
    Close();
    // Binary: the line reader takes CR LF as one line end itself, and offsets stay plain bytes.
    file = std::fopen(path, "rb");
    if (!file) return 0;
    const int64_t size = FileSize(file);
    return size > 0 ? MirrorLineCount(size) : 0;
}

void CMirrorFileReader::Close() {
    if (file) std::fclose(file);
    file = nullptr;
}

const char* CMirrorFileReader::ReadPage(int64_t first) {
    if (file)
        ReadMirrorPage(file, first, page);
    else
        page[0] = '\0';
    return page;
}

const char* CMirrorFileReader::PageAroundHit(int64_t line, int64_t& first, HWND owner, const char* miss) {
    if (line < 0) {
        winui::ShowMessageBox(owner, miss, "Localizar", MB_OK | MB_ICONINFORMATION);
        return page;
    }
    first = MirrorPageAround(line);
    return ReadPage(first);
}

const char* CMirrorFileReader::FindCoo(int coo, int64_t& first, HWND owner) {
    const int64_t line = file ? FindMirrorLine(file, MirrorCooKey(coo), kMirrorCooColumn) : -1;
    return PageAroundHit(line, first, owner, "COO não encontrado!");
}

const char* CMirrorFileReader::FindDate(const char* text, int64_t& first, HWND owner) {
    const int64_t line = file ? FindMirrorLine(file, MirrorDateKey(text), 0) : -1;
    return PageAroundHit(line, first, owner, "Data não encontrada!");
}
