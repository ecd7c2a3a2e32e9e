#pragma once
// The memory of a movable global block (the clipboard's text, a printer's
// settings for the print dialog) is reached only while it is locked.

#include <windows.h>

#include "win32/UniqueHandle.h"
#include "win32/Win32Errors.h"

namespace kandilor {

// GlobalLock to GlobalUnlock: the block's memory, as T, for the owner's
// lifetime. A lock that fails raises EWin32Error and leaves nothing to
// unlock.
template <class T> class TGlobalLock {
public:
    explicit TGlobalLock(HGLOBAL Memory) : FData(static_cast<T*>(GlobalLock(Memory))) {
        if (FData == nullptr)
            RaiseLastWin32Error();
        FLocked.Reset(Memory);
    }
    TGlobalLock(const TGlobalLock&) = delete;
    TGlobalLock& operator=(const TGlobalLock&) = delete;

    T* Get() const noexcept { return FData; }

private:
    T* FData;
    TUniqueHandle<HGLOBAL, &GlobalUnlock> FLocked;
};

} // namespace kandilor
