#pragma once
// Test answers for the message-box and file-chooser seams. While one of these
// objects lives, no real box or chooser appears: each call takes the next
// scripted answer and is recorded; a call with no answer left fails the test.
#include <winui/FileDialogSeam.h>
#include <winui/MessageBoxSeam.h>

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

    ScriptedFileDialogs& Choose(const std::string& path);
    ScriptedFileDialogs& Cancel();
    std::vector<FileDialogRequest> Requests() const;

private:
    FileDialogResult OnDialog(const FileDialogRequest& request);
    mutable std::mutex lock_;
    std::deque<FileDialogResult> answers_;
    std::vector<FileDialogRequest> requests_;
    FileDialogHandler previous_;
};

// Runs this thread's message queue for a while (timers, posted messages).
void PumpMessages(DWORD milliseconds);

}  // namespace winui::test
