/*
 * Adds file, print, search and selection operations to a rich edit control. Loading and saving
 * stream the whole file through a string in memory, with ReadChunk and WriteChunk as the control's
 * stream callbacks. Saving writes a temporary file in the target's folder, then moves it over the
 * target. Print formats the text page after page onto a DC for the shared Printer. Failures to
 * open, write or print throw Exception.
 */
#include "forms/RichEdit.h"

#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "forms/Printers.h"
#include "forms/SysUtils.h"

namespace {

// A text streamed in or out of the control.
struct StreamBuffer {
    std::string text;
    size_t read = 0;
};

// Hands out the rest of the text in pieces of at most size bytes: 10000 bytes with size 4096 give
// 4096, 4096, 1808 and then 0, which ends the stream; returning 0 reports success.
DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* stream = reinterpret_cast<StreamBuffer*>(cookie);
    const size_t count = std::min(static_cast<size_t>(size), stream->text.size() - stream->read);
    stream->text.copy(reinterpret_cast<char*>(buffer), count, stream->read);
    stream->read += count;
    *done = static_cast<LONG>(count);
    return 0;
}

// Appends every piece the control writes and reports all of it taken.
DWORD CALLBACK WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    reinterpret_cast<StreamBuffer*>(cookie)->text.append(reinterpret_cast<const char*>(buffer),
                                                         static_cast<size_t>(size));
    *done = size;
    return 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    // A bare file name gets the current folder, so the temporary file still lands beside the
    // target.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing before the check makes a failure while flushing the last bytes show up as failure.
    return !file.fail();
}

}  // namespace

void TRichEdit::LoadFromFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file) bytes << file.rdbuf();
    // An unreadable file throws before the control is touched, leaving its text as it was.
    if (!file || file.bad()) throw Exception("Não foi possível abrir o arquivo \"" + path + "\"");
    StreamBuffer stream{bytes.str()};
    // Content starting with {\rtf is streamed in as RTF; anything else, including an empty file,
    // as plain text.
    const bool rich = stream.text.compare(0, 5, "{\\rtf") == 0;
    EDITSTREAM edit = {reinterpret_cast<DWORD_PTR>(&stream), 0, &ReadChunk};
    ::SendMessageA(Handle(), EM_STREAMIN, rich ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&edit));
}

void TRichEdit::SaveToFile(const std::string& path) const {
    StreamBuffer stream;
    EDITSTREAM edit = {reinterpret_cast<DWORD_PTR>(&stream), 0, &WriteChunk};
    ::SendMessageA(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&edit));
    // Written beside the target under another name, then moved over it: the
    // old file stays whole until the new one is.
    char temporary[MAX_PATH] = {};
    // Each step runs only if the one before succeeded; GetTempFileNameA also creates the empty
    // temporary file, which is why it is deleted on failure.
    const bool written = edit.dwError == 0 && ::GetTempFileNameA(FolderOf(path).c_str(), "frm", 0, temporary) != 0 &&
                         WriteWhole(temporary, stream.text) &&
                         ::MoveFileExA(temporary, path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
    if (written) return;
    if (temporary[0]) ::DeleteFileA(temporary);
    throw Exception("Não foi possível gravar o arquivo \"" + path + "\"");
}

void TRichEdit::Print(const std::string& title) const {
    HDC dc = Printer().CreatePrinterDC();
    DOCINFOA document = {sizeof(document), title.c_str(), nullptr, nullptr, 0};
    // The DC is deleted before throwing, since the caller never receives it.
    if (::StartDocA(dc, &document) <= 0) {
        ::DeleteDC(dc);
        throw Exception("Não foi possível imprimir na impressora \"" + Printer().PrinterName() + "\"");
    }
    // The printable area in twips, one page after another until the text is out.
    FORMATRANGE range = {};
    range.hdc = range.hdcTarget = dc;
    // Device pixels become twips at 1440 per inch: 4800 pixels at 600 per inch give 11520 twips,
    // eight inches.
    range.rcPage = {0, 0, ::MulDiv(::GetDeviceCaps(dc, HORZRES), 1440, ::GetDeviceCaps(dc, LOGPIXELSX)),
                    ::MulDiv(::GetDeviceCaps(dc, VERTRES), 1440, ::GetDeviceCaps(dc, LOGPIXELSY))};
    const LONG length = TextLength();
    LONG next = 0;
    do {
        ::StartPage(dc);
        range.rc = range.rcPage;
        range.chrg = {next, -1};
        const LONG printed = static_cast<LONG>(
            ::SendMessageA(Handle(), EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
        ::EndPage(dc);
        // EM_FORMATRANGE returns the first character not yet printed; when that does not move
        // forward, the loop stops instead of emitting blank pages without end.
        if (printed <= next) break;
        next = printed;
    } while (next < length);
    ::SendMessageA(Handle(), EM_FORMATRANGE, FALSE, 0);
    ::EndDoc(dc);
    ::DeleteDC(dc);
}

void TRichEdit::SetMaxLength(int length) const { ::SendMessageA(Handle(), EM_EXLIMITTEXT, 0, length); }

// Counts characters precisely in the ANSI code page, the count Text and Print both rely on.
int TRichEdit::TextLength() const {
    GETTEXTLENGTHEX query = {GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return static_cast<int>(::SendMessageA(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

std::string TRichEdit::Text() const {
    const int length = TextLength();
    std::string text(static_cast<size_t>(length) * 2 + 1, '\0');  // room for double-byte code pages
    TEXTRANGEA range = {{0, length}, text.data()};
    const LRESULT copied = ::SendMessageA(Handle(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // A failed copy yields an empty string rather than a negative size.
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// Searches forward only within start to start + length and returns the match position, or -1 when
// there is none.
int TRichEdit::Find(const std::string& text, int start, int length, bool matchCase) const {
    FINDTEXTEXA find = {};
    find.chrg = {start, start + length};
    find.lpstrText = text.c_str();
    const WPARAM options = FR_DOWN | (matchCase ? FR_MATCHCASE : 0);
    return static_cast<int>(::SendMessageA(Handle(), EM_FINDTEXTEX, options, reinterpret_cast<LPARAM>(&find)));
}

int TRichEdit::SelStart() const {
    CHARRANGE selection = {};
    ::SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return selection.cpMin;
}

int TRichEdit::SelLength() const {
    CHARRANGE selection = {};
    ::SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return selection.cpMax - selection.cpMin;
}

// A length of 0 puts the caret at start without selecting anything.
void TRichEdit::SetSelection(int start, int length) const {
    CHARRANGE selection = {start, start + length};
    ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

void TRichEdit::ScrollCaret() const { ::SendMessageA(Handle(), EM_SCROLLCARET, 0, 0); }
