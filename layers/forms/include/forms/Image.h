#pragma once
// A picture of a form's template: a static control with SS_BITMAP that shows
// a JPEG picture at the picture's own size. The form keeps the bitmap.
#include <windows.h>

#include <string>

#include "forms/Controls.h"

class TImage : public TControl {
public:
    using TControl::TControl;
    // Shows the picture. One that cannot be decoded leaves the control empty
    // and gives false; nothing else happens.
    bool LoadJpeg(const std::string& bytes) const;
    // The same for a picture kept among the program's resources (RCDATA).
    bool LoadJpegResource(int id) const;
    // The bitmap shown, null when empty.
    HBITMAP Picture() const;
    // The picture's size in pixels, 0 by 0 when empty.
    SIZE PictureSize() const;
};
