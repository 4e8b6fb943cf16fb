#pragma once
// The progress poller of the wait box: a thread that reads the first line of
// the progress file the printer DLL writes and has the box's label show it.
#include <windows.h>

#include <forms/Forms.h>

#include <memory>
#include <string>

class TThreadLeStatus {
public:
    // How often the file is read.
    static constexpr DWORD kIntervaloMs = 600;

    // A poller for the label and the file, created suspended with a priority
    // one step above normal; nothing runs before Start. Raises Exception when
    // the thread cannot be made.
    TThreadLeStatus(const TLabel& label, const std::string& arquivo);
    // Stops it (Para).
    ~TThreadLeStatus();
    TThreadLeStatus(const TThreadLeStatus&) = delete;
    TThreadLeStatus& operator=(const TThreadLeStatus&) = delete;

    void Start();
    // Sets the stop event and waits for the thread to end; from then on
    // nothing more reaches the label. Interface thread only.
    void Para();

private:
    struct TEstado;
    static DWORD WINAPI Execute(void* parametro);

    std::shared_ptr<TEstado> estado_;
    HANDLE thread_ = nullptr;
};
