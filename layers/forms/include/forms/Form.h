#pragma once
// Forms: windows owned by C++ objects, laid out from a dialog template of the
// resource script. A form is created once and then shown as often as needed,
// modally or not, keeping its contents; it can also be the MDI parent or an
// MDI child. Controls report to the form through its table of events.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class TForm;
class TMainMenu;
class TMenuItem;

enum TFormStyle { fsNormal, fsMDIForm, fsMDIChild };
enum TPosition { poDefault, poScreenCenter, poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// What closing does to a form: nothing, hide it, free it, minimise it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// How a control follows its form's size.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A colour left to the system.
constexpr COLORREF clDefault = CLR_INVALID;

// Results of a modal form: the ids of the buttons that end it.
constexpr int mrNone = 0;
constexpr int mrOk = IDOK;
constexpr int mrCancel = IDCANCEL;
constexpr int mrYes = IDYES;
constexpr int mrNo = IDNO;

// Events of controls: a click (buttons, radio and check boxes, radio groups,
// labels with SS_NOTIFY), a change (edit text, list choice, date, page),
// leaving an edit, a key released in a control (its handler takes the key;
// setting it to 0 keeps it from the control), and a page of a page control
// shown (the page named by the id of its template), as the user turns to it,
// as the program does, or as the form shows with it in front.
enum TEventKind { evClick, evChange, evExit, evKeyUp, evShow };

using TNotifyEvent = void (TForm::*)();
using TKeyEvent = void (TForm::*)(WORD& key);
struct TEventEntry {
    int id;
    TEventKind kind;
    TNotifyEvent handler;
    TKeyEvent keyHandler;
};
using TEventTable = std::vector<TEventEntry>;

// Disables the visible, enabled top-level windows of the calling thread but
// `keep`, as a modal window does, and gives back the ones it disabled.
std::vector<HWND> DisableTaskWindows(HWND keep);
void EnableTaskWindows(const std::vector<HWND>& windows);

// One line of a form's event table: On(IDC_RB_TOTAL, evClick, &TFormX::RbTotalClick).
template <class F>
TEventEntry On(int id, TEventKind kind, void (F::*handler)()) {
    static_assert(std::is_base_of_v<TForm, F>, "handlers are members of a form");
    return TEventEntry{id, kind, static_cast<TNotifyEvent>(handler), nullptr};
}
// A key event: On(IDC_ED_FILTRO, evKeyUp, &TFormX::EdFiltroKeyUp), the handler taking `WORD& key`.
template <class F>
TEventEntry On(int id, TEventKind kind, void (F::*handler)(WORD&)) {
    static_assert(std::is_base_of_v<TForm, F>, "handlers are members of a form");
    return TEventEntry{id, kind, nullptr, static_cast<TKeyEvent>(handler)};
}

class TForm {
public:
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    // Builds the window, hidden; FormCreate runs at its end. The application
    // calls it for the forms it makes.
    void Create();
    HWND Handle() const { return handle_; }
    TFormStyle FormStyle() const { return style_; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Visible() const;
    void Show();
    void Hide();
    // Shows the form with every other window of the program disabled and
    // returns when ModalResult is set (by a handler, Close, or an IDOK or
    // IDCANCEL button); the form is then hidden.
    int ShowModal();
    int ModalResult = mrNone;
    // Closing as the close box does: FormClose says what happens (a modal form ends with mrCancel).
    void Close();
    // Frees the form once the message in hand has been handled.
    void Release();
    void SetWindowState(TWindowState state);

    // A control of the form, wherever it lies (pages included); null when none.
    HWND Control(int id) const;
    // Keeps a font, brush or bitmap alive as long as the form, or until FreeObject.
    void AdoptObject(HGDIOBJ object);
    void FreeObject(HGDIOBJ object);
    // Text and background colours of a static control (clDefault: the system's).
    void SetControlColors(int id, COLORREF text, COLORREF background);
    // A panel of controls from a dialog template, inside `parent`, reporting to this form.
    HWND CreatePanel(int templateId, HWND parent, bool visible);
    // Runs after the form's controls were aligned to a new size.
    void AddLayoutStep(std::function<void()> step);
    // Aligns the controls and runs the layout steps again, as a new size does
    // (after a control that others follow moved: a splitter).
    void Realign() { Layout(); }
    // Runs once the controls of the form's own template exist, before
    // FormCreate (at once when they already do): for controls that make
    // windows of their own (a spin edit's arrows, a picture's drawing).
    void AddControlSetup(std::function<void()> setup);
    // A page control whose front page runs its show event when the form shows.
    void AddPageControl(HWND tabs);
    // Runs the handler the event table names for the event, if any.
    void RunEvent(int id, TEventKind kind);
    // The same for a key event; the handler may change the key.
    void RunKeyEvent(int id, TEventKind kind, WORD& key);
    // The hint (tooltip) shown while the mouse rests on a control of the form,
    // kept while not shown; an empty text shows none.
    void SetControlHint(HWND control, const std::string& text, bool show);
    std::string ControlHint(HWND control) const;
    bool ControlShowsHint(HWND control) const;

    // MDI parent.
    HWND ClientHandle() const { return mdiClient_; }
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const;
    TForm* MDIChildren(int index) const;
    void Cascade();
    void Tile(bool horizontal);

    // The form a window belongs to (the form's own window or any window inside it).
    static TForm* FromHandle(HWND hwnd);
    // The message loop's first look at a message for a window of this form:
    // its menu shortcuts and MDI keys (the form at the root), dialog keys.
    bool TranslateShortCut(MSG& msg);
    // Then the keys: the form's own look at them (KeyPreview) and the
    // controls' key-up events. True when the message is not to go further.
    bool KeyMessage(MSG& msg);
    bool IsDialogKey(MSG& msg);

protected:
    // templateId: the dialog template that gives the caption, border and
    // controls; 0 for a form without one (the MDI parent).
    explicit TForm(int templateId = 0, TFormStyle style = fsNormal);

    TPosition Position = poDefault;
    TWindowState WindowState = wsNormal;
    // The form sees the keys meant for its controls first (FormKeyDown,
    // FormKeyPress); without it, only those meant for the form itself.
    bool KeyPreview = false;
    // The main menu; set before Create. windowMenu: the MDI parent's window list goes there.
    void SetMenu(TMainMenu* menu, TMenuItem* windowMenu = nullptr);
    void SetAlign(int controlId, TAlign align);

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormClose(TCloseAction& action) { (void)action; }
    // After the form took a new size (not when minimised) and aligned its controls.
    virtual void FormResize() {}
    // A key pressed (virtual-key code) and the character it types (Esc is 27,
    // Enter 13); a handler that sets it to 0 keeps it from the control.
    virtual void FormKeyDown(WORD& key) { (void)key; }
    virtual void FormKeyPress(char& key) { (void)key; }
    virtual const TEventTable& Events() const;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool FrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void ControlCommand(int id, int code);
    void ControlNotify(const NMHDR* header);
    bool HasEvent(int id, TEventKind kind) const;
    const TEventEntry* FindEvent(int id, TEventKind kind) const;
    bool PreviewsKeysOf(HWND target) const;
    void ShowFrontPages();
    HBRUSH ControlColors(HWND control, HDC dc) const;
    void Layout();
    void PlaceOnShow();
    void SaveFocus();
    void RestoreFocus();

    int templateId_;
    TFormStyle style_;
    HWND handle_ = nullptr;
    HWND client_ = nullptr;
    HWND mdiClient_ = nullptr;
    HWND lastFocus_ = nullptr;
    std::string caption_;
    TMainMenu* menu_ = nullptr;
    TMenuItem* windowMenu_ = nullptr;
    bool modal_ = false;
    bool created_ = false;
    std::vector<std::pair<int, TAlign>> aligns_;
    std::vector<std::function<void()>> layoutSteps_;
    std::vector<std::function<void()>> controlSetups_;
    std::vector<HWND> pageControls_;
    HWND tooltip_ = nullptr;
    struct ControlHintEntry {
        HWND control;
        std::string text;
        bool show;
    };
    std::vector<ControlHintEntry> hints_;
    std::vector<HGDIOBJ> objects_;
    struct ControlColor {
        int id;
        COLORREF text;
        COLORREF background;
        HBRUSH brush;
    };
    std::vector<ControlColor> colors_;
    // The controls by id, as Control's last walk of the tree found them.
    mutable std::map<int, HWND> controls_;
};
