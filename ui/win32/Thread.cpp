#include "ui/win32/Thread.h"

#include <process.h>

#include <set>
#include <stdexcept>

#include "ui/win32/ExceptionBarrier.h"
#include "win32/UniqueHandle.h"
#include "win32/Win32Errors.h"

namespace kandilor {

struct TThreadAccess {
    static void Run(TThread& Thread) noexcept { Thread.Run(); }
    static void CallTerminateHandler(TThread& Thread) noexcept { Thread.CallTerminateHandler(); }
};

namespace {

constexpr const wchar_t* kSyncClass = L"KandilorThreadSync";

UINT TerminatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kandilor.ThreadTerminated");
    return message;
}

// The hidden message-only window of the main thread that the workers hand
// over to, and the threads started and not yet handed over. Both are used
// on the main thread only.
class TMainThreadSync {
public:
    static TMainThreadSync& Instance() {
        static TMainThreadSync sync;
        if (GetCurrentThreadId() != sync.FThreadId)
            throw std::logic_error("TThread::Start is called on the main thread only");
        return sync;
    }

    HWND Window() const noexcept { return FWindow.Get(); }
    std::set<TThread*>& Running() noexcept { return FRunning; }

    TMainThreadSync(const TMainThreadSync&) = delete;
    TMainThreadSync& operator=(const TMainThreadSync&) = delete;

private:
    TMainThreadSync() : FThreadId(GetCurrentThreadId()) {
        if (TerminatedMessage() == 0)
            RaiseLastWin32Error();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kSyncClass;
        if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            RaiseLastWin32Error();
        FWindow.Reset(CreateWindowExW(0, kSyncClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        if (!FWindow)
            RaiseLastWin32Error();
        SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                       LPARAM LParam) noexcept {
        if (Message != TerminatedMessage() || Message == 0)
            return DefWindowProcW(Window, Message, WParam, LParam);
        // Only a thread this process started and has not yet heard from is
        // taken at its word; anything else sending the message is ignored.
        auto* thread = reinterpret_cast<TThread*>(LParam);
        auto* sync = reinterpret_cast<TMainThreadSync*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
        if (sync == nullptr || sync->FRunning.erase(thread) == 0)
            return 0;
        TThreadAccess::CallTerminateHandler(*thread);
        return 0;
    }

    DWORD FThreadId;
    std::set<TThread*> FRunning;
    // Destroyed at exit on the main thread, first of the members. A worker
    // still waiting to hand over then waits until ExitProcess ends it.
    TWindowHandle FWindow;
};

unsigned __stdcall ThreadEntry(void* Parameter) {
    TThreadAccess::Run(*static_cast<TThread*>(Parameter));
    return 0;
}

} // namespace

void TThread::Start(std::unique_ptr<TThread> Thread) {
    TMainThreadSync& sync = TMainThreadSync::Instance();
    Thread->FSyncWindow = sync.Window();
    Thread->FSyncMessage = TerminatedMessage();

    // Registered first, and created suspended, so that the object is known
    // to the main thread, and owned by itself, before its thread can end.
    sync.Running().insert(Thread.get());
    unsigned id = 0;
    SetLastError(ERROR_SUCCESS);
    const TKernelHandle handle(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &ThreadEntry, Thread.get(), CREATE_SUSPENDED, &id)));
    if (!handle) {
        const DWORD error = GetLastError();
        sync.Running().erase(Thread.get());
        RaiseWin32Error(error != ERROR_SUCCESS ? error : ERROR_NOT_ENOUGH_MEMORY);
    }
    if (ResumeThread(handle.Get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        // It never ran a line, so ending it here leaves nothing behind.
        TerminateThread(handle.Get(), 1);
        sync.Running().erase(Thread.get());
        RaiseWin32Error(error);
    }
    Thread.release();
}

// The worker thread's whole life: Execute, the hand-over, the end.
void TThread::Run() noexcept {
    try {
        Execute();
    } catch (...) {
        FFatalErrorMessage = CurrentExceptionMessage();
    }
    // Returns once the main thread has run the handler, or at once when the
    // hidden window is already gone at exit.
    SendMessageW(FSyncWindow, FSyncMessage, 0, reinterpret_cast<LPARAM>(this));
    delete this;
}

void TThread::CallTerminateHandler() noexcept {
    if (!FOnTerminate)
        return;
    RunGuarded(GetActiveWindow(), [this] {
        // A copy: the handler may detach itself while it runs.
        const TNotifyEvent handler = FOnTerminate;
        handler(*this);
    });
}

} // namespace kandilor
