/*
 * Shows a bitmap file over a static control. Load reads the file into a DIB section and records
 * its size. Draw sets the flag that lets each WM_PAINT add the picture after the control's own
 * painting. UnLoad clears the handle, size and flag together, so every new Load hides the picture
 * until Draw is called again.
 */
#include "picture/PictureEx.h"

CPictureEx::~CPictureEx() { UnLoad(); }

BOOL CPictureEx::Load(const char* fileName) {
    UnLoad();
    if (!fileName) return FALSE;
    // A section keeps the file's colour table, so a black-and-white picture keeps its colours.
    m_hPicture = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, fileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info = {};
    if (!m_hPicture || !::GetObjectA(m_hPicture, sizeof(info), &info)) {
        UnLoad();
        return FALSE;
    }
    m_size = {info.bmWidth, info.bmHeight};
    return TRUE;
}

void CPictureEx::UnLoad() {
    if (m_hPicture) ::DeleteObject(m_hPicture);
    m_hPicture = nullptr;
    m_size = {0, 0};
    m_bDrawn = false;
    if (m_hWnd) Invalidate();
}

BOOL CPictureEx::Draw() {
    if (!m_hPicture) return FALSE;
    m_bDrawn = true;
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return TRUE;
}

LRESULT CPictureEx::OnPaint(WPARAM wParam, LPARAM lParam) {
    // The control paints itself first (and validates), then the picture goes over it.
    const LRESULT result = DefWindowProc(WM_PAINT, wParam, lParam);
    if (m_bDrawn && m_hPicture) {
        HDC dc = ::GetDC(m_hWnd);
        PaintPicture(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
    return result;
}

void CPictureEx::PaintPicture(HDC dc) const {
    RECT client = {};
    GetClientRect(&client);
    // Centring can give negative offsets: a 200×20 picture in a 100×50 client lands at x = -50, y
    // = 15, and the clip rectangle trims what falls outside.
    const int x = (client.right - m_size.cx) / 2;
    const int y = (client.bottom - m_size.cy) / 2;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, m_hPicture);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    ::BitBlt(dc, x, y, m_size.cx, m_size.cy, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}
