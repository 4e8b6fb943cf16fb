#pragma once
// A picture a form draws itself: an off-screen bitmap, at first the size of a
// static control of the template, that the control shows. It is drawn on the
// interface thread only; another thread hands its drawing over with
// Application->Queue. What is drawn shows at the control's next painting,
// which repaints only what changed.
#include <windows.h>

#include <string>

#include "forms/Controls.h"

class TCanvasImage : public TControl {
public:
    TCanvasImage(TForm* form, int id);
    ~TCanvasImage();
    TCanvasImage(const TCanvasImage&) = delete;
    TCanvasImage& operator=(const TCanvasImage&) = delete;

    // What the next drawing uses, as a canvas's pen, brush and font: the
    // outline of rectangles, their inside and the background of texts, and
    // the texts (the control's font, bold or not).
    COLORREF PenColor = RGB(0, 0, 0);
    int PenWidth = 1;
    COLORREF BrushColor = RGB(255, 255, 255);
    COLORREF FontColor = RGB(0, 0, 0);
    bool FontBold = false;

    int Width() const;
    int Height() const;
    // The control and its picture take the new height; what was drawn stays
    // where it was, and rows that are new are white.
    void SetHeight(int height);
    // From (left, top) up to, not including, (right, bottom).
    void Rectangle(int left, int top, int right, int bottom);
    void TextOut(int x, int y, const std::string& text);
    // The colour of a pixel of the picture (CLR_INVALID outside it).
    COLORREF Pixel(int x, int y) const;
    // Drawings between these two are shown together, at the last EndUpdate:
    // a picture of many pieces costs one repaint of the area they cover.
    // Without them each drawing repaints only the area it covers.
    void BeginUpdate();
    void EndUpdate();
    // The control's painting: the picture's part inside `area`.
    void Paint(HDC target, const RECT& area) const;

private:
    // Raises Exception when called from another thread than the interface's.
    void CheckThread() const;
    HBITMAP Picture() const;
    void SetPicture(HBITMAP picture);
    // The pen, brush and font of the properties above in the picture's
    // drawing context, made anew only when a property changed.
    void UsePenAndBrush();
    void UseFont();
    // The area drawn is to be shown.
    void Changed(const RECT& area);

    // The picture's drawing context, kept from the first picture on, with
    // what it held before, and the objects this canvas selected into it.
    HDC dc_ = nullptr;
    HGDIOBJ firstBitmap_ = nullptr, firstPen_ = nullptr, firstBrush_ = nullptr, firstFont_ = nullptr;
    HPEN pen_ = nullptr;
    COLORREF penColor_ = 0;
    int penWidth_ = 0;
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = 0;
    HFONT font_ = nullptr;
    HFONT fontOf_ = nullptr;  // the control's font it was made from
    bool fontBold_ = false;
    int updates_ = 0;
    RECT changed_ = {0, 0, 0, 0};
};
