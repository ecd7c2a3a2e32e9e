#include "standin/com/StandinBusyFilter.h"

namespace kandilor {

TStandinBusyFilter::TStandinBusyFilter(std::uint32_t BusyMs) noexcept
    : FBusyUntil(GetTickCount64() + BusyMs) {}

HRESULT STDMETHODCALLTYPE TStandinBusyFilter::QueryInterface(REFIID Iid, void** Object) {
    if (Object == nullptr)
        return E_POINTER;
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IMessageFilter)) {
        *Object = static_cast<IMessageFilter*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TStandinBusyFilter::AddRef() {
    return ++FReferences;
}

ULONG STDMETHODCALLTYPE TStandinBusyFilter::Release() {
    const ULONG left = --FReferences;
    if (left == 0)
        delete this;
    return left;
}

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
