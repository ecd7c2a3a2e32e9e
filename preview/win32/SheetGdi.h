#pragma once
// The estimate sheet drawn with GDI: on a printer's page, or on a memory
// bitmap for a PNG. Text is set in the sheet's Windows font (Segoe UI, or
// the nearest installed fallback) and measured on the same device context
// it is drawn on, so the layout fits the font the page is printed in.

#include <windows.h>

#include <cstddef>
#include <string>

#include "preview/SheetDocument.h"

namespace kandilor {

// Widths of the sheet's text as GDI sets it on Dc, where a point is
// PixelsPerPoint device pixels.
class TGdiSheetMeasure final : public ISheetTextMeasure {
public:
    TGdiSheetMeasure(HDC Dc, double PixelsPerPoint);
    double TextWidth(std::string_view Text, const TSheetFont& Font) override;

private:
    HDC Dc_;
    double PixelsPerPoint_;
};

// Draws page Page of Document on Dc: a point is PixelsPerPoint device
// pixels and the page's top-left corner lands on (OriginX, OriginY) device
// pixels. Dc's state (objects selected, modes) is as it was afterwards.
// Raises EWin32Error (win32/Win32Errors.h) when GDI fails.
void DrawSheetPageWithGdi(HDC Dc, const TSheetDocument& Document, std::size_t Page,
                          double PixelsPerPoint, int OriginX, int OriginY);

} // namespace kandilor
