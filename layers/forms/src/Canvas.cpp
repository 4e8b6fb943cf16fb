#include "forms/Canvas.h"

#include <commctrl.h>

#include "FormsInternal.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/SysUtils.h"

namespace {

const UINT_PTR kCanvasSubclass = 0x4356;  // "CV"

// The control paints its picture, and nothing of its own.
LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (msg == WM_ERASEBKGND) return TRUE;
    if (msg != WM_PAINT) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd, &paint);
    auto picture = static_cast<HBITMAP>(::GetPropA(hwnd, forms_internal::kCanvasProperty));
    BITMAP size = {};
    if (picture && ::GetObjectA(picture, sizeof(size), &size)) {
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(source, picture);
        ::BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    ::EndPaint(hwnd, &paint);
    return 0;
}

// A white picture of that size.
HBITMAP WhitePicture(int width, int height) {
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, picture);
    ::PatBlt(dc, 0, 0, width, height, WHITENESS);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return picture;
}

SIZE SizeOf(HBITMAP picture) {
    BITMAP info = {};
    if (!picture || !::GetObjectA(picture, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// A memory device context with the picture selected, for one drawing.
class PictureDC {
public:
    explicit PictureDC(HBITMAP picture) : dc_(::CreateCompatibleDC(nullptr)), old_(::SelectObject(dc_, picture)) {}
    ~PictureDC() {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
    }
    PictureDC(const PictureDC&) = delete;
    PictureDC& operator=(const PictureDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

TCanvasImage::TCanvasImage(TForm* form, int id) : TControl(form, id) {
    form->AddControlSetup([this] {
        HWND control = Handle();
        if (!control) return;
        RECT area;
        ::GetClientRect(control, &area);
        SetPicture(WhitePicture(area.right, area.bottom));
        ::SetWindowSubclass(control, &CanvasProc, kCanvasSubclass, 0);
    });
}

void TCanvasImage::CheckThread() const {
    if (!Application->OnInterfaceThread()) throw Exception("Um desenho só pode ser feito na linha de execução da interface");
}

HBITMAP TCanvasImage::Picture() const {
    return static_cast<HBITMAP>(::GetPropA(Handle(), forms_internal::kCanvasProperty));
}

void TCanvasImage::SetPicture(HBITMAP picture) {
    HBITMAP old = Picture();
    form_->AdoptObject(picture);
    ::SetPropA(Handle(), forms_internal::kCanvasProperty, picture);
    if (old) form_->FreeObject(old);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

int TCanvasImage::Width() const { return SizeOf(Picture()).cx; }

int TCanvasImage::Height() const { return SizeOf(Picture()).cy; }

void TCanvasImage::SetHeight(int height) {
    CheckThread();
    // The control's client area takes the picture; its border stays as it is.
    HWND control = Handle();
    RECT place, area;
    ::GetWindowRect(control, &place);
    ::GetClientRect(control, &area);
    ::SetWindowPos(control, nullptr, 0, 0, place.right - place.left, place.bottom - place.top - area.bottom + height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int width = Width();
    HBITMAP picture = WhitePicture(width, height);
    {
        PictureDC from(Picture()), to(picture);
        ::BitBlt(to.Get(), 0, 0, width, height < Height() ? height : Height(), from.Get(), 0, 0, SRCCOPY);
    }
    SetPicture(picture);
}

void TCanvasImage::Rectangle(int left, int top, int right, int bottom) {
    CheckThread();
    PictureDC dc(Picture());
    HPEN pen = ::CreatePen(PS_SOLID, PenWidth, PenColor);
    HBRUSH brush = ::CreateSolidBrush(BrushColor);
    HGDIOBJ oldPen = ::SelectObject(dc.Get(), pen), oldBrush = ::SelectObject(dc.Get(), brush);
    ::Rectangle(dc.Get(), left, top, right, bottom);
    ::SelectObject(dc.Get(), oldPen);
    ::SelectObject(dc.Get(), oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TCanvasImage::TextOut(int x, int y, const std::string& text) {
    CheckThread();
    PictureDC dc(Picture());
    LOGFONTA face = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0)), sizeof(face), &face);
    face.lfWeight = FontBold ? FW_BOLD : FW_NORMAL;
    HFONT font = ::CreateFontIndirectA(&face);
    HGDIOBJ oldFont = ::SelectObject(dc.Get(), font);
    ::SetTextColor(dc.Get(), FontColor);
    ::SetBkColor(dc.Get(), BrushColor);
    ::SetBkMode(dc.Get(), OPAQUE);
    ::TextOutA(dc.Get(), x, y, text.c_str(), static_cast<int>(text.size()));
    ::SelectObject(dc.Get(), oldFont);
    ::DeleteObject(font);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

COLORREF TCanvasImage::Pixel(int x, int y) const {
    PictureDC dc(Picture());
    return ::GetPixel(dc.Get(), x, y);
}
