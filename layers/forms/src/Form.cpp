#include "forms/Form.h"

#include <commctrl.h>
#include <winui/ControlClasses.h>
#include <winui/WindowQuery.h>

#include <algorithm>

#include "DialogTemplate.h"
#include "FormsInternal.h"
#include "forms/Application.h"
#include "forms/Menus.h"
#include "forms/PageControl.h"
#include "forms/SysUtils.h"

namespace {

const char kFrameClass[] = "FormsTForm";
const char kFormProperty[] = "FormsForm";
const char kPanelProperty[] = "FormsPanel";
const UINT kFirstMDIChildId = 0xFF00;
const int kMDIClientId = 0xCAC;
// How wide a hint grows before it wraps, in pixels.
const int kHintWidth = 320;
// Window styles a dialog template gives that a form's own window does not take.
const DWORD kTemplateOnlyStyles = 0xFFFF | WS_VISIBLE | WS_CHILD | WS_DISABLED;

HINSTANCE Instance() {
    return Application->Instance() ? Application->Instance() : ::GetModuleHandleA(nullptr);
}

TForm* FormOf(HWND hwnd) { return static_cast<TForm*>(::GetPropA(hwnd, kFormProperty)); }

struct ModalContext {
    HWND keep;
    std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableWindow(HWND hwnd, LPARAM param) {
    auto* context = reinterpret_cast<ModalContext*>(param);
    if (hwnd != context->keep && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
        ::EnableWindow(hwnd, FALSE);
        context->disabled->push_back(hwnd);
    }
    return TRUE;
}

BOOL CALLBACK ForgetPanel(HWND hwnd, LPARAM) {
    ::RemovePropA(hwnd, kPanelProperty);
    return TRUE;
}

}  // namespace

std::vector<HWND> DisableTaskWindows(HWND keep) {
    std::vector<HWND> disabled;
    ModalContext context{keep, &disabled};
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&context));
    return disabled;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
    for (HWND window : windows)
        if (::IsWindow(window)) ::EnableWindow(window, TRUE);
}

TForm::TForm(int templateId, TFormStyle style) : templateId_(templateId), style_(style) {}

TForm::~TForm() {
    if (handle_ && ::IsWindow(handle_)) {
        // No message reaches this object once it is being destroyed.
        HWND hwnd = handle_;
        handle_ = nullptr;
        ::EnumChildWindows(hwnd, ForgetPanel, 0);
        ::RemovePropA(hwnd, kFormProperty);
        if (style_ == fsMDIChild)
            ::SendMessageA(::GetParent(hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        else
            ::DestroyWindow(hwnd);
    }
    if (tooltip_) ::DestroyWindow(tooltip_);
    for (HGDIOBJ object : objects_) ::DeleteObject(object);
}

void TForm::Create() {
    if (handle_) return;
    static const ATOM frameClass = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TForm::FrameProc;
        wc.hInstance = Instance();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFrameClass;
        return ::RegisterClassExA(&wc);
    }();
    (void)frameClass;

    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    if (templateId_) {
        const DialogTemplate design(Instance(), templateId_);
        if (!design.Valid()) throw Exception("Modelo do formulário " + std::to_string(templateId_) + " não encontrado");
        style = (design.Style() & ~kTemplateOnlyStyles) | WS_CLIPCHILDREN;
        exStyle = design.ExStyle() & ~WS_EX_CONTROLPARENT;
        if (design.Style() & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
        if (caption_.empty()) caption_ = design.Caption();
    }
    TForm* main = Application->MainForm();
    if (style_ == fsMDIChild) {
        if (!main || !main->mdiClient_) throw Exception("Não há janela principal para a janela \"" + caption_ + "\"");
        ::CreateMDIWindowA(kFrameClass, caption_.c_str(), style & ~WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, main->mdiClient_, Instance(), reinterpret_cast<LPARAM>(this));
    } else {
        HWND owner = main && main != this ? main->handle_ : nullptr;
        ::CreateWindowExA(exStyle, kFrameClass, caption_.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, owner, nullptr, Instance(), this);
    }
    if (!handle_) throw Exception("Não foi possível criar a janela \"" + caption_ + "\"");
    if (style_ == fsMDIForm) {
        CLIENTCREATESTRUCT client = {windowMenu_ ? windowMenu_->Popup() : nullptr, kFirstMDIChildId};
        mdiClient_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                       WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE |
                                           MDIS_ALLCHILDSTYLES,
                                       0, 0, 0, 0, handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMDIClientId)),
                                       Instance(), &client);
    }
    if (menu_) menu_->AttachTo(handle_, mdiClient_);
    if (templateId_) {
        client_ = CreatePanel(templateId_, handle_, true);
        // The window takes the template's size for its client area.
        RECT panel, frame;
        ::GetWindowRect(client_, &panel);
        frame = {0, 0, panel.right - panel.left, panel.bottom - panel.top};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongA(handle_, GWL_STYLE)), menu_ != nullptr,
                             static_cast<DWORD>(::GetWindowLongA(handle_, GWL_EXSTYLE)));
        ::SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& setup : controlSetups_) setup();
    controlSetups_.clear();
    Layout();
    Application->Guard([this] { FormCreate(); });
    created_ = true;
}

