#pragma once
// The message filter of a thread that reads a CorelDRAW which may be busy.
// COM consults the filter of the calling apartment when the peer turns a
// call away; this one waits out a "retry later" within the bound of
// BusyRetryPause and cancels an outright rejection, so that only a peer
// that stays busy, or refuses, ends the read with the system's message.
//
//   TBusyPeerFilterScope filter(&Observer); // on an STA thread, before the calls
//   ... calls ...
//   // the previous filter is back when the scope ends, on every path

#include <windows.h>

#include <objidl.h>

#include <cstdint>

#include "automation/com/MessageFilterObject.h"

namespace kandilor {

// Told, on the waiting thread, each time a rejected call is about to be
// tried again, with the time it has waited so far. It must not raise: it
// runs inside COM.
class IBusyPeerObserver {
public:
    virtual void PeerBusy(std::uint32_t WaitedMs) noexcept = 0;

protected:
    ~IBusyPeerObserver() = default;
};

class TBusyPeerFilter final : public TMessageFilterObject {
public:
    // Observer may be null; it must outlive every call made while the
    // filter is registered.
    explicit TBusyPeerFilter(IBusyPeerObserver* Observer) noexcept : FObserver(Observer) {}

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD CallType, HTASK Caller, DWORD TickCount,
                                               LPINTERFACEINFO Info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK Callee, DWORD TickCount,
                                              DWORD RejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK Callee, DWORD TickCount,
                                           DWORD PendingType) override;

private:
    ~TBusyPeerFilter() override = default;

    IBusyPeerObserver* FObserver;
};

// Registers a TBusyPeerFilter on the calling thread's apartment and puts the
// previous filter back when it goes. Raises EAutomationError when COM
// refuses (a thread outside a single-threaded apartment).
class TBusyPeerFilterScope {
public:
    explicit TBusyPeerFilterScope(IBusyPeerObserver* Observer);
    ~TBusyPeerFilterScope();
    TBusyPeerFilterScope(const TBusyPeerFilterScope&) = delete;
    TBusyPeerFilterScope& operator=(const TBusyPeerFilterScope&) = delete;

private:
    IMessageFilter* FPrevious = nullptr;
};

} // namespace kandilor
