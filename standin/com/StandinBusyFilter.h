#pragma once
// A stand-in CorelDRAW that is busy for a while, as one showing a modal
// dialog is: its apartment's message filter answers every incoming call
// "retry later" until the given time has passed since it was registered,
// then takes calls as they come. It counts what it turned away, so a test
// can tell that the busy time was met at all.

#include <windows.h>

#include <objidl.h>

#include <atomic>
#include <cstdint>

namespace kandilor {

class TStandinBusyFilter final : public IMessageFilter {
public:
    explicit TStandinBusyFilter(std::uint32_t BusyMs) noexcept;
    TStandinBusyFilter(const TStandinBusyFilter&) = delete;
    TStandinBusyFilter& operator=(const TStandinBusyFilter&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD CallType, HTASK Caller, DWORD TickCount,
                                               LPINTERFACEINFO Info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK Callee, DWORD TickCount,
                                              DWORD RejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK Callee, DWORD TickCount,
                                           DWORD PendingType) override;

    // Calls answered "retry later" so far.
    std::uint64_t TurnedAway() const noexcept { return FTurnedAway.load(); }

private:
    ~TStandinBusyFilter() = default;

    std::atomic<ULONG> FReferences{1};
    ULONGLONG FBusyUntil;
    std::atomic<std::uint64_t> FTurnedAway{0};
};

} // namespace kandilor
