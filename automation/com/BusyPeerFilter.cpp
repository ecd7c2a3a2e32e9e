#include "automation/com/BusyPeerFilter.h"

#include <optional>

#include "automation/BusyCallRetry.h"
#include "automation/com/ComErrors.h"

namespace kandilor {

// The reader's apartment serves no objects of its own; whatever reaches it
// is taken as it comes.
DWORD STDMETHODCALLTYPE TBusyPeerFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) {
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE TBusyPeerFilter::RetryRejectedCall(HTASK, DWORD TickCount,
                                                           DWORD RejectType) {
    const TCallRejection rejection =
        RejectType == SERVERCALL_RETRYLATER ? TCallRejection::RetryLater : TCallRejection::Rejected;
    const std::optional<std::uint32_t> pause = BusyRetryPause(rejection, TickCount);
    if (!pause)
        return static_cast<DWORD>(-1); // cancel: the call fails with RPC_E_CALL_REJECTED
    if (FObserver != nullptr)
        FObserver->PeerBusy(TickCount);
    return *pause;
}

// Messages for the thread (a paint, a posted progress note) go on being
// dispatched while a call waits, so the wait never freezes what the thread
// owns.
DWORD STDMETHODCALLTYPE TBusyPeerFilter::MessagePending(HTASK, DWORD, DWORD) {
    return PENDINGMSG_WAITDEFPROCESS;
}

TBusyPeerFilterScope::TBusyPeerFilterScope(IBusyPeerObserver* Observer) {
    auto* filter = new TBusyPeerFilter(Observer);
    const HRESULT status = CoRegisterMessageFilter(filter, &FPrevious);
    // COM holds its own reference when the registration took.
    filter->Release();
    CheckHResult(status);
}

TBusyPeerFilterScope::~TBusyPeerFilterScope() {
    // Putting the previous filter (usually none) back releases ours.
    IMessageFilter* ours = nullptr;
    if (SUCCEEDED(CoRegisterMessageFilter(FPrevious, &ours)) && ours != nullptr)
        ours->Release();
    if (FPrevious != nullptr)
        FPrevious->Release();
}

} // namespace kandilor
