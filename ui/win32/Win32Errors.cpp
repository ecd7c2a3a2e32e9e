/*
 * Throws Win32 failures as EWin32Error, which keeps the raw code while its text is looked up by
 * HRESULT.
 */
#include "ui/win32/Win32Errors.h"

#include "automation/com/ComErrors.h"

namespace kandilor {

void RaiseWin32Error(DWORD Code) {
    throw EWin32Error(Code, OleErrorText(HRESULT_FROM_WIN32(Code)));
}

void RaiseLastWin32Error() {
    const DWORD code = GetLastError();
    RaiseWin32Error(code != ERROR_SUCCESS ? code : ERROR_NOT_ENOUGH_MEMORY);
}

} // namespace kandilor
