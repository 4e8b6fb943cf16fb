#pragma once
// A rich edit of a form's template (window class "RichEdit20A"). Positions
// count a paragraph end as one character, in Text() as in the selection.
#include <string>

#include "forms/Controls.h"

class TRichEdit : public TControl {
public:
    using TControl::TControl;
    // Shows a file: formatted when it is rich text ("{\rtf"), else as plain text.
    // A file that cannot be read raises an exception, leaving the control as it was.
    void LoadFromFile(const std::string& path) const;
    // Writes the contents as rich text. The target is replaced only once the
    // whole text is written; a failure raises an exception.
    void SaveToFile(const std::string& path) const;
    // Prints the contents on the program's printer (Printer(): the one chosen
    // in the printer set-up, with its settings, else the default one), the
    // title naming the print job.
    void Print(const std::string& title) const;
    void SetMaxLength(int length) const;

    std::string Text() const;
    int TextLength() const;
    // Where `text` first occurs in [start, start + length), or -1.
    int Find(const std::string& text, int start, int length, bool matchCase) const;
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length) const;
    void ScrollCaret() const;
};
