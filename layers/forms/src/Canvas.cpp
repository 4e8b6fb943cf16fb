#include "forms/Canvas.h"

#include <commctrl.h>

#include <algorithm>

#include "FormsInternal.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/SysUtils.h"

namespace {

const UINT_PTR kCanvasSubclass = 0x4356;  // "CV"

// The control paints its picture, and nothing of its own.
LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR canvas) {
    if (msg == WM_ERASEBKGND) return TRUE;
    if (msg != WM_PAINT) return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd, &paint);
    reinterpret_cast<const TCanvasImage*>(canvas)->Paint(dc, paint.rcPaint);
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

// Replaces the object of its kind in the context by `made` and deletes the one it replaces.
template <class Object>
void Swap(HDC dc, Object& current, Object made) {
    ::SelectObject(dc, made);
    if (current) ::DeleteObject(current);
    current = made;
}

}  // namespace

TCanvasImage::TCanvasImage(TForm* form, int id) : TControl(form, id) {
    form->AddControlSetup([this] {
        HWND control = Handle();
        if (!control) return;
        RECT area;
        ::GetClientRect(control, &area);
        SetPicture(WhitePicture(area.right, area.bottom));
        ::SetWindowSubclass(control, &CanvasProc, kCanvasSubclass, reinterpret_cast<DWORD_PTR>(this));
    });
}

TCanvasImage::~TCanvasImage() {
    if (HWND control = Handle()) ::RemoveWindowSubclass(control, &CanvasProc, kCanvasSubclass);
    if (!dc_) return;
    // The picture goes back to its form, which frees it; the objects made here are freed here.
    ::SelectObject(dc_, firstBitmap_);
    ::SelectObject(dc_, firstPen_);
    ::SelectObject(dc_, firstBrush_);
    ::SelectObject(dc_, firstFont_);
    for (HGDIOBJ made : {static_cast<HGDIOBJ>(pen_), static_cast<HGDIOBJ>(brush_), static_cast<HGDIOBJ>(font_)})
        if (made) ::DeleteObject(made);
    ::DeleteDC(dc_);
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
    if (!dc_) {
        dc_ = ::CreateCompatibleDC(nullptr);
        firstBitmap_ = ::SelectObject(dc_, picture);
        firstPen_ = ::GetCurrentObject(dc_, OBJ_PEN);
        firstBrush_ = ::GetCurrentObject(dc_, OBJ_BRUSH);
        firstFont_ = ::GetCurrentObject(dc_, OBJ_FONT);
    } else {
        ::SelectObject(dc_, picture);
    }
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
    HDC to = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(to, picture);
    ::BitBlt(to, 0, 0, width, std::min(height, Height()), dc_, 0, 0, SRCCOPY);
    ::SelectObject(to, old);
    ::DeleteDC(to);
    SetPicture(picture);
}

void TCanvasImage::UsePenAndBrush() {
    if (!pen_ || penColor_ != PenColor || penWidth_ != PenWidth) {
        Swap(dc_, pen_, ::CreatePen(PS_SOLID, PenWidth, PenColor));
        penColor_ = PenColor;
        penWidth_ = PenWidth;
    }
    if (!brush_ || brushColor_ != BrushColor) {
        Swap(dc_, brush_, ::CreateSolidBrush(BrushColor));
        brushColor_ = BrushColor;
    }
}

void TCanvasImage::UseFont() {
    // Asking the control costs a message: within an update its font is taken as it was at the first text.
    const HFONT controlFont =
        font_ && updates_ > 0 ? fontOf_ : reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0));
    if (!font_ || fontOf_ != controlFont || fontBold_ != FontBold) {
        LOGFONTA face = {};
        ::GetObjectA(controlFont, sizeof(face), &face);
        face.lfWeight = FontBold ? FW_BOLD : FW_NORMAL;
        Swap(dc_, font_, ::CreateFontIndirectA(&face));
        fontOf_ = controlFont;
        fontBold_ = FontBold;
    }
}

void TCanvasImage::Changed(const RECT& area) {
    if (updates_ > 0) {
        ::UnionRect(&changed_, &changed_, &area);
        return;
    }
    ::InvalidateRect(Handle(), &area, FALSE);
}

void TCanvasImage::BeginUpdate() { ++updates_; }

void TCanvasImage::EndUpdate() {
    if (updates_ == 0 || --updates_ > 0) return;
    if (!::IsRectEmpty(&changed_)) ::InvalidateRect(Handle(), &changed_, FALSE);
    changed_ = RECT{0, 0, 0, 0};
}

void TCanvasImage::Rectangle(int left, int top, int right, int bottom) {
    CheckThread();
    UsePenAndBrush();
    ::Rectangle(dc_, left, top, right, bottom);
    Changed(RECT{left, top, right, bottom});
}

void TCanvasImage::TextOut(int x, int y, const std::string& text) {
    CheckThread();
    UseFont();
    ::SetTextColor(dc_, FontColor);
    ::SetBkColor(dc_, BrushColor);
    ::SetBkMode(dc_, OPAQUE);
    const int length = static_cast<int>(text.size());
    ::TextOutA(dc_, x, y, text.c_str(), length);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32A(dc_, text.c_str(), length, &extent);
    Changed(RECT{x, y, x + extent.cx, y + extent.cy});
}

COLORREF TCanvasImage::Pixel(int x, int y) const { return ::GetPixel(dc_, x, y); }

void TCanvasImage::Paint(HDC target, const RECT& area) const {
    if (!dc_) return;
    ::BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, area.left, area.top,
             SRCCOPY);
}
