#include "StandinComSupport.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <bit>
#include <stdexcept>
#include <utility>

#include "automation/com/ComErrors.h"
#include "automation/com/ComOwners.h"
#include "drawing/DrawingModelFile.h"
#include "standin/com/StandinComIds.h"
#include "win32/Utf16.h"

namespace kandilor::test {

namespace {

using Microsoft::WRL::ComPtr;

// Build paths arrive with forward slashes; Windows wants its own.
std::wstring WindowsPath(const char* Path) {
    std::wstring path = Utf8ToUtf16(Path);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::wstring UniqueName(const wchar_t* What) {
    static int counter = 0;
    return std::wstring(L"Local\\KandilorStandin") + What + L"-" +
           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

HANDLE MakeEvent(const std::wstring& Name) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, Name.c_str());
    if (event == nullptr)
        RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    return event;
}

void Close(HANDLE& Handle) {
    if (Handle != nullptr)
        CloseHandle(Handle);
    Handle = nullptr;
}

bool SameBits(double A, double B) {
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

} // namespace

namespace {

// Calls one of the DLL's registration entry points, as regsvr32 would.
void CallRegistration(const char* Entry) {
    const std::wstring path = WindowsPath(KANDILOR_STANDIN_DLL);
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr)
        RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    using TEntry = HRESULT(STDAPICALLTYPE*)();
    auto entry = reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(module, Entry)));
    const HRESULT status = entry ? entry() : HRESULT_FROM_WIN32(GetLastError());
    FreeLibrary(module);
    CheckHResult(status);
}

} // namespace

void RegisterInProcessStandin() {
    CallRegistration("DllRegisterServer");
}

void UnregisterInProcessStandin() {
    CallRegistration("DllUnregisterServer");
}

namespace {

// The folder goes with the process; what cannot be removed then stays.
struct TTestFolder {
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("kandilor-com-" + std::to_string(GetCurrentProcessId()));
    TTestFolder() {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;
};

} // namespace

std::filesystem::path TestFolder() {
    static const TTestFolder folder;
    return folder.Path;
}

std::filesystem::path WriteModelFile(const TDrawingModel& Model, const std::string& Name) {
    const std::filesystem::path file = TestFolder() / (Name + ".model");
    SaveDrawingModelFile(file, Model);
    return file;
}

TStandinControl::TStandinControl() {
    CheckHResult(CoCreateInstance(kStandinControlClsid, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&FControl)));
}

TStandinControl::TStandinControl(ComPtr<IDispatch> Control) : FControl(std::move(Control)) {}

TStandinControl TStandinControl::OfServerProgram() {
    ComPtr<IUnknown> running;
    CheckHResult(GetActiveObject(kStandinControlClsid, nullptr, &running));
    ComPtr<IDispatch> control;
    CheckHResult(running.As(&control));
    return TStandinControl(std::move(control));
}

VARIANT TStandinControl::Invoke(const wchar_t* Member, WORD Flags, std::vector<VARIANT> Args) {
    TVariantArray arguments(Args.size());
    for (std::size_t i = 0; i < Args.size(); ++i)
        arguments[Args.size() - 1 - i] = Args[i]; // the array now owns them
    LPOLESTR names[] = {const_cast<LPOLESTR>(Member)};
    DISPID id = DISPID_UNKNOWN;
    CheckHResult(FControl->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    DISPPARAMS parameters{arguments.Data(), nullptr, static_cast<UINT>(Args.size()), 0};
    TVariant result;
    EXCEPINFO exception{};
    const HRESULT status = FControl->Invoke(id, IID_NULL, 0, Flags, &parameters, result.Receive(),
                                            &exception, nullptr);
    if (status == DISP_E_EXCEPTION)
        RaiseAutomationError(status, exception);
    CheckHResult(status);
    return result.Release();
}

namespace {

VARIANT Text(const std::wstring& Value) {
    VARIANT value;
    VariantInit(&value);
    V_BSTR(&value) = TBstr::FromUtf16(Value).Release();
    V_VT(&value) = VT_BSTR;
    return value;
}

VARIANT Integer(LONG Value) {
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_I4;
    V_I4(&value) = Value;
    return value;
}

} // namespace

void TStandinControl::Load(const std::filesystem::path& ModelFile) {
    TVariant done(Invoke(L"Load", DISPATCH_METHOD, {Text(ModelFile.wstring())}));
}

void TStandinControl::FailCall(std::size_t Ordinal, const std::string& Message, HRESULT Code) {
    TVariant done(
        Invoke(L"FailCall", DISPATCH_METHOD,
               {Integer(static_cast<LONG>(Ordinal)), Text(Utf8ToUtf16(Message)), Integer(Code)}));
}

void TStandinControl::AnswerText(const std::string& Member, const std::string& Value) {
    TVariant done(Invoke(L"AnswerText", DISPATCH_METHOD,
                         {Text(Utf8ToUtf16(Member)), Text(Utf8ToUtf16(Value))}));
}

void TStandinControl::SetCurveInfoForm(std::int32_t Form) {
    TVariant done(Invoke(L"SetCurveInfoForm", DISPATCH_METHOD, {Integer(Form)}));
}

void TStandinControl::ClearRecords() {
    TVariant done(Invoke(L"ClearRecords", DISPATCH_METHOD, {}));
}

std::vector<std::string> TStandinControl::Lines(const wchar_t* Member) {
    TVariant text(Invoke(Member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}));
    if (V_VT(&text.Get()) != VT_BSTR)
        throw std::runtime_error("control answered no text");
    const BSTR value = V_BSTR(&text.Get());
    return SplitLines(
        Utf16ToUtf8(value ? std::wstring_view(value, SysStringLen(value)) : std::wstring_view()));
}

