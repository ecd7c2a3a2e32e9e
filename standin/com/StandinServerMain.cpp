// The out-of-process stand-in CorelDRAW: loads a drawing model file, puts
// its application object in the running object table, where clients find
// it as the running "CorelDRAW.Application", and serves until told to stop.
// Its control object ("Kandilor.StandinControl", standin/com/StandinControl.h)
// is in the table as well, for tests that watch the server from outside.
//
//   kandilor-standin-server MODEL [--ready-event NAME] [--stop-event NAME]
//                           [--stop-on-eof] [--hang-on MEMBER --hung-event NAME]
//                           [--busy SECONDS]
//
// Once serving it prints "ready" on a line of its own and sets the ready
// event. It stops when the stop event is set, when its standard input ends
// (--stop-on-eof), on Ctrl+C or when its console closes. --hang-on makes the
// Invoke of MEMBER set the hung event and never return, for tests that end
// the process in the middle of a read. --busy answers every incoming call
// "retry later" for SECONDS after it starts serving, as a CorelDRAW showing
// a dialog does, and says at the end how many calls it turned away. Exit
// status 0 after a clean stop, 1 when it could not serve, 2 for a wrong
// command line.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "automation/AutomationErrors.h"
#include "automation/com/ComApartment.h"
#include "automation/com/ComErrors.h"
#include "base/ProgramMessage.h"
#include "drawing/DrawingModelFile.h"
#include "standin/com/StandinBusyFilter.h"
#include "standin/com/StandinComIds.h"
#include "standin/com/StandinComServer.h"
#include "standin/com/StandinControl.h"
#include "standin/com/StandinRegistry.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

DWORD GMainThread = 0;

class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TOptions {
    std::wstring Model;
    std::wstring ReadyEvent;
    std::wstring StopEvent;
    std::wstring HangMember;
    std::wstring HungEvent;
    bool StopOnEof = false;
    std::uint32_t BusyMs = 0;
};

TOptions ParseOptions(int Count, wchar_t** Values) {
    TOptions options;
    for (int i = 1; i < Count; ++i) {
        const std::wstring option = Values[i];
        auto value = [&]() -> std::wstring {
            if (i + 1 >= Count)
                throw EUsage(Utf16ToUtf8(option) + " needs a value");
            return Values[++i];
        };
        if (option == L"--ready-event")
            options.ReadyEvent = value();
        else if (option == L"--stop-event")
            options.StopEvent = value();
        else if (option == L"--hang-on")
            options.HangMember = value();
        else if (option == L"--hung-event")
            options.HungEvent = value();
        else if (option == L"--stop-on-eof")
            options.StopOnEof = true;
        else if (option == L"--busy") {
            const std::wstring seconds = value();
            wchar_t* end = nullptr;
            const unsigned long parsed = std::wcstoul(seconds.c_str(), &end, 10);
            if (seconds.empty() || end == nullptr || *end != L'\0' || parsed > 3600)
                throw EUsage("--busy takes whole seconds from 0 to 3600");
            options.BusyMs = static_cast<std::uint32_t>(parsed * 1000);
        } else if (option.starts_with(L"--") || !options.Model.empty())
            throw EUsage("unexpected argument " + Utf16ToUtf8(option));
        else
            options.Model = option;
    }
    if (options.Model.empty())
        throw EUsage("no model file given");
    if (options.HangMember.empty() != options.HungEvent.empty())
        throw EUsage("--hang-on and --hung-event go together");
    return options;
}

void PrintLine(FILE* Stream, const std::string& Text) {
    const std::string line = Text + "\n";
    std::fwrite(line.data(), 1, line.size(), Stream);
    std::fflush(Stream);
}

// Every line the server writes on standard error, under its name, which no
// line types itself.
void PrintError(const std::string& Message) {
    WriteProgramLine(std::cerr, "kandilor-standin-server", Message);
}

// An event another process created and named; null when no name is given.
struct TEvent {
    HANDLE Handle = nullptr;
    explicit TEvent(const std::wstring& Name) {
        if (Name.empty())
            return;
        Handle = OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, Name.c_str());
        if (Handle == nullptr)
            RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    }
    ~TEvent() {
        if (Handle != nullptr)
            CloseHandle(Handle);
    }
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;
};

