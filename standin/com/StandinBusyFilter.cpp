#include "standin/com/StandinBusyFilter.h"

namespace kandilor {

TStandinBusyFilter::TStandinBusyFilter(std::uint32_t BusyMs) noexcept
    : FBusyUntil(GetTickCount64() + BusyMs) {}

DWORD STDMETHODCALLTYPE TStandinBusyFilter::HandleInComingCall(DWORD, HTASK, DWORD,
                                                               LPINTERFACEINFO) {
    if (GetTickCount64() < FBusyUntil) {
        ++FTurnedAway;
        return SERVERCALL_RETRYLATER;
    }
    return SERVERCALL_ISHANDLED;
}

// The server calls no one; nothing of its own is ever turned away.
DWORD STDMETHODCALLTYPE TStandinBusyFilter::RetryRejectedCall(HTASK, DWORD, DWORD) {
    return static_cast<DWORD>(-1);
}

DWORD STDMETHODCALLTYPE TStandinBusyFilter::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

} // namespace kandilor
