#pragma once
// A thread's single-threaded COM apartment for as long as the owner lives.
// Every thread that talks to the peer enters one first; the selection
// reader's worker does so around each read:
//
//   TComApartment apartment; // raises EAutomationError when COM refuses
//   TCorelSelection selection = ReadCorelSelection(connector);

#include <windows.h>

#include "win32/ComInitialization.h"

namespace kandilor {

class TComApartment {
public:
    // CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED). Every success code
    // counts, S_FALSE (already initialised on this thread) included; a
    // failure (e.g. RPC_E_CHANGED_MODE on a thread in the multithreaded
    // apartment) raises EAutomationError with the system's text for it or
    // "OLE error XXXXXXXX", and leaves nothing to undo.
    TComApartment();
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

    // What CoInitializeEx returned: S_OK or another success code.
    HRESULT Status() const noexcept { return FInitialization.Status(); }

private:
    // CoUninitialize, once, when the owner goes: the constructor succeeded.
    TComInitialization FInitialization;
};

} // namespace kandilor
