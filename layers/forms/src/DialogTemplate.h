#pragma once
// A dialog template of the resource script, read so that a form can take its
// caption and border and build its controls as a panel inside its own window.
#include <windows.h>

#include <string>
#include <vector>

class DialogTemplate {
public:
    // Empty (Valid() false) when the resource is missing or malformed.
    DialogTemplate(HINSTANCE instance, int id);
    bool Valid() const { return !bytes_.empty(); }
    DWORD Style() const;
    DWORD ExStyle() const;
    const std::string& Caption() const { return caption_; }
    // The template as a child panel (hidden or shown) that lets the keyboard move into it.
    std::vector<BYTE> AsPanel(bool visible) const;

private:
    std::vector<BYTE> bytes_;
    bool extended_ = false;
    std::string caption_;
};
