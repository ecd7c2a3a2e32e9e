/*
 * A scripted read runs on a worker thread while the test steers it from its own, and the two meet
 * in one shared state block. The function handed out captures that block by shared pointer, so a
 * worker can outlive the script object and still find its event, lock and counters. Each call
 * counts itself, records the thread's apartment and filter, plays the scripted report, waits for
 * the event, and then throws the error or copies the selection. The outcome is picked after the
 * wait, so a test can still change it while a read is held.
 */
#include "tests/windows/ui/ScriptedRead.h"

#include <objbase.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/native/support/ContourBuilders.h"

namespace kandilor::test {

namespace {

// A manual-reset event, closed with its owner.
class TEvent {
public:
    // Created signalled, so a script that never holds lets its reads straight through. Manual
    // reset means one Release frees every waiting read and later ones too, until the next Hold.
    TEvent() : FHandle(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
        if (FHandle == nullptr)
            throw std::runtime_error("CreateEventW failed");
    }
    ~TEvent() { CloseHandle(FHandle); }
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

bool InSingleThreadedApartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) &&
           (type == APTTYPE_STA || type == APTTYPE_MAINSTA);
}

// Whether the thread's apartment has a message filter now; the filter is
// put back as it was.
bool MessageFilterRegistered() {
    // COM reveals the current filter only by replacing it, so null is registered first and the old
    // filter put back. The pointer received carries its own reference, which is released at the
    // end.
    IMessageFilter* current = nullptr;
    if (FAILED(CoRegisterMessageFilter(nullptr, &current)))
        return false;
    IMessageFilter* none = nullptr;
    CoRegisterMessageFilter(current, &none);
    if (current == nullptr)
        return false;
    current->Release();
    return true;
}

// The count is cumulative and N is a minimum: waiting for 2 after one earlier read needs just one
// more.
bool WaitForCount(const std::atomic<int>& Count, int N, std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    while (Count.load() < N) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

struct TScriptedRead::TState {
    TEvent Released; // signalled: reads go through
    // Guards Selection, Error and Report; the counters and flags are atomic and do without it.
    std::mutex Lock;
    TCorelSelection Selection;
    std::string Error;
    std::atomic<int> Started{0};
    std::atomic<int> Finished{0};
    std::atomic<bool> AlwaysInApartment{true};
    std::atomic<bool> AlwaysWithFilter{true};
    std::function<void(TReadReports&)> Report;
};

TScriptedRead::TScriptedRead() : FState(std::make_shared<TState>()) {}

TSelectionReader::TReadFunction TScriptedRead::Function() const {
    std::shared_ptr<TState> state = FState;
    return [state](TReadReports& Reports) -> TCorelSelection {
        ++state->Started;
        // Counting in a destructor makes a read that throws count as finished too. The count rises
        // before the caller has the result, so a finished read is not yet one handed over.
        struct TCountFinished {
            TState& State;
            ~TCountFinished() { ++State.Finished; }
        } countFinished{*state};
        if (!InSingleThreadedApartment())
            state->AlwaysInApartment = false;
        if (!MessageFilterRegistered())
            state->AlwaysWithFilter = false;
        std::function<void(TReadReports&)> report;
        {
            // The report is copied out and called without the lock, so it may run long or call the
            // script's setters without blocking on it.
            const std::scoped_lock guard(state->Lock);
            report = state->Report;
        }
        if (report)
            report(Reports);
        if (WaitForSingleObject(state->Released.Get(), 60000) != WAIT_OBJECT_0)
            throw std::runtime_error("scripted read: never released");
        const std::scoped_lock guard(state->Lock);
        if (!state->Error.empty())
            throw ECorelSelectionError(state->Error);
        return state->Selection;
    };
}

void TScriptedRead::Hold() {
    ResetEvent(FState->Released.Get());
}
void TScriptedRead::Release() {
    SetEvent(FState->Released.Get());
}

void TScriptedRead::ReturnSelection(TCorelSelection Selection) {
    const std::scoped_lock guard(FState->Lock);
    FState->Selection = std::move(Selection);
    FState->Error.clear();
}

void TScriptedRead::FailWith(std::string Message) {
    const std::scoped_lock guard(FState->Lock);
    // A non-empty Error marks failure and wins over any stored selection, until ReturnSelection
    // clears it.
    FState->Error = std::move(Message);
}

int TScriptedRead::Started() const {
    return FState->Started.load();
}
int TScriptedRead::Finished() const {
    return FState->Finished.load();
}
bool TScriptedRead::AlwaysInApartment() const {
    return FState->AlwaysInApartment.load();
}
bool TScriptedRead::AlwaysWithBusyFilter() const {
    return FState->AlwaysWithFilter.load();
}
void TScriptedRead::ReportFirst(std::function<void(TReadReports&)> Report) {
    const std::scoped_lock guard(FState->Lock);
    FState->Report = std::move(Report);
}
long TScriptedRead::Holders() const {
    return FState.use_count();
}

bool TScriptedRead::WaitStarted(int N, std::chrono::milliseconds Timeout) const {
    return WaitForCount(FState->Started, N, Timeout);
}

bool TScriptedRead::WaitFinished(int N, std::chrono::milliseconds Timeout) const {
    return WaitForCount(FState->Finished, N, Timeout);
}

TCorelSelection SquareLetterSelection(const std::string& DocumentName, double Width,
                                      double Height) {
    TCorelSelection selection;
    selection.DocumentName = DocumentName;
    selection.Drawing.push_back({Square(0, 0, Width, Height)});
    return selection;
}

} // namespace kandilor::test
