#pragma once
// The estimate sheet drawn with GDI: on a printer's page, or on a memory
// bitmap for a PNG. Text is set in the sheet's Windows font (Segoe UI, or
// the nearest installed fallback) and measured on the same device context
// it is drawn on, so the layout fits the font the page is printed in.
//
// Both work in device pixels: the context is in its plain mapping (MM_TEXT,
// no world transformation), as a printer's or a memory bitmap's context
// comes.

#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "preview/SheetLayout.h"
#include "win32/GdiOwners.h"

namespace kandilor {

// The family the sheet is set in on this machine: Segoe UI where it is
// installed, else Tahoma (Wine's), else Arial, each only with Turkish
// letters; where none is, the sans-serif family with Turkish letters that
// the font mapper picks. Asked of the system once; raises EWin32Error when
// GDI cannot make a font at all.
const std::wstring& SheetGdiFontFamily();

// The sheet's fonts at one scale, each made once and kept until the owner
// goes; never selected into a context by the owner itself.
class TSheetGdiFonts {
public:
    explicit TSheetGdiFonts(double PixelsPerPoint);

    // A font of Font.Size points, its height -round(Size * PixelsPerPoint)
    // pixels. Raises EWin32Error when GDI has no room for it.
    HFONT FontFor(const TSheetFont& Font);

private:
    double FPixelsPerPoint;
    std::vector<std::pair<TSheetFont, TFont>> FFonts;
};

// Widths of the sheet's text as GDI sets it on Dc, where a point is
// PixelsPerPoint device pixels. Dc is handed back as it came after every
// measure.
class TGdiSheetMeasure final : public ISheetTextMeasure {
public:
    // Raises std::invalid_argument when PixelsPerPoint is not a positive
    // number.
    TGdiSheetMeasure(HDC Dc, double PixelsPerPoint);
    double TextWidth(std::string_view Text, const TSheetFont& Font) override;

private:
    HDC FDc;
    double FPixelsPerPoint;
    TSheetGdiFonts FFonts;
};

// Draws page Page of Document on Dc: a point is PixelsPerPoint device
// pixels and the page's top-left corner lands on (OriginX, OriginY) device
// pixels. Dc's state (objects selected, modes, clipping) is as it was
// afterwards. Raises EWin32Error (win32/Win32Errors.h) when GDI fails,
// std::out_of_range when the document has no such page and
// std::invalid_argument when PixelsPerPoint is not a positive number.
void DrawSheetPageWithGdi(HDC Dc, const TSheetDocument& Document, std::size_t Page,
                          double PixelsPerPoint, int OriginX, int OriginY);

} // namespace kandilor
