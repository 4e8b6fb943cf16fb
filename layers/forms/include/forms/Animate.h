#pragma once
// An animation of a form's template (window class "SysAnimate32"): plays the
// frames of an uncompressed or RLE-compressed AVI file without sound.
#include <string>

#include "forms/Controls.h"

class TAnimate : public TControl {
public:
    using TControl::TControl;
    // Opens the file; one that is missing or cannot be played leaves the
    // control empty and gives false.
    bool Open(const std::string& path);
    // Plays frames `first` to `last` (0-based) over and over; false when nothing is open.
    bool Play(int first, int last);
    void Stop();
    // Playing: since a Play that succeeded, until Stop or another Open.
    bool Active() const { return active_; }

private:
    bool active_ = false;
};
