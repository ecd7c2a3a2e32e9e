#pragma once
// A worker thread object in the manner of a classic TThread: created without
// starting, it runs Execute on its own thread and frees itself when it ends.
// When Execute has returned, the worker hands over to the main thread (it
// sends a message to a hidden window there and waits) and the termination
// handler runs on the main thread; the facility looks again, on the main
// thread, whether a handler is still attached right before calling it, so a
// window can detach itself at any time on the main thread. Only after the
// handler has returned does the object free itself.
//
// The main thread is the one that starts the first thread. If it leaves its
// message loop for good, a worker waiting to hand over waits until the
// process ends, which ExitProcess does without waiting for it.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace kandilor {

class TThread {
public:
    using TNotifyEvent = std::function<void(TThread& Sender)>;

    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    virtual ~TThread() = default;

    // Runs Thread's Execute on a new thread. From then on the object owns
    // itself and is freed on its own thread after the termination handler.
    // Raises EWin32Error, with Thread freed, when no thread can be started;
    // std::logic_error when called from another thread than the first one.
    static void Start(std::unique_ptr<TThread> Thread);

    // Main thread only. An empty handler detaches: the worker's end then
    // calls nothing.
    void SetOnTerminate(TNotifyEvent Handler) { FOnTerminate = std::move(Handler); }

    // The message of an error that escaped Execute, empty when none did.
    // Read it in the termination handler.
    const std::string& FatalErrorMessage() const noexcept { return FFatalErrorMessage; }

protected:
    TThread() = default;

    // Runs on the worker thread.
    virtual void Execute() = 0;

private:
    friend struct TThreadAccess;
    void Run() noexcept;
    void CallTerminateHandler() noexcept;

    TNotifyEvent FOnTerminate;
    std::string FFatalErrorMessage;
    // Where the worker hands over; set by Start on the main thread.
    HWND FSyncWindow = nullptr;
    UINT FSyncMessage = 0;
};

} // namespace kandilor
