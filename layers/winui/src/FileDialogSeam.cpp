/*
 * Shows the open or save chooser, or a handler installed for tests in its place. The real path
 * converts the pipe-separated filter and copies the initial name into a large buffer. When a
 * preview is asked for, it builds a dialog template in memory with one static control. The hook
 * fills that control with a shrunken copy of each bitmap the user selects, freeing the previous
 * one each time and the last one when the chooser closes.
 */
#include "winui/FileDialogSeam.h"

#include <commdlg.h>

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "winui/SystemLibrary.h"

namespace winui {
namespace {
std::mutex g_lock;
FileDialogHandler g_handler;

// The preview below the chooser's list: a child template that holds one
// picture control, and a hook that shows there the bitmap the user picks.
const WORD kPreviewId = 0x5051;
const short kPreviewWidth = 160, kPreviewHeight = 80;  // dialog units

// Writes each word low byte first, as dialog templates expect: 0x1234 becomes 0x34, 0x12.
void AppendWords(std::vector<BYTE>& bytes, std::initializer_list<WORD> words) {
    for (WORD word : words) {
        bytes.push_back(static_cast<BYTE>(word & 0xFF));
        bytes.push_back(static_cast<BYTE>(word >> 8));
    }
}

void AppendDword(std::vector<BYTE>& bytes, DWORD value) {
    AppendWords(bytes, {static_cast<WORD>(value & 0xFFFF), static_cast<WORD>(value >> 16)});
}

std::vector<BYTE> PreviewTemplate() {
    std::vector<BYTE> bytes;
    // DLGTEMPLATE: style, extended style, one control, place and size, then no menu, class or title.
    AppendDword(bytes, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK);
    AppendDword(bytes, 0);
    // One control at 0,0, eight units larger each way than the picture (168 by 88); the three zero
    // words mean no menu, the default class and no title. These 24 bytes already end on the 4-byte
    // boundary the item needs.
    AppendWords(bytes, {1, 0, 0, static_cast<WORD>(kPreviewWidth + 8), static_cast<WORD>(kPreviewHeight + 8), 0, 0, 0});
    while (bytes.size() % 4) bytes.push_back(0);
    // DLGITEMTEMPLATE: a static control that shows a bitmap, centred, sunken.
    AppendDword(bytes, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN);
    AppendDword(bytes, 0);
    // The item sits 4 units in; 0xFFFF followed by an ordinal names a predefined class instead of
    // a string, and the last two zero words give an empty text and no creation data.
    AppendWords(bytes, {4, 4, static_cast<WORD>(kPreviewWidth), static_cast<WORD>(kPreviewHeight), kPreviewId,
                        0xFFFF, 0x0082, 0, 0});
    return bytes;
}

// The bitmap file, shrunk to fit the preview (never enlarged); null when it is none.
HBITMAP PreviewOf(const char* path, const RECT& box) {
    auto picture = static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    BITMAP size = {};
    if (!picture || !::GetObjectA(picture, sizeof(size), &size) || size.bmWidth <= 0 || size.bmHeight <= 0)
        return picture;
    // Four pixels of the box are kept free each way. Example: a 400×100 bitmap in a 160×80 box
    // must fit 156×76; 400×76 exceeds 100×156, so width decides and the result is 156×39. The
    // products are taken in 64 bits.
    const long width = box.right - box.left - 4, height = box.bottom - box.top - 4;
    if (size.bmWidth <= width && size.bmHeight <= height) return picture;
    // The larger reduction of the two sides keeps the proportions.
    const bool byWidth = static_cast<long long>(size.bmWidth) * height > static_cast<long long>(size.bmHeight) * width;
    const int fitWidth = byWidth ? width : ::MulDiv(size.bmWidth, height, size.bmHeight);
    const int fitHeight = byWidth ? ::MulDiv(size.bmHeight, width, size.bmWidth) : height;
    // LR_COPYDELETEORG frees the full-size bitmap once the copy is made; a side that rounds to
    // zero is kept at one pixel.
    return static_cast<HBITMAP>(::CopyImage(picture, IMAGE_BITMAP, fitWidth > 0 ? fitWidth : 1,
                                            fitHeight > 0 ? fitHeight : 1, LR_COPYDELETEORG));
}

void ShowPreview(HWND hook, HBITMAP picture) {
    HWND box = ::GetDlgItem(hook, kPreviewId);
    auto old = reinterpret_cast<HBITMAP>(
        ::SendMessageA(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    // The control returns the image it held and no longer uses, so freeing it here keeps one
    // bitmap alive at a time; the WM_DESTROY call with null frees the last.
    if (old) ::DeleteObject(old);
}

UINT_PTR CALLBACK PreviewHook(HWND hook, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_DESTROY) ShowPreview(hook, nullptr);
    if (msg != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_SELCHANGE) return 0;
    char path[MAX_PATH * 4] = {};
    const LRESULT length =
        ::SendMessageA(::GetParent(hook), CDM_GETFILEPATH, sizeof(path), reinterpret_cast<LPARAM>(path));
    RECT box;
    ::GetClientRect(::GetDlgItem(hook, kPreviewId), &box);
    ShowPreview(hook, length > 0 && length <= static_cast<LRESULT>(sizeof(path)) ? PreviewOf(path, box) : nullptr);
    return 0;
}

FileDialogResult ShowRealDialog(const FileDialogRequest& request) {
    // The chooser wants "a\0b\0\0"; callers write the classic "a|b||".
    std::string filter = request.filter;
    // Example: "Text (*.txt)|*.txt||" becomes "Text (*.txt)\0*.txt\0\0", plus one more terminator
    // pushed below.
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.push_back('\0');

    std::vector<char> file(MAX_PATH * 4, '\0');
    request.initialName.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    ofn.lpstrInitialDir = request.initialDir.empty() ? nullptr : request.initialDir.c_str();
    ofn.lpstrDefExt = request.defaultExt.empty() ? nullptr : request.defaultExt.c_str();
    ofn.Flags = request.flags;
    // The template goes as a memory block, fixed, so that its handle is where it lies.
    HGLOBAL preview = nullptr;
    if (request.preview) {
        const std::vector<BYTE> bytes = PreviewTemplate();
        // With GMEM_FIXED the handle is the memory's own address, so the bytes are copied straight
        // into it; if allocation fails, the chooser opens without a preview.
        preview = ::GlobalAlloc(GMEM_FIXED, bytes.size());
        if (preview) {
            std::memcpy(preview, bytes.data(), bytes.size());
            ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
            ofn.hInstance = static_cast<HINSTANCE>(preview);
            ofn.lpfnHook = &PreviewHook;
        }
    }

    using Chooser = decltype(&::GetOpenFileNameA);
    static const Chooser open = SystemFunction<Chooser>("comdlg32.dll", "GetOpenFileNameA");
    static const Chooser save = SystemFunction<Chooser>("comdlg32.dll", "GetSaveFileNameA");
    const Chooser choose = request.open ? open : save;
    FileDialogResult result;
    result.accepted = choose && choose(&ofn) != FALSE;
    if (result.accepted) {
        result.path = file.data();
        result.filterIndex = static_cast<int>(ofn.nFilterIndex);
    }
    if (preview) ::GlobalFree(preview);
    return result;
}
}  // namespace

FileDialogResult ShowFileDialog(const FileDialogRequest& request) {
    FileDialogHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    // A handler replaces the chooser entirely and is called outside the lock.
    return handler ? handler(request) : ShowRealDialog(request);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::lock_guard<std::mutex> guard(g_lock);
    FileDialogHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

}  // namespace winui
