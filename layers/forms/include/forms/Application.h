#pragma once
// The application object: owns the forms, runs the message loop, and turns an
// exception that escapes an event handler into an error box.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // The caption of the application's own boxes.
    std::string Title;

    // Call once, on the thread that runs the interface.
    void Initialize(HINSTANCE instance);
    HINSTANCE Instance() const { return instance_; }
    // The program file's full path (known before the application object is set up).
    static std::string ExeName();

    // Makes a form of class T, owned by the application, with its window
    // (hidden). The first form made becomes the main form: closing it ends Run.
    template <class T>
    void CreateForm(T*& form) {
        form = new T();
        Take(form, true);
    }
    // Takes a form made elsewhere (a splash, a window opened on demand) and
    // creates its window; it never becomes the main form.
    void Own(TForm* form) { Take(form, false); }
    // Deletes a form the application owns (the end of TForm::Release).
    void Free(TForm* form);
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until the application terminates.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles the messages waiting now, then returns.
    void ProcessMessages();
    // Handles one message as the loops do: shortcuts, the forms' own keys and dialog keys first.
    void Dispatch(MSG& msg);
    // Handles the messages that arrive, without shortcuts or dialog keys, until
    // `object` is signalled. A quit that arrives meanwhile is kept for the outer loop.
    void HandleMessagesUntil(HANDLE object);

    // The hourglass over every window of the program, or the windows' own pointers again.
    void SetWaitCursor(bool wait);
    bool WaitCursor() const { return waitCursor_; }

    // Runs `call`; an exception it raises is shown by HandleException. True when it ended normally.
    bool Guard(const std::function<void()>& call);
    // Inside a catch block: shows the exception's message in an error box
    // captioned with the title (a full stop added when it ends in a letter or digit).
    void HandleException();
    // A message box through the program's message-box seam, owned by the active window.
    int MessageBox(const std::string& text, const std::string& caption, UINT flags) const;
    // The window that boxes and choosers belong to: the active one, else the main form.
    HWND ActiveOwner() const;

    // Runs `call` on the interface thread: at once when called there, else
    // from the message loop (what another thread may not do to windows).
    void Queue(std::function<void()> call);
    // The calling thread is the one that runs the interface.
    bool OnInterfaceThread() const { return ::GetCurrentThreadId() == interfaceThread_; }

private:
    void Take(TForm* form, bool mayBeMain);
    static LRESULT CALLBACK HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_ = nullptr;
    HWND helper_ = nullptr;
    DWORD interfaceThread_ = 0;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
    bool terminated_ = false;
    bool waitCursor_ = false;
};

extern TApplication* Application;
