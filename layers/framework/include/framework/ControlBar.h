#pragma once
#include "framework/Wnd.h"

// A bar docked along one side of its frame; the frame lays bars out when it is
// resized and gives the rest of its client area to the view, if any.
class CControlBar : public CWnd {
public:
    enum Side { Left, Top };
    // The bar's extent across its side: its width for a left bar.
    virtual int GetDockedExtent() const = 0;
    virtual Side GetDockSide() const { return Left; }
};
