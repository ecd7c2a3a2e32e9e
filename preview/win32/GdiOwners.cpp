/*
 * Wraps new fonts, pens and brushes in owners and acquires device contexts, turning a null handle
 * into an exception so construction never yields an empty one.
 */
#include "preview/win32/GdiOwners.h"

#include "win32/Win32Errors.h"

namespace kandilor {

TFont CreateFontPixels(const wchar_t* Family, int PixelHeight, int Weight) {
    LOGFONTW font{};
    // A negative height asks for the character height, not the cell height.
    font.lfHeight = -PixelHeight;
    font.lfWeight = Weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = CLEARTYPE_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // Copies at most 31 characters plus the terminator, so a longer family name is cut.
    lstrcpynW(font.lfFaceName, Family, LF_FACESIZE);
    // GDI can fail without setting an error, so an earlier call's code must not linger.
    SetLastError(ERROR_SUCCESS);
    TFont result(CreateFontIndirectW(&font));
    if (!result)
        RaiseLastWin32Error();
    return result;
}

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

TMemoryDc::TMemoryDc(HDC Compatible) : FDc(CreateCompatibleDC(Compatible)) {
    // A throw here skips the destructor, so DeleteDC never gets the null handle.
    if (FDc == nullptr)
        RaiseLastWin32Error();
}

TClientDc::TClientDc(HWND Window) : FWindow(Window), FDc(GetDC(Window)) {
    if (FDc == nullptr)
        RaiseLastWin32Error();
}

} // namespace kandilor
