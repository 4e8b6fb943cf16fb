#pragma once
// The controls of a form, each named by its id in the form's template. A
// control object is a member of its form and reaches its window through it,
// so it can be declared before the window exists.
#include <windows.h>

#include <string>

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
