#pragma once
// The controls of a form, each named by its id in the form's template. A
// control object is a member of its form and reaches its window through it,
// so it can be declared before the window exists.
#include <windows.h>

#include <string>
#include <vector>

#include "forms/DateTime.h"

class TForm;

class TControl {
public:
    TControl(TForm* form, int id) : form_(form), id_(id) {}
    int Id() const { return id_; }
    HWND Handle() const;

    bool Enabled() const;
    void SetEnabled(bool enabled) const;
    bool Visible() const;
    void SetVisible(bool visible) const;
    // The caption of a label, button or group, the text of an edit.
    std::string Text() const;
    void SetText(const std::string& text) const;
    void SetFocus() const;
    void BringToFront() const;
    void SetFont(const std::string& face, int heightPixels, bool bold, bool underline = false) const;
    // Text and background colours of a label (clDefault: the system's).
    void SetColors(COLORREF text, COLORREF background) const;
    // The mouse pointer over the control: a system cursor (IDC_HAND ...).
    void SetCursor(LPCSTR systemCursor) const;
    // The hint shown while the mouse rests on the control (long ones wrap);
    // with ShowHint false the text is kept but not shown.
    void SetHint(const std::string& text) const;
    std::string Hint() const;
    void SetShowHint(bool show) const;
    bool ShowHint() const;

protected:
    TForm* form_;
    int id_;
};

using TLabel = TControl;
using TButton = TControl;
using TPanel = TControl;
using TGroupBox = TControl;

// Says whether a typed character may reach the edit.
using TKeyFilter = bool (*)(char key);

class TEdit : public TControl {
public:
    using TControl::TControl;
    void SetMaxLength(int length) const;
    int MaxLength() const;
    // Characters the filter refuses are dropped before the edit sees them.
    void SetKeyFilter(TKeyFilter filter) const;
};

// An edit with up and down arrows beside it (made by the form from the edit of
// its template) that step its number; typed text keeps to digits. While
// MinValue equals MaxValue the number has no bounds; otherwise it keeps within them.
class TSpinEdit : public TEdit {
public:
    TSpinEdit(TForm* form, int id);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetBounds(int minValue, int maxValue);
    // The number typed, brought within the bounds; MinValue when the text is no number.
    int Value() const;
    void SetValue(int value) const;
    // The arrows follow the edit.
    void SetEnabled(bool enabled) const;
    void SetVisible(bool visible) const;
    HWND Arrows() const;

private:
    int Bounded(int value) const;
    int min_ = 0, max_ = 0;
};

class TCheckBox : public TControl {
public:
    using TControl::TControl;
    bool Checked() const;
    void SetChecked(bool checked) const;
};

class TRadioButton : public TCheckBox {
public:
    using TCheckBox::TCheckBox;
    // Checking a radio button unchecks the others of its group and runs its click event.
    void SetChecked(bool checked) const;
};

// A group box of the template whose items are radio buttons the form makes in
// it, one per line. The user's choice, or the program's through
// SetItemIndex, runs the group's click event.
class TRadioGroup : public TControl {
public:
    using TControl::TControl;
    // Replaces the items; none is chosen.
    void SetItems(const std::vector<std::string>& items) const;
    int Count() const;
    std::string Item(int index) const;
    // The chosen item, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index) const;
    // An item's radio button (null when there is no such item).
    HWND ItemHandle(int index) const;
    // The group and its items together.
    void SetEnabled(bool enabled) const;
    void SetVisible(bool visible) const;
    void SetHint(const std::string& text) const;

private:
    std::vector<HWND> ItemHandles() const;
};

// The items of a combo box or list box.
class TListControl : public TControl {
public:
    int Add(const std::string& text, LPARAM data = 0) const;
    void Delete(int index) const;
    void Clear() const;
    int Count() const;
    std::string Item(int index) const;
    LPARAM Data(int index) const;
    // -1 when nothing is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index) const;

protected:
    TListControl(TForm* form, int id, bool combo) : TControl(form, id), combo_(combo) {}

private:
    UINT Message(UINT comboMessage, UINT listMessage) const { return combo_ ? comboMessage : listMessage; }
    bool combo_;
};

class TComboBox : public TListControl {
public:
    TComboBox(TForm* form, int id) : TListControl(form, id, true) {}
};

class TListBox : public TListControl {
public:
    TListBox(TForm* form, int id) : TListControl(form, id, false) {}
};

class TDateTimePicker : public TControl {
public:
    using TControl::TControl;
    TDateTime DateTime() const;
    void SetDateTime(const TDateTime& value) const;
};
