#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "DialogDriver.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"
#include "ScriptedUi.h"
#include "WorkerDone.h"

using winui::test::DialogHandle;
using winui::test::PumpMessages;
using winui::test::PumpUntil;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The wait box has no caption text.
const char kBox[] = "";

struct Job {
    int nResult = 1;  // preset failure
    DWORD threadId = 0;
};

// A worker held at a gate until the test opens it. Shared with the worker,
// so a worker the test leaves behind never touches a finished test's frame.
struct Gate {
    HANDLE open = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> passed{false};
    ~Gate() { ::CloseHandle(open); }
    void Open() { ::SetEvent(open); }
    void Pass() {
        ::WaitForSingleObject(open, INFINITE);
        passed = true;
    }
};

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

bool WaitFor(const std::atomic<bool>& flag, DWORD timeoutMs) {
    for (DWORD waited = 0; !flag && waited < timeoutMs; waited += 10) PumpMessages(10);
    return flag;
}

}  // namespace

TEST(WaitBox, InstantWorkerClosesOnTheFirstTickAndTheNextBarGoesOn) {
    ScriptedMessageBoxes boxes;  // none may appear
    g_nProgressTick = 95;
    for (const int expectedTick : {100, 0, 5}) {
        const auto start = std::chrono::steady_clock::now();
        const Job job = RunJobInWaitBox(Job{}, [](Job& j) {
            j.threadId = ::GetCurrentThreadId();
            j.nResult = 0;
        });
        const long long elapsed = MillisecondsSince(start);
        EXPECT_EQ(job.nResult, 0);
        EXPECT_NE(job.threadId, ::GetCurrentThreadId());
        EXPECT_EQ(g_nProgressTick, expectedTick) << "one tick per box, from where the last box stopped";
        EXPECT_GE(elapsed, 90);
        EXPECT_LT(elapsed, 1000);
    }
}

TEST(WaitBox, BarCyclesWhileASlowWorkerRunsThenTheBoxClosesItself) {
    g_nProgressTick = 0;
    std::vector<int> positions;
    auto gate = std::make_shared<Gate>();
    UiScript script;
    script.OnWindow(kBox, [&](DialogHandle& d) {
        // Watch the bar until the box closes; the worker ends once the bar has
        // gone round more than once, however slowly the machine ticks.
        while (::IsWindowVisible(d.Hwnd())) {
            const int position = static_cast<int>(::SendMessageA(d.Item(IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0));
            if (positions.empty() || positions.back() != position) positions.push_back(position);
            if (positions.size() >= 25) gate->Open();
            PumpMessages(10);
        }
    });
    const Job job = RunJobInWaitBox(Job{}, [gate](Job& j) {
        gate->Pass();
        j.nResult = 0;
    });
    EXPECT_TRUE(gate->passed) << "the box closed before its worker ended";
    EXPECT_EQ(job.nResult, 0);
    ASSERT_GE(positions.size(), 20u);
    int wraps = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        if (positions[i - 1] == 100 && positions[i] == 0)
            ++wraps;
        else
            EXPECT_EQ(positions[i], positions[i - 1] + 5) << "step " << i;
    }
    EXPECT_GE(wraps, 1);
}

TEST(WaitBox, CancelThenNoKeepsWaitingForTheWorker) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    auto gate = std::make_shared<Gate>();
    HWND box = nullptr;
    UiScript script;
    script.OnWindow(kBox, [&](DialogHandle& d) {
        box = d.Hwnd();
        d.Click(IDC_PROGRESS_CANCEL);
        PumpMessages(250);
        EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
        gate->Open();
    });
    const Job job = RunJobInWaitBox(Job{}, [gate](Job& j) {
        gate->Pass();
        j.nResult = 0;
    });
    EXPECT_EQ(job.nResult, 0) << "the box went on waiting and closed when the worker finished";
    ASSERT_EQ(boxes.Count(), 1u);
    const winui::MessageBoxCall question = boxes.Last();
    EXPECT_EQ(question.text, "Cancelar a Leitura?");
    EXPECT_EQ(question.caption, "Orvix");
    EXPECT_EQ(question.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(question.owner, box);
}

