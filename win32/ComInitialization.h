#pragma once
// The calling thread's place in a COM apartment. CoInitializeEx counts its
// calls: every success, S_FALSE (the thread was in an apartment of that
// kind already) included, takes one CoUninitialize; a failure takes none,
// and RPC_E_CHANGED_MODE (the thread is in the other kind of apartment)
// leaves the thread in the apartment it had. What a failure means is the
// caller's: a thread that talks to CorelDRAW needs its single-threaded
// apartment (TComApartment raises), WIC works in either (the PNG encoder
// goes on).

#include <windows.h>

#include <objbase.h>

#include "win32/UniqueHandle.h"

namespace kandilor {

class TComInitialization {
public:
    // CoInitializeEx(nullptr, Model); never raises, Status() says how it went.
    explicit TComInitialization(DWORD Model = COINIT_APARTMENTTHREADED) noexcept;
    TComInitialization(const TComInitialization&) = delete;
    TComInitialization& operator=(const TComInitialization&) = delete;

    // What CoInitializeEx returned.
    HRESULT Status() const noexcept { return FStatus; }

private:
    HRESULT FStatus;
    // CoUninitialize when the owner goes, if CoInitializeEx succeeded.
    TUniqueCall<&CoUninitialize> FUninitialize;
};

} // namespace kandilor
