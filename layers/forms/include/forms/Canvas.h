#pragma once
// A picture a form draws itself: an off-screen bitmap, at first the size of a
// static control of the template, that the control shows. It is drawn on the
// interface thread only; another thread hands its drawing over with
// Application->Queue. What is drawn shows at the control's next painting.
#include <windows.h>

#include <string>

#include "forms/Controls.h"

class TCanvasImage : public TControl {
public:
    TCanvasImage(TForm* form, int id);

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

private:
    // Raises Exception when called from another thread than the interface's.
    void CheckThread() const;
    HBITMAP Picture() const;
    void SetPicture(HBITMAP picture);
};
