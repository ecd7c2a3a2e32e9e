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

#include "automation/com/MessageFilterObject.h"

namespace kandilor {

class TStandinBusyFilter final : public TMessageFilterObject {
public:
    explicit TStandinBusyFilter(std::uint32_t BusyMs) noexcept;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD CallType, HTASK Caller, DWORD TickCount,
                                               LPINTERFACEINFO Info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK Callee, DWORD TickCount,
                                              DWORD RejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK Callee, DWORD TickCount,
                                           DWORD PendingType) override;

    // Calls answered "retry later" so far.
    std::uint64_t TurnedAway() const noexcept { return FTurnedAway.load(); }

private:
    ~TStandinBusyFilter() override = default;

    ULONGLONG FBusyUntil;
    std::atomic<std::uint64_t> FTurnedAway{0};
};

} // namespace kandilor
