#include "ScriptedUi.h"

#include <gtest/gtest.h>

namespace winui::test {

void PumpMessages(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - start < milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > limitMs) return false;
        PumpMessages(10);
    }
    return true;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    previous_ = SetMessageBoxHandler([this](const MessageBoxCall& call) { return OnBox(call); });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    SetMessageBoxHandler(std::move(previous_));
    std::lock_guard<std::mutex> guard(lock_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted message-box answer(s) never used";
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Answer(int button) { return AnswerAfter(button, nullptr); }

ScriptedMessageBoxes& ScriptedMessageBoxes::AnswerAfter(int button, std::function<void()> whileOpen) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(Scripted{button, std::move(whileOpen)});
    return *this;
}

int ScriptedMessageBoxes::OnBox(const MessageBoxCall& call) {
    Scripted answer;
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(call);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box \"" << call.caption << "\": \"" << call.text << "\"";
            return IDCANCEL;
        }
        answer = std::move(answers_.front());
        answers_.pop_front();
    }
    // Unlocked: more boxes may come while this one is "open".
    if (answer.whileOpen) answer.whileOpen();
    return answer.button;
}

std::vector<MessageBoxCall> ScriptedMessageBoxes::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

size_t ScriptedMessageBoxes::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_.size();
}

MessageBoxCall ScriptedMessageBoxes::Last() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_.empty() ? MessageBoxCall{} : calls_.back();
}

bool ScriptedMessageBoxes::WaitForCount(size_t count, DWORD timeoutMs) const {
    return PumpUntil([&] { return Count() >= count; }, timeoutMs);
}

ScriptedFileDialogs::ScriptedFileDialogs() {
    previous_ = SetFileDialogHandler([this](const FileDialogRequest& request) { return OnDialog(request); });
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    SetFileDialogHandler(std::move(previous_));
    std::lock_guard<std::mutex> guard(lock_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted file-chooser answer(s) never used";
}

ScriptedFileDialogs& ScriptedFileDialogs::Choose(const std::string& path, int filterIndex) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(FileDialogResult{true, path, filterIndex});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::Cancel() {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(FileDialogResult{});
    return *this;
}

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

FileDialogResult ScriptedFileDialogs::OnDialog(const FileDialogRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file chooser (initial name \"" << request.initialName << "\")";
        return FileDialogResult{};
    }
    FileDialogResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

ScriptedCommonDialogs::ScriptedCommonDialogs() {
    previous_ = SetCommonDialogHandler(
        [this](const CommonDialogRequest& request, const CommonDialogCallback& onAnswer) { OnDialog(request, onAnswer); });
}

ScriptedCommonDialogs::~ScriptedCommonDialogs() {
    SetCommonDialogHandler(std::move(previous_));
    std::lock_guard<std::mutex> guard(lock_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted common-dialog answer(s) never used";
}

ScriptedCommonDialogs& ScriptedCommonDialogs::Accept(const std::string& text, DWORD flags) {
    CommonDialogAnswer answer;
    answer.accepted = true;
    answer.text = text;
    answer.flags = flags;
    return Queue(std::move(answer));
}

ScriptedCommonDialogs& ScriptedCommonDialogs::AcceptPrinter(std::vector<BYTE> devNames, std::vector<BYTE> devMode) {
    CommonDialogAnswer answer;
    answer.accepted = true;
    answer.devNames = std::move(devNames);
    answer.devMode = std::move(devMode);
    return Queue(std::move(answer));
}

ScriptedCommonDialogs& ScriptedCommonDialogs::Cancel() { return Queue(CommonDialogAnswer()); }

ScriptedCommonDialogs& ScriptedCommonDialogs::Queue(CommonDialogAnswer answer) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(std::move(answer));
    return *this;
}

std::vector<CommonDialogRequest> ScriptedCommonDialogs::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void ScriptedCommonDialogs::OnDialog(const CommonDialogRequest& request, const CommonDialogCallback& onAnswer) {
    CommonDialogAnswer answer;
    {
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected common dialog (kind " << static_cast<int>(request.kind) << ")";
            return;
        }
        answer = answers_.front();
        answers_.pop_front();
    }
    // A cancelled find dialog never reports; the others always answer.
    if (answer.accepted || request.kind != CommonDialogKind::Find) onAnswer(answer);
}

ScriptedShellOpens::ScriptedShellOpens() {
    previous_ = SetShellOpenHandler([this](const ShellOpenCall& call) {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(call);
        return true;
    });
}

ScriptedShellOpens::~ScriptedShellOpens() { SetShellOpenHandler(std::move(previous_)); }

std::vector<ShellOpenCall> ScriptedShellOpens::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

}  // namespace winui::test
