/*
 * Creates fonts and device contexts and makes selections, returning each result in an owner that
 * gives it back. The creators raise on failure, while a failed selection yields an empty owner.
 */
#include "win32/GdiOwners.h"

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
    // A longer family name is cut to 31 characters plus the terminator.
    lstrcpynW(font.lfFaceName, Family, LF_FACESIZE);
    // Without this, a failure that sets no code would report a stale one.
    SetLastError(ERROR_SUCCESS);
    TFont result(CreateFontIndirectW(&font));
    if (!result)
        RaiseLastWin32Error();
    return result;
}

TSelectedObject SelectInto(HDC Dc, HGDIOBJ Object) noexcept {
    HGDIOBJ displaced = SelectObject(Dc, Object);
    // HGDI_ERROR is not null, so the owner would later select it into Dc.
    return TSelectedObject(Dc, displaced == HGDI_ERROR ? nullptr : displaced);
}

TMemoryDc CreateMemoryDc(HDC Compatible) {
    TMemoryDc dc(CreateCompatibleDC(Compatible));
    if (!dc)
        RaiseLastWin32Error();
    return dc;
}

TClientDc ClientDcOf(HWND Window) {
    TClientDc dc(Window, GetDC(Window));
    if (!dc)
        RaiseLastWin32Error();
    return dc;
}

} // namespace kandilor