HWND TForm::CreatePanel(int templateId, HWND parent, bool visible) {
    winui::LoadControlClasses();
    const DialogTemplate design(Instance(), templateId);
    if (!design.Valid()) throw Exception("Modelo do formulário " + std::to_string(templateId) + " não encontrado");
    const std::vector<BYTE> panel = design.AsPanel(visible);
    HWND hwnd = ::CreateDialogIndirectParamA(Instance(), reinterpret_cast<LPCDLGTEMPLATEA>(panel.data()), parent,
                                             &TForm::PanelProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd) throw Exception("Não foi possível criar os controles do formulário " + std::to_string(templateId));
    return hwnd;
}

std::string TForm::Caption() const { return handle_ ? winui::WindowText(handle_) : caption_; }

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (handle_) ::SetWindowTextA(handle_, caption.c_str());
}

bool TForm::Visible() const { return handle_ && ::IsWindowVisible(handle_); }

void TForm::Show() {
    if (!handle_) Create();
    if (!Visible()) {
        Application->Guard([this] { FormShow(); });
        if (style_ != fsMDIChild) PlaceOnShow();
        ::ShowWindow(handle_, WindowState == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
        ShowFrontPages();
    }
    if (style_ == fsMDIChild)
        ::SendMessageA(::GetParent(handle_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(handle_), 0);
    else
        ::SetForegroundWindow(handle_);
}

void TForm::Hide() {
    if (handle_) ::ShowWindow(handle_, SW_HIDE);
}

int TForm::ShowModal() {
    if (!handle_) Create();
    if (Visible() || modal_ || style_ != fsNormal) throw Exception("Não é possível mostrar como modal uma janela visível");
    // A modal form disables the other windows of its thread, as a modal dialog does.
    const std::vector<HWND> disabled = DisableTaskWindows(handle_);
    ModalResult = mrNone;
    modal_ = true;
    Show();
    TCloseAction action = caHide;
    for (;;) {
        if (ModalResult != mrNone) {
            action = caHide;
            Application->Guard([&] { FormClose(action); });
            if (action != caNone) break;
            ModalResult = mrNone;
        }
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The application is ending: the quit stays for the outer loop.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            ModalResult = mrCancel;
            break;
        }
        Application->Dispatch(msg);
    }
    EnableTaskWindows(disabled);
    modal_ = false;
    Hide();
    if (action == caFree) Release();
    return ModalResult;
}

void TForm::Close() {
    if (modal_) {
        if (ModalResult == mrNone) ModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (style_ == fsMDIChild)
        action = (::GetWindowLongA(handle_, GWL_STYLE) & WS_MINIMIZEBOX) ? caMinimize : caNone;
    Application->Guard([&] { FormClose(action); });
    if (action == caNone) return;
    if (Application->MainForm() == this) return Application->Terminate();
    if (action == caHide) return Hide();
    if (action == caMinimize) return SetWindowState(wsMinimized);
    Release();
}

void TForm::Release() {
    if (handle_)
        ::PostMessageA(handle_, forms_internal::kReleaseMessage, 0, 0);
    else
        Application->Free(this);
}

void TForm::SetWindowState(TWindowState state) {
    WindowState = state;
    if (!Visible()) return;
    static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ::ShowWindow(handle_, commands[state]);
}

HWND TForm::Control(int id) const {
    if (!client_) return nullptr;
    // One of the form's own panel comes first, as in a search of the tree.
    if (HWND direct = ::GetDlgItem(client_, id)) return direct;
    // One found before, while it is still there with its id in this form: a
    // search walks the whole tree, asking the window manager about each window.
    const auto known = [this, id]() -> HWND {
        const auto found = controls_.find(id);
        if (found == controls_.end() || ::GetDlgCtrlID(found->second) != id || !::IsChild(client_, found->second))
            return nullptr;
        return found->second;
    };
    if (HWND control = known()) return control;
    // Pages come and go: every control is looked for again, at once.
    controls_ = winui::ControlsById(client_);
    return known();
}

void TForm::AdoptObject(HGDIOBJ object) { objects_.push_back(object); }

void TForm::FreeObject(HGDIOBJ object) {
    const auto adopted = std::find(objects_.begin(), objects_.end(), object);
    if (adopted == objects_.end()) return;
    objects_.erase(adopted);
    ::DeleteObject(object);
}

void TForm::SetControlColors(int id, COLORREF text, COLORREF background) {
    HBRUSH brush = nullptr;
    if (background != clDefault) {
        brush = ::CreateSolidBrush(background);
        AdoptObject(brush);
    }
    const auto same = std::find_if(colors_.begin(), colors_.end(), [id](const ControlColor& c) { return c.id == id; });
    if (same != colors_.end()) {
        if (same->brush) FreeObject(same->brush);
        colors_.erase(same);
    }
    colors_.push_back(ControlColor{id, text, background, brush});
    if (HWND control = Control(id)) ::InvalidateRect(control, nullptr, TRUE);
}

HBRUSH TForm::ControlColors(HWND control, HDC dc) const {
    const int id = ::GetDlgCtrlID(control);
    for (const ControlColor& color : colors_) {
        if (color.id != id) continue;
        ::SetTextColor(dc, color.text != clDefault ? color.text : ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkColor(dc, color.background != clDefault ? color.background : ::GetSysColor(COLOR_BTNFACE));
        return color.brush ? color.brush : ::GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}

void TForm::AddLayoutStep(std::function<void()> step) { layoutSteps_.push_back(std::move(step)); }

void TForm::AddControlSetup(std::function<void()> setup) {
    if (client_)
        setup();
    else
        controlSetups_.push_back(std::move(setup));
}

void TForm::AddPageControl(HWND tabs) { pageControls_.push_back(tabs); }

void TForm::ShowFrontPages() {
    for (HWND tabs : pageControls_) {
        if (HWND page = TPageControl::ActivePage(tabs)) RunEvent(::GetDlgCtrlID(page), evShow);
    }
}

void TForm::SetControlHint(HWND control, const std::string& text, bool show) {
    if (!control) return;
    auto entry = std::find_if(hints_.begin(), hints_.end(), [control](const auto& h) { return h.control == control; });
    if (entry == hints_.end()) entry = hints_.insert(hints_.end(), ControlHintEntry{control, std::string(), true});
    entry->text = text;
    entry->show = show;
    if (!tooltip_) {
        tooltip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                                     Instance(), nullptr);
        // Long hints wrap instead of running across the screen.
        ::SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, kHintWidth);
    }
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    ::SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    if (!show || text.empty()) return;
    std::string shown = text;
    tool.lpszText = shown.data();
    ::SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string TForm::ControlHint(HWND control) const {
    for (const auto& hint : hints_)
        if (hint.control == control) return hint.text;
    return std::string();
}

bool TForm::ControlShowsHint(HWND control) const {
    for (const auto& hint : hints_)
        if (hint.control == control) return hint.show;
    return true;
}

void TForm::SetMenu(TMainMenu* menu, TMenuItem* windowMenu) {
    menu_ = menu;
    windowMenu_ = windowMenu;
    if (handle_ && menu_) menu_->AttachTo(handle_, mdiClient_);
}

void TForm::SetAlign(int controlId, TAlign align) {
    aligns_.emplace_back(controlId, align);
    Layout();
}

const TEventTable& TForm::Events() const {
    static const TEventTable none;
    return none;
}

void TForm::RunEvent(int id, TEventKind kind) {
    const TEventEntry* entry = FindEvent(id, kind);
    if (entry && entry->handler) Application->Guard([this, entry] { (this->*entry->handler)(); });
}

void TForm::RunKeyEvent(int id, TEventKind kind, WORD& key) {
    const TEventEntry* entry = FindEvent(id, kind);
    if (entry && entry->keyHandler) Application->Guard([this, entry, &key] { (this->*entry->keyHandler)(key); });
}

const TEventEntry* TForm::FindEvent(int id, TEventKind kind) const {
    for (const TEventEntry& entry : Events())
        if (entry.id == id && entry.kind == kind) return &entry;
    return nullptr;
}

bool TForm::HasEvent(int id, TEventKind kind) const { return FindEvent(id, kind) != nullptr; }

TForm* TForm::ActiveMDIChild() const {
    if (!mdiClient_) return nullptr;
    HWND active = reinterpret_cast<HWND>(::SendMessageA(mdiClient_, WM_MDIGETACTIVE, 0, 0));
    return active ? FormOf(active) : nullptr;
}

int TForm::MDIChildCount() const {
    int count = 0;
    while (MDIChildren(count)) ++count;
    return count;
}

TForm* TForm::MDIChildren(int index) const {
    if (!mdiClient_) return nullptr;
    for (HWND child = ::GetWindow(mdiClient_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        TForm* form = FormOf(child);
        if (form && index-- == 0) return form;
    }
    return nullptr;
}

void TForm::Cascade() {
    if (mdiClient_) ::SendMessageA(mdiClient_, WM_MDICASCADE, 0, 0);
}

void TForm::Tile(bool horizontal) {
    if (mdiClient_) ::SendMessageA(mdiClient_, WM_MDITILE, horizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

TForm* TForm::FromHandle(HWND hwnd) {
    for (HWND h = hwnd; h && h != ::GetDesktopWindow(); h = ::GetAncestor(h, GA_PARENT)) {
        if (TForm* form = FormOf(h)) return form;
        if (auto* form = static_cast<TForm*>(::GetPropA(h, kPanelProperty))) return form;
    }
    return nullptr;
}

bool TForm::TranslateShortCut(MSG& msg) {
    if (menu_ && menu_->Accelerators() && ::TranslateAcceleratorA(handle_, menu_->Accelerators(), &msg)) return true;
    return mdiClient_ && ::TranslateMDISysAccel(mdiClient_, &msg);
}

bool TForm::PreviewsKeysOf(HWND target) const { return KeyPreview || target == handle_ || target == client_; }

bool TForm::KeyMessage(MSG& msg) {
    if (msg.message == WM_KEYUP) {
        // The control of a panel the key was released in (an edit inside a combo box counts as the combo box).
        HWND control = msg.hwnd;
        while (control && !::GetPropA(::GetParent(control), kPanelProperty)) control = ::GetParent(control);
        const int id = control ? ::GetDlgCtrlID(control) : 0;
        if (!HasEvent(id, evKeyUp)) return false;
        WORD key = static_cast<WORD>(msg.wParam);
        RunKeyEvent(id, evKeyUp, key);
        msg.wParam = key;
        return key == 0;
    }
    if (msg.message == WM_CHAR && PreviewsKeysOf(msg.hwnd)) {
        char key = static_cast<char>(msg.wParam);
        Application->Guard([this, &key] { FormKeyPress(key); });
        msg.wParam = static_cast<unsigned char>(key);
        return key == 0;
    }
    if (msg.message != WM_KEYDOWN || !PreviewsKeysOf(msg.hwnd)) return false;
    WORD key = static_cast<WORD>(msg.wParam);
    Application->Guard([this, &key] { FormKeyDown(key); });
    msg.wParam = key;
    if (key == 0) return true;
    // The dialog manager turns Esc and Enter into commands, so no character
    // follows them unless the control asks for those keys: the form sees it now.
    if (key != VK_ESCAPE && key != VK_RETURN) return false;
    const LRESULT wants = ::SendMessageA(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
    if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    char typed = key == VK_ESCAPE ? 27 : 13;
    Application->Guard([this, &typed] { FormKeyPress(typed); });
    return typed == 0;
}

bool TForm::IsDialogKey(MSG& msg) { return client_ && ::IsDialogMessageA(client_, &msg); }

void TForm::Layout() {
    if (!client_ || !handle_) return;
    RECT area;
    ::GetClientRect(handle_, &area);
    ::MoveWindow(client_, 0, 0, area.right, area.bottom, TRUE);
    // Aligned controls take their side of what is left: top, bottom, left, right, then the rest.
    RECT rest = area;
    for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (const auto& [id, align] : aligns_) {
            HWND control = align == side ? ::GetDlgItem(client_, id) : nullptr;
            if (!control) continue;
            RECT own;
            ::GetWindowRect(control, &own);
            const int width = own.right - own.left, height = own.bottom - own.top;
            RECT place = rest;
            if (side == alTop) rest.top = place.bottom = rest.top + height;
            if (side == alBottom) rest.bottom = place.top = rest.bottom - height;
            if (side == alLeft) rest.left = place.right = rest.left + width;
            if (side == alRight) rest.right = place.left = rest.right - width;
            ::MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
        }
    }
    for (const auto& step : layoutSteps_) step();
}

void TForm::PlaceOnShow() {
    RECT area = {};
    TForm* main = Application->MainForm();
    if (Position == poMainFormCenter && main && main != this && main->Visible())
        ::GetWindowRect(main->handle_, &area);
    else if (Position != poDefault)
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    else
        return;
    RECT own;
    ::GetWindowRect(handle_, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    ::SetWindowPos(handle_, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SaveFocus() {
    HWND focus = ::GetFocus();
    if (focus && client_ && ::IsChild(client_, focus)) lastFocus_ = focus;
}

void TForm::RestoreFocus() {
    if (!client_) return;
    HWND target = lastFocus_;
    if (!target || !::IsWindow(target) || !::IsChild(client_, target) || !::IsWindowVisible(target) ||
        !::IsWindowEnabled(target))
        target = ::GetNextDlgTabItem(client_, nullptr, FALSE);
    if (target) ::SetFocus(target);
}

bool TForm::FrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
        case WM_CLOSE:
            Application->Guard([this] { Close(); });
            return true;
        case WM_SETCURSOR:
            if (!Application->WaitCursor()) return false;
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
            result = TRUE;
            return true;
        case WM_SIZE:
            result = DefaultProc(msg, wParam, lParam);
            if (wParam == SIZE_MINIMIZED) return true;
            Layout();
            if (created_) Application->Guard([this] { FormResize(); });
            return true;
        case WM_COMMAND:
            // Menu items and shortcuts; the controls report to their panel.
            return lParam == 0 && menu_ && menu_->Execute(LOWORD(wParam));
        case WM_INITMENUPOPUP:
            if (menu_) menu_->Prepare(reinterpret_cast<HMENU>(wParam));
            return false;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) SaveFocus();
            return false;
        case WM_MDIACTIVATE:
            if (reinterpret_cast<HWND>(wParam) == handle_) SaveFocus();
            return false;
        case WM_SETFOCUS:
            result = DefaultProc(msg, wParam, lParam);
            RestoreFocus();
            return true;
        case forms_internal::kExitMessage:
            RunEvent(static_cast<int>(wParam), evExit);
            return true;
        case forms_internal::kReleaseMessage:
            Application->Free(this);  // this form is gone now
            return true;
        default:
            return false;
    }
}

LRESULT TForm::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (style_ == fsMDIForm) return ::DefFrameProcA(handle_, mdiClient_, msg, wParam, lParam);
    if (style_ == fsMDIChild) return ::DefMDIChildProcA(handle_, msg, wParam, lParam);
    return ::DefWindowProcA(handle_, msg, wParam, lParam);
}

LRESULT CALLBACK TForm::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TForm* form = FormOf(hwnd);
    if (!form && msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        LPARAM param = reinterpret_cast<LPARAM>(create->lpCreateParams);
        // An MDI child gets its creation data inside the MDI client's.
        if (create->dwExStyle & WS_EX_MDICHILD) param = reinterpret_cast<MDICREATESTRUCTA*>(param)->lParam;
        form = reinterpret_cast<TForm*>(param);
        form->handle_ = hwnd;
        ::SetPropA(hwnd, kFormProperty, form);
    }
    if (!form) {
        if (::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) return ::DefMDIChildProcA(hwnd, msg, wParam, lParam);
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    if (form->FrameMessage(msg, wParam, lParam, result)) return result;
    result = form->DefaultProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        ::RemovePropA(hwnd, kFormProperty);
        form->handle_ = nullptr;
    }
    return result;
}

INT_PTR CALLBACK TForm::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        ::SetPropA(hwnd, kPanelProperty, reinterpret_cast<HANDLE>(lParam));
        return FALSE;  // the form decides where the focus goes
    }
    auto* form = static_cast<TForm*>(::GetPropA(hwnd, kPanelProperty));
    if (!form) return FALSE;
    switch (msg) {
        case WM_COMMAND: {
            // A radio group's buttons report as their group.
            HWND control = reinterpret_cast<HWND>(lParam);
            HWND group = static_cast<HWND>(::GetPropA(control, forms_internal::kRadioGroupProperty));
            form->ControlCommand(group ? ::GetDlgCtrlID(group) : LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        }
        case WM_NOTIFY:
            form->ControlNotify(reinterpret_cast<const NMHDR*>(lParam));
            return FALSE;
        case WM_SETCURSOR:
            // The controls ask their panel first: while the program waits, the hourglass.
            if (!Application->WaitCursor()) return FALSE;
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
            ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // A dialog procedure answers with the brush itself; null leaves the system's colours.
            return reinterpret_cast<INT_PTR>(
                form->ControlColors(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        case WM_NCDESTROY:
            ::RemovePropA(hwnd, kPanelProperty);
            return FALSE;
        default:
            return FALSE;
    }
}

void TForm::ControlCommand(int id, int code) {
    switch (code) {
        case BN_CLICKED:
            if (id == IDOK || id == IDCANCEL) {
                // Enter and Esc press only a button the form shows.
                HWND button = Control(id);
                if (!button || !::IsWindowVisible(button) || !::IsWindowEnabled(button)) return;
                if (modal_) ModalResult = id;
            }
            RunEvent(id, evClick);
            return;
        case EN_CHANGE:
        case CBN_SELCHANGE:  // and LBN_SELCHANGE
            RunEvent(id, evChange);
            return;
        case EN_KILLFOCUS:
            // The exit event runs once the focus has settled where it went.
            if (HasEvent(id, evExit)) ::PostMessageA(handle_, forms_internal::kExitMessage, static_cast<WPARAM>(id), 0);
            return;
        default:
            return;
    }
}

void TForm::ControlNotify(const NMHDR* header) {
    const int id = static_cast<int>(header->idFrom);
    if (header->code == DTN_DATETIMECHANGE) {
        RunEvent(id, evChange);
    } else if (header->code == TCN_SELCHANGE) {
        TPageControl::ShowActivePage(header->hwndFrom);
        RunEvent(id, evChange);
    }
}
