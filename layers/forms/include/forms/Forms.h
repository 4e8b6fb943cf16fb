#pragma once
// Forms: top-level windows owned by C++ objects, created once by the
// application and shown as the program needs them.
#include <windows.h>

#include <string>
#include <vector>

class TForm {
public:
    TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    HWND Handle = nullptr;
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void Show();
    void Close();

    // Creates the window; the form's own creation code runs in FormCreate.
    virtual void CreateHandle(const std::string& caption, DWORD style, HWND owner);

protected:
    virtual void FormCreate() {}
    // Messages the form handles itself; false leaves the rest to the system.
    virtual bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

class TApplication {
public:
    TApplication();
    HINSTANCE Instance = nullptr;
    std::string Title;
    TForm* MainForm = nullptr;

    void Initialize(HINSTANCE instance);
    // The first form created becomes the main form; closing it ends Run.
    template <class T>
    void CreateForm(T*& form, const std::string& caption) {
        form = new T();
        forms_.push_back(form);
        if (!MainForm) MainForm = form;
        form->CreateHandle(caption, form == MainForm ? WS_OVERLAPPEDWINDOW : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                           MainForm == form ? nullptr : MainForm->Handle);
    }
    int Run();
    void Terminate();
    // Message box through the program's message-box seam.
    int MessageBox(const char* text, const char* caption, UINT flags) const;
    ~TApplication();

private:
    std::vector<TForm*> forms_;
};

extern TApplication* Application;
