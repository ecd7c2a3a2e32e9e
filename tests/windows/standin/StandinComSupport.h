#pragma once
// What the Windows suites need to talk to the stand-in CorelDRAW through
// real COM: registering the in-process server, its control object, model
// files, the out-of-process server as a child process, and comparing read
// results bit for bit.

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/com/ComApartment.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingModel.h"

namespace kandilor::test {

// Writes the in-process server's classes into the registry (idempotent),
// or removes them.
void RegisterInProcessStandin();
void UnregisterInProcessStandin();

// A fresh, empty folder of this process's own for files a test writes.
std::filesystem::path TestFolder();
// Writes Model as a model file in TestFolder and returns its path.
std::filesystem::path WriteModelFile(const TDrawingModel& Model, const std::string& Name);

// The in-process server's control object ("Kandilor.StandinControl").
class TStandinControl {
public:
    // The in-process server's control object.
    TStandinControl();
    // The control object of the server program now in the running object
    // table: its counts are that process's.
    static TStandinControl OfServerProgram();

    void Load(const std::filesystem::path& ModelFile);
    void FailCall(std::size_t Ordinal, const std::string& Message, HRESULT Code = E_FAIL);
    void AnswerText(const std::string& Member, const std::string& Text);
    void SetCurveInfoForm(std::int32_t Form);
    void ClearRecords();

    std::vector<std::string> CallLog();
    std::vector<std::string> InvokeLog();
    std::vector<std::string> TemporaryDocuments();
    std::vector<std::string> RefusedWrites();
    std::int64_t LiveReferences();
    std::int64_t LiveObjects();
    std::int64_t LiveRecordInfos();

private:
    VARIANT Invoke(const wchar_t* Member, WORD Flags, std::vector<VARIANT> Args);
    std::vector<std::string> Lines(const wchar_t* Member);
    std::int64_t Number(const wchar_t* Member);

    explicit TStandinControl(Microsoft::WRL::ComPtr<IDispatch> Control);

    Microsoft::WRL::ComPtr<IDispatch> FControl;
};

// The server program serving one model file; stopped (or, failing that,
// ended) when the object goes.
class TStandinServerProcess {
public:
    struct TOptions {
        std::string HangOn; // member whose call never returns
    };
    explicit TStandinServerProcess(const std::filesystem::path& ModelFile, TOptions Options = {});
    ~TStandinServerProcess();
    TStandinServerProcess(const TStandinServerProcess&) = delete;
    TStandinServerProcess& operator=(const TStandinServerProcess&) = delete;

    // Sets the stop event and returns the exit code.
    DWORD Stop();
    // Waits until the server has received the HangOn member's call.
    void WaitUntilHung();
    // Ends the process at once (TerminateProcess) and waits for it to go.
    void Kill();
    // The server's process, while it runs.
    HANDLE Process() const { return FProcess; }

private:
    HANDLE FProcess = nullptr;
    HANDLE FReady = nullptr;
    HANDLE FStop = nullptr;
    HANDLE FHung = nullptr;
};

// What a process holds: its kernel handles, its threads and its memory.
struct TProcessFigures {
    DWORD Handles = 0;
    DWORD Threads = 0;
    std::size_t PrivateBytes = 0; // committed memory of its own
    std::size_t WorkingSet = 0;
};
TProcessFigures ProcessFigures(HANDLE Process = GetCurrentProcess());

// The blocks in use on every heap of this process: a leak of even a few
// bytes a read shows as one more block a read, where the committed memory
// moves only page by page.
struct THeapFigures {
    std::size_t Blocks = 0;
    std::size_t Bytes = 0;
};
THeapFigures OwnHeapFigures();

// Empty when equal bit for bit; else where they first differ.
std::string SelectionDifference(const TCorelSelection& A, const TCorelSelection& B);

// Splits text at "\n"; empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& Text);

} // namespace kandilor::test