std::int64_t TStandinControl::Number(const wchar_t* Member) {
    TVariant number(Invoke(Member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}));
    if (V_VT(&number.Get()) != VT_I8)
        throw std::runtime_error("control answered no number");
    return V_I8(&number.Get());
}

std::vector<std::string> TStandinControl::CallLog() {
    return Lines(L"CallLog");
}
std::vector<std::string> TStandinControl::InvokeLog() {
    return Lines(L"InvokeLog");
}
std::vector<std::string> TStandinControl::TemporaryDocuments() {
    return Lines(L"TemporaryDocuments");
}
std::vector<std::string> TStandinControl::RefusedWrites() {
    return Lines(L"RefusedWrites");
}
std::int64_t TStandinControl::LiveReferences() {
    return Number(L"LiveReferences");
}
std::int64_t TStandinControl::LiveObjects() {
    return Number(L"LiveObjects");
}
std::int64_t TStandinControl::LiveRecordInfos() {
    return Number(L"LiveRecordInfos");
}

TStandinServerProcess::TStandinServerProcess(const std::filesystem::path& ModelFile,
                                             TOptions Options) {
    const std::wstring ready = UniqueName(L"Ready");
    const std::wstring stop = UniqueName(L"Stop");
    FReady = MakeEvent(ready);
    FStop = MakeEvent(stop);
    std::wstring command = L"\"" + WindowsPath(KANDILOR_STANDIN_SERVER) + L"\" \"" +
                           ModelFile.wstring() + L"\" --ready-event " + ready + L" --stop-event " +
                           stop;
    if (!Options.HangOn.empty()) {
        const std::wstring hung = UniqueName(L"Hung");
        FHung = MakeEvent(hung);
        command += L" --hang-on " + Utf8ToUtf16(Options.HangOn) + L" --hung-event " + hung;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        const DWORD error = GetLastError();
        Close(FReady);
        Close(FStop);
        Close(FHung);
        RaiseAutomationError(HRESULT_FROM_WIN32(error));
    }
    CloseHandle(process.hThread);
    FProcess = process.hProcess;

    HANDLE waitFor[] = {FReady, FProcess};
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, 60000);
    if (woken != WAIT_OBJECT_0) {
        Kill();
        Close(FReady);
        Close(FStop);
        Close(FHung);
        throw std::runtime_error(woken == WAIT_OBJECT_0 + 1
                                     ? "the stand-in server ended before serving"
                                     : "the stand-in server did not get ready");
    }
}

TStandinServerProcess::~TStandinServerProcess() {
    if (FProcess != nullptr)
        Stop();
    Close(FReady);
    Close(FStop);
    Close(FHung);
}

