/*
 * Turns a colour into an owned solid pen or brush, clearing the last error first so a failure
 * can't report an older call's code.
 */
#include "preview/win32/GdiColors.h"

#include "win32/Win32Errors.h"

namespace kandilor {

TPen CreateSolidPen(TColor Color, int Width) {
    SetLastError(ERROR_SUCCESS);
    TPen result(CreatePen(PS_SOLID, Width, ToColorRef(Color)));
    if (!result)
        RaiseLastWin32Error();
    return result;
}

TBrush CreateSolidBrushOf(TColor Color) {
    SetLastError(ERROR_SUCCESS);
    TBrush result(CreateSolidBrush(ToColorRef(Color)));
    if (!result)
        RaiseLastWin32Error();
    return result;
}

} // namespace kandilor