BOOL WINAPI ConsoleSignal(DWORD) {
    PostThreadMessageW(GMainThread, WM_QUIT, 0, 0);
    return TRUE;
}

// Reads standard input to its end, then asks the main thread to stop.
void WatchInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    PostThreadMessageW(GMainThread, WM_QUIT, 0, 0);
}

// The control object steers the drawing the program was started with; a new
// drawing means a new program.
TStandinControlHooks ControlOf(std::shared_ptr<TStandinComServer> Server) {
    return {[Server] { return Server; },
            [](std::shared_ptr<TStandinComServer>) {
                throw std::runtime_error(
                    "the server program serves the drawing it was started with");
            }};
}

// Serves incoming calls until Stop is set or WM_QUIT arrives.
void Serve(HANDLE Stop) {
    while (true) {
        const DWORD count = Stop ? 1 : 0;
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, &Stop, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count == 1 && woken == WAIT_OBJECT_0)
            return;
        if (woken == WAIT_FAILED)
            RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int Run(const TOptions& Options) {
    GMainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue WM_QUIT is posted to

    TComApartment apartment;
    auto server = std::make_shared<TStandinComServer>(
        LoadDrawingModelFile(std::filesystem::path(Options.Model)));
    CheckHResult(RegisterStandinProgId());

    TEvent ready(Options.ReadyEvent);
    TEvent stop(Options.StopEvent);
    auto hung = std::make_shared<TEvent>(Options.HungEvent);
    if (!Options.HangMember.empty())
        server->HangOn(Utf16ToUtf8(Options.HangMember), [hung] {
            SetEvent(hung->Handle);
            Sleep(INFINITE);
        });

    ComPtr<IUnknown> application;
    CheckHResult(server->CreateApplication(IID_PPV_ARGS(&application)));
    DWORD registration = 0;
    CheckHResult(RegisterActiveObject(application.Get(), kStandinApplicationClsid,
                                      ACTIVEOBJECT_STRONG, &registration));
    // The control object goes into the table too, so that a test in another
    // process can see what this one holds (its live objects, its records).
    ComPtr<IDispatch> control = MakeStandinControl(ControlOf(server));
    DWORD controlRegistration = 0;
    CheckHResult(RegisterActiveObject(control.Get(), kStandinControlClsid, ACTIVEOBJECT_STRONG,
                                      &controlRegistration));

    SetConsoleCtrlHandler(ConsoleSignal, TRUE);
    if (Options.StopOnEof)
        std::thread(WatchInput).detach();
    // Busy from the moment it serves: the filter stays registered, and
    // answers normally once the time is over, until the apartment ends.
    ComPtr<TStandinBusyFilter> busy;
    if (Options.BusyMs > 0) {
        busy.Attach(new TStandinBusyFilter(Options.BusyMs));
        ComPtr<IMessageFilter> previous;
        CheckHResult(CoRegisterMessageFilter(busy.Get(), &previous));
    }
    if (ready.Handle != nullptr)
        SetEvent(ready.Handle);
    PrintLine(stdout, "ready");

    Serve(stop.Handle);

    if (busy) {
        PrintError("busy: " + std::to_string(busy->TurnedAway()) +
                   " calls answered \"retry later\"");
        ComPtr<IMessageFilter> ours;
        CoRegisterMessageFilter(nullptr, &ours);
    }

    // Out of the table first, so no new client finds it; then every client
    // still holding a proxy is cut off before the object goes.
    RevokeActiveObject(registration, nullptr);
    RevokeActiveObject(controlRegistration, nullptr);
    CoDisconnectObject(application.Get(), 0);
    CoDisconnectObject(control.Get(), 0);
    application.Reset();
    control.Reset();
    return 0;
}

} // namespace

} // namespace kandilor

int wmain(int Count, wchar_t** Values) {
    using namespace kandilor;
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        return Run(ParseOptions(Count, Values));
    } catch (const EUsage& error) {
        PrintError(error.what());
        PrintLine(stderr,
                  "usage: kandilor-standin-server MODEL [--ready-event NAME] "
                  "[--stop-event NAME] [--stop-on-eof] [--hang-on MEMBER --hung-event NAME] "
                  "[--busy SECONDS]");
        return 2;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return 1;
    }
}