TEST(WaitBox, CancelThenYesGivesThePresetFailureAndTheLateWorkerLeavesTheNextBoxOpen) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    UiScript script;
    script.OnWindow(kBox, [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    script.OnWindow(kBox, [&](DialogHandle& d) {
        // The first worker ends now, while the second box waits.
        first->Open();
        EXPECT_TRUE(WaitFor(first->passed, 2000));
        PumpMessages(400);
        EXPECT_TRUE(::IsWindowVisible(d.Hwnd())) << "a worker of an earlier box closed this one";
        second->Open();
    });

    const Job abandoned = RunJobInWaitBox(Job{}, [first](Job& j) {
        first->Pass();
        j.nResult = 0;
    });
    EXPECT_EQ(abandoned.nResult, 1);
    EXPECT_FALSE(first->passed) << "the caller went on while the worker was still working";

    const Job next = RunJobInWaitBox(Job{}, [second](Job& j) {
        second->Pass();
        j.nResult = 7;
    });
    EXPECT_EQ(next.nResult, 7);
    EXPECT_TRUE(first->passed);
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST(WaitBox, EscClosesTheBoxAtOnceAndEnterPressesCancelar) {
    struct Case {
        const char* name;
        WPARAM key;
        std::vector<int> answers;
    };
    const Case cases[] = {
        {"Esc, no question", VK_ESCAPE, {}},
        {"Enter, then Yes", VK_RETURN, {IDYES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        for (int answer : c.answers) boxes.Answer(answer);
        auto gate = std::make_shared<Gate>();
        UiScript script;
        script.OnWindow(kBox, [&](DialogHandle& d) {
            // "Cancelar" holds the focus; the key goes where a user's would.
            d.Activate();
            EXPECT_EQ(::GetFocus(), d.Item(IDC_PROGRESS_CANCEL));
            ::PostMessageA(::GetFocus(), WM_KEYDOWN, c.key, 0);
        });
        const auto start = std::chrono::steady_clock::now();
        const Job job = RunJobInWaitBox(Job{}, [gate](Job& j) {
            gate->Pass();
            j.nResult = 0;
        });
        EXPECT_LT(MillisecondsSince(start), 1000);
        EXPECT_EQ(job.nResult, 1);
        EXPECT_EQ(boxes.Count(), c.answers.size());
        gate->Open();
        EXPECT_TRUE(WaitFor(gate->passed, 2000));
    }
}

TEST(WaitBox, WorkerDoneFlagIsSetOnlyByTheCurrentRun) {
    const unsigned stale = BeginWorkerRun();
    const unsigned current = BeginWorkerRun();
    EXPECT_FALSE(IsWorkerDone());
    EndWorkerRun(stale);
    EXPECT_FALSE(IsWorkerDone());
    EndWorkerRun(current);
    EXPECT_TRUE(IsWorkerDone());
    EXPECT_EQ(g_bWorkerDone.load(), 1);
}

namespace {

// Leaves a worker behind that holds the printer DLL until its gate opens: its box is closed with Esc.
void LeaveWorkerAtGate(const std::shared_ptr<Gate>& gate) {
    UiScript script;
    script.OnWindow(kBox, [](DialogHandle& d) { d.Close(); });
    RunJobInWaitBox(Job{}, [gate](Job& j) {
        gate->Pass();
        j.nResult = 0;
    });
}

}  // namespace

TEST(WaitBox, WorkerHoldsThePrinterDllUntilItHasEnded) {
    std::atomic<int> holdsInside{-1};
    const Job job = RunJobInWaitBox(Job{}, [&holdsInside](Job& j) {
        holdsInside = PrinterDllUse::ActiveCount();
        j.nResult = 0;
    });
    EXPECT_EQ(job.nResult, 0);
    EXPECT_EQ(holdsInside, 1);
    EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
    EXPECT_EQ(PrinterDllUse::ActiveCount(), 0);
}

TEST(WaitBox, NewWorkWaitsShownForAnEarlierWorkerStillInsideTheDll) {
    auto earlier = std::make_shared<Gate>();
    LeaveWorkerAtGate(earlier);
    ASSERT_TRUE(IsPrinterDllInUse());

    auto started = std::make_shared<std::atomic<bool>>(false);
    bool waitedFirst = false, sameBoxGoesOn = false;
    UiScript script;
    script.OnWindow(kBox, [&](DialogHandle& d) {
        waitedFirst = !*started;
        earlier->Open();
        sameBoxGoesOn = PumpUntil([&] { return started->load(); }) && ::IsWindowVisible(d.Hwnd());
    });
    const Job job = RunJobInWaitBox(Job{}, [started](Job& j) {
        *started = true;
        j.nResult = 4;
    });
    EXPECT_TRUE(waitedFirst) << "the new work started while the earlier worker was inside the DLL";
    EXPECT_TRUE(sameBoxGoesOn);
    EXPECT_EQ(job.nResult, 4);
    EXPECT_TRUE(earlier->passed);
    EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
}

TEST(WaitBox, GivingUpTheWaitForTheDllSaysWhyNothingStarts) {
    auto earlier = std::make_shared<Gate>();
    LeaveWorkerAtGate(earlier);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES).Answer(IDOK);
    UiScript script;
    script.OnWindow(kBox, [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    EXPECT_FALSE(PrinterDllReadyForNewWork(nullptr));
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Cancelar a Leitura?");
    EXPECT_EQ(calls[1].text, "A impressora ainda está atendendo uma operação anterior.\nAguarde o término dela e tente novamente.");
    EXPECT_EQ(calls[1].caption, "Orvix");
    EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_TRUE(IsPrinterDllInUse());

    earlier->Open();
    EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
    // Nothing inside: no box, no question.
    EXPECT_TRUE(PrinterDllReadyForNewWork(nullptr));
    EXPECT_EQ(boxes.Count(), 2u);
}