DWORD TStandinServerProcess::Stop() {
    if (FProcess == nullptr)
        return 0;
    SetEvent(FStop);
    if (WaitForSingleObject(FProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(FProcess, 99);
    WaitForSingleObject(FProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(FProcess, &code);
    Close(FProcess);
    return code;
}

void TStandinServerProcess::WaitUntilHung() {
    HANDLE waitFor[] = {FHung, FProcess};
    if (FHung == nullptr || WaitForMultipleObjects(2, waitFor, FALSE, 60000) != WAIT_OBJECT_0)
        throw std::runtime_error("the stand-in server never reached the member to hang on");
}

void TStandinServerProcess::Kill() {
    if (FProcess == nullptr)
        return;
    TerminateProcess(FProcess, 98);
    WaitForSingleObject(FProcess, 30000);
    Close(FProcess);
}

namespace {

// Wine answers GetProcessHandleCount with 0. The handles are then counted by
// duplicating every value a handle of the process could have: only an open
// handle duplicates (or refuses with something other than "invalid").
DWORD CountHandlesByProbing(HANDLE Process) {
    constexpr ULONG_PTR kLastProbed = 0x40000; // 64k handles
    DWORD count = 0;
    for (ULONG_PTR value = 4; value <= kLastProbed; value += 4) {
        HANDLE copy = nullptr;
        if (DuplicateHandle(Process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0,
                            FALSE, DUPLICATE_SAME_ACCESS)) {
            CloseHandle(copy);
            ++count;
        } else if (GetLastError() != ERROR_INVALID_HANDLE) {
            ++count;
        }
    }
    return count;
}

// Wine leaves PrivateUsage at 0. Private bytes are, by definition, the
// committed memory of the process's own, which its address space tells.
std::size_t CommittedPrivateMemory(HANDLE Process) {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* address = static_cast<std::uint8_t*>(nullptr);
         VirtualQueryEx(Process, address, &region, sizeof region) == sizeof region;
         address = static_cast<std::uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        if (region.RegionSize == 0)
            break;
    }
    return total;
}

DWORD CountThreads(HANDLE Process) {
    const DWORD id = GetProcessId(Process);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    DWORD count = 0;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        if (thread.th32OwnerProcessID == id)
            ++count;
    CloseHandle(snapshot);
    return count;
}

} // namespace

TProcessFigures ProcessFigures(HANDLE Process) {
    TProcessFigures figures;
    if (!GetProcessHandleCount(Process, &figures.Handles))
        RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    if (figures.Handles == 0)
        figures.Handles = CountHandlesByProbing(Process);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(Process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof memory))
        RaiseAutomationError(HRESULT_FROM_WIN32(GetLastError()));
    figures.PrivateBytes =
        memory.PrivateUsage != 0 ? memory.PrivateUsage : CommittedPrivateMemory(Process);
    figures.WorkingSet = memory.WorkingSetSize;
    figures.Threads = CountThreads(Process);
    return figures;
}

THeapFigures OwnHeapFigures() {
    // Counting allocates nothing, so the count does not see itself.
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    if (count == 0 || count > 256)
        throw std::runtime_error("cannot list the process's heaps");
    THeapFigures figures;
    for (DWORD h = 0; h < count; ++h) {
        if (!HeapLock(heaps[h]))
            throw std::runtime_error("cannot lock a heap of the process to walk it");
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[h], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                ++figures.Blocks;
                figures.Bytes += entry.cbData;
            }
        HeapUnlock(heaps[h]);
    }
    return figures;
}

std::string SelectionDifference(const TCorelSelection& A, const TCorelSelection& B) {
    if (A.DocumentName != B.DocumentName)
        return "DocumentName \"" + A.DocumentName + "\" vs \"" + B.DocumentName + "\"";
    if (A.SkippedShapes != B.SkippedShapes)
        return "SkippedShapes " + std::to_string(A.SkippedShapes) + " vs " +
               std::to_string(B.SkippedShapes);
    if (A.Drawing.size() != B.Drawing.size())
        return "shapes " + std::to_string(A.Drawing.size()) + " vs " +
               std::to_string(B.Drawing.size());
    for (std::size_t s = 0; s < A.Drawing.size(); ++s) {
        const std::string shape = "shape " + std::to_string(s);
        if (A.Drawing[s].size() != B.Drawing[s].size())
            return shape + " contour count";
        for (std::size_t c = 0; c < A.Drawing[s].size(); ++c) {
            const TContour& a = A.Drawing[s][c];
            const TContour& b = B.Drawing[s][c];
            const std::string contour = shape + " contour " + std::to_string(c);
            if (a.Closed != b.Closed || !SameBits(a.LengthMm, b.LengthMm))
                return contour + " Closed or LengthMm";
            if (!SameBits(a.Bounds.Left, b.Bounds.Left) ||
                !SameBits(a.Bounds.Bottom, b.Bounds.Bottom) ||
                !SameBits(a.Bounds.Right, b.Bounds.Right) || !SameBits(a.Bounds.Top, b.Bounds.Top))
                return contour + " Bounds";
            if (a.Points.size() != b.Points.size())
                return contour + " point count " + std::to_string(a.Points.size()) + " vs " +
                       std::to_string(b.Points.size());
            for (std::size_t p = 0; p < a.Points.size(); ++p)
                if (!SameBits(a.Points[p].X, b.Points[p].X) ||
                    !SameBits(a.Points[p].Y, b.Points[p].Y))
                    return contour + " point " + std::to_string(p);
        }
    }
    return {};
}

std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < Text.size()) {
        const std::size_t end = Text.find('\n', at);
        lines.push_back(Text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? Text.size() : end + 1;
    }
    return lines;
}

} // namespace kandilor::test
