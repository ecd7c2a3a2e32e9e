#pragma once
// Failed HRESULTs become automation errors here and nowhere else, with the
// text the peer or the system gives for them.

#include <windows.h>

#include <oaidl.h>

#include <string>

#include "win32/Win32Errors.h"

namespace kandilor {

// Raises EAutomationError(Code, OleErrorText(Code)).
[[noreturn]] void RaiseAutomationError(HRESULT Code);

// A call that failed with Code and may have filled Info, which the caller
// passed zeroed: the deferred fill-in runs first when the peer left one; the
// error then carries Info's scode when Code is DISP_E_EXCEPTION and the
// peer gave one (else Code), and Info's description, or OleErrorText of that
// code when the peer gave none. Info's strings are freed.
[[noreturn]] void RaiseAutomationError(HRESULT Code, EXCEPINFO& Info);

inline void CheckHResult(HRESULT Code) {
    if (FAILED(Code))
        RaiseAutomationError(Code);
}

} // namespace kandilor
