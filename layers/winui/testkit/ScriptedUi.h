#pragma once
// Test answers for the message-box and file-chooser seams. While one of these
// objects lives, no real box or chooser appears: each call takes the next
// scripted answer and is recorded; a call with no answer left fails the test.
#include <winui/CommonDialogSeam.h>
#include <winui/FileDialogSeam.h>
#include <winui/MessageBoxSeam.h>
#include <winui/ShellSeam.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace winui::test {

class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues the button the next box is answered with.
    ScriptedMessageBoxes& Answer(int button);
    // The same, answered only once `whileOpen` has run, as if the user took
    // that long: what it does (pumping messages, say) happens while the box is up.
    ScriptedMessageBoxes& AnswerAfter(int button, std::function<void()> whileOpen);
    std::vector<MessageBoxCall> Calls() const;
    size_t Count() const;
    MessageBoxCall Last() const;
    // Waits (pumping this thread's messages) until `count` boxes were shown.
    bool WaitForCount(size_t count, DWORD timeoutMs) const;

private:
    int OnBox(const MessageBoxCall& call);
    struct Scripted {
        int button;
        std::function<void()> whileOpen;
    };
    mutable std::mutex lock_;
    std::deque<Scripted> answers_;
    std::vector<MessageBoxCall> calls_;
    MessageBoxHandler previous_;
};

class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The user picks `path`, with the filter `filterIndex` (from 1) in use.
    ScriptedFileDialogs& Choose(const std::string& path, int filterIndex = 1);
    ScriptedFileDialogs& Cancel();
    std::vector<FileDialogRequest> Requests() const;

private:
    FileDialogResult OnDialog(const FileDialogRequest& request);
    mutable std::mutex lock_;
    std::deque<FileDialogResult> answers_;
    std::vector<FileDialogRequest> requests_;
    FileDialogHandler previous_;
};

// Answers for the folder chooser, the printer set-up and the find dialog. A
// find request takes one answer: the user asks to find once, then closes it.
class ScriptedCommonDialogs {
public:
    ScriptedCommonDialogs();
    ~ScriptedCommonDialogs();
    ScriptedCommonDialogs(const ScriptedCommonDialogs&) = delete;
    ScriptedCommonDialogs& operator=(const ScriptedCommonDialogs&) = delete;

    // The user accepts with this text (folder, or text to find) and these FR_* options.
    ScriptedCommonDialogs& Accept(const std::string& text = std::string(), DWORD flags = 0);
    // The user picks a printer and its settings (DEVNAMES, DEVMODE) in the printer set-up.
    ScriptedCommonDialogs& AcceptPrinter(std::vector<BYTE> devNames, std::vector<BYTE> devMode);
    ScriptedCommonDialogs& Cancel();
    std::vector<CommonDialogRequest> Requests() const;

private:
    ScriptedCommonDialogs& Queue(CommonDialogAnswer answer);
    void OnDialog(const CommonDialogRequest& request, const CommonDialogCallback& onAnswer);
    mutable std::mutex lock_;
    std::deque<CommonDialogAnswer> answers_;
    std::vector<CommonDialogRequest> requests_;
    CommonDialogHandler previous_;
};

// Records what the program asks the shell to open; nothing is started. Each
// open is answered as started.
class ScriptedShellOpens {
public:
    ScriptedShellOpens();
    ~ScriptedShellOpens();
    ScriptedShellOpens(const ScriptedShellOpens&) = delete;
    ScriptedShellOpens& operator=(const ScriptedShellOpens&) = delete;

    std::vector<ShellOpenCall> Calls() const;

private:
    mutable std::mutex lock_;
    std::vector<ShellOpenCall> calls_;
    ShellOpenHandler previous_;
};

// Runs this thread's message queue for a while (timers, posted messages).
void PumpMessages(DWORD milliseconds);
// Runs it until `done` holds; false when a generous limit passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 20000);

}  // namespace winui::test
