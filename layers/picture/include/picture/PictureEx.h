#pragma once
// A picture control: a dialog's static control, bound with DDX_Control, that
// shows a picture loaded from a bitmap file. The control keeps painting what
// it always paints (its own image or frame); once drawn, the picture is
// painted over it, at its own size, centred and clipped to the control.
#include <framework/Wnd.h>

class CPictureEx : public CWnd {
public:
    CPictureEx() = default;
    ~CPictureEx() override;

    // Loads the picture from a bitmap file, in place of the one before; it is
    // shown only once drawn. FALSE when the file cannot be loaded (no picture then).
    BOOL Load(const char* fileName);
    // Paints the loaded picture, now and at every repaint. FALSE without one.
    BOOL Draw();

    BEGIN_MSG_MAP(CPictureEx)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

private:
    void UnLoad();
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    void PaintPicture(HDC dc) const;

    HBITMAP m_hPicture = nullptr;
    SIZE m_size = {0, 0};
    bool m_bDrawn = false;
};
