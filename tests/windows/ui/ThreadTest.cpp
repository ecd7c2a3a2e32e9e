// The thread facility: Execute on its own thread, the termination handler
// on the main thread while the worker waits, detaching, freeing itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/windows/ui/FormDriver.h"
#include "tests/windows/ui/MessageBoxWatcher.h"
#include "ui/win32/Thread.h"

namespace kandilor::test {
namespace {

// What a test can still look at once the thread object has freed itself. The flags are atomic
// because the worker and the main thread share them; Body is not, so it is set before Start.
struct TProbe {
    std::atomic<bool> Destroyed{false};
    std::atomic<DWORD> WorkerThread{0};
    std::function<void()> Body;
};

// Holds the probe by reference, so the probe must outlive the thread object; that is why the tests
// wait for Destroyed before they return.
class TProbeThread final : public TThread {
public:
    explicit TProbeThread(TProbe& Probe) : FProbe(Probe) {}
    ~TProbeThread() override { FProbe.Destroyed = true; }

protected:
    void Execute() override {
        FProbe.WorkerThread = GetCurrentThreadId();
        if (FProbe.Body)
            FProbe.Body();
    }

private:
    TProbe& FProbe;
};

bool WaitDestroyed(TProbe& Probe) {
    // Pumps messages while it waits, since the handler has to run on this very thread.
    return PumpUntil(nullptr, [&] { return Probe.Destroyed.load(); });
}

TEST(Thread, TheHandlerRunsOnTheMainThreadWhileTheWorkerWaitsThenTheObjectFreesItself) {
    TProbe probe;
    int calls = 0;
    DWORD handlerThread = 0;
    bool workerWaiting = false;
    bool objectAlive = false;
    auto thread = std::make_unique<TProbeThread>(probe);
    thread->SetOnTerminate([&](TThread&) {
        ++calls;
        handlerThread = GetCurrentThreadId();
        objectAlive = !probe.Destroyed;
        HANDLE worker = OpenThread(SYNCHRONIZE, FALSE, probe.WorkerThread);
        // A zero timeout only asks: WAIT_TIMEOUT means the worker has not ended while the handler
        // runs.
        workerWaiting = worker != nullptr && WaitForSingleObject(worker, 0) == WAIT_TIMEOUT;
        if (worker != nullptr)
            CloseHandle(worker);
    });
    const DWORD mainThread = GetCurrentThreadId();
    TThread::Start(std::move(thread));

    ASSERT_TRUE(WaitDestroyed(probe));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handlerThread, mainThread);
    EXPECT_NE(probe.WorkerThread.load(), mainThread);
    EXPECT_TRUE(objectAlive);
    EXPECT_TRUE(workerWaiting);
}

TEST(Thread, ADetachedHandlerIsNotCalledAndTheObjectStillFreesItself) {
    TProbe probe;
    // Manual-reset and unset at first, it holds the worker inside Execute until the handler has
    // been detached.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    probe.Body = [go] { WaitForSingleObject(go, 30000); };
    int calls = 0;
    auto thread = std::make_unique<TProbeThread>(probe);
    TThread* running = thread.get();
    thread->SetOnTerminate([&](TThread&) { ++calls; });
    TThread::Start(std::move(thread));

    // The raw pointer is still good here, because the object cannot free itself before Execute
    // returns, and that waits for the event set next.
    running->SetOnTerminate(nullptr);
    SetEvent(go);
    ASSERT_TRUE(WaitDestroyed(probe));
    EXPECT_EQ(calls, 0);
    // Closed only after the object is gone, when the worker no longer waits on it.
    CloseHandle(go);
}

TEST(Thread, AnErrorEscapingExecuteIsKeptForTheHandler) {
    TProbe probe;
    probe.Body = [] { throw std::runtime_error("okuma yarıda kaldı"); };
    std::string message;
    auto thread = std::make_unique<TProbeThread>(probe);
    // The text must be copied inside the handler; the object that keeps it is gone afterwards.
    thread->SetOnTerminate([&](TThread& Sender) { message = Sender.FatalErrorMessage(); });
    TThread::Start(std::move(thread));
    ASSERT_TRUE(WaitDestroyed(probe));
    EXPECT_EQ(message, "okuma yarıda kaldı");
}

TEST(Thread, AnErrorInTheHandlerIsShownTitledKandilorAndTheObjectStillFreesItself) {
    const TMessageBoxWatcher watcher;
    TProbe probe;
    auto thread = std::make_unique<TProbeThread>(probe);
    thread->SetOnTerminate([](TThread& Sender) {
        // Detaching itself while it runs must not pull the handler from under it.
        Sender.SetOnTerminate(nullptr);
        throw std::runtime_error("devir başarısız");
    });
    TThread::Start(std::move(thread));
    ASSERT_TRUE(WaitDestroyed(probe));
    // Exactly one box is expected, carrying the text thrown by the handler.
    EXPECT_THAT(watcher.Boxes(), ::testing::ElementsAre("devir başarısız"));
}

TEST(Thread, OnlyTheMainThreadStartsThreads) {
    TProbe first;
    TThread::Start(std::make_unique<TProbeThread>(first));
    ASSERT_TRUE(WaitDestroyed(first));

    // A plain bool is enough, as it is read only after join.
    bool refused = false;
    TProbe second;
    std::thread other([&] {
        try {
            TThread::Start(std::make_unique<TProbeThread>(second));
        } catch (const std::logic_error&) {
            // Caught inside the thread function, since an exception leaving a std::thread ends the
            // program.
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
    // Start took over the ownership, so the refused object must be destroyed although it never
    // ran.
    EXPECT_TRUE(second.Destroyed);
}

} // namespace
} // namespace kandilor::test
