#pragma once
// The preview's colours as GDI's: a COLORREF, and the pens and brushes of a
// colour, owned as win32/GdiOwners.h owns every GDI object.

#include <windows.h>

#include "preview/PreviewPlan.h"
#include "win32/GdiOwners.h"

namespace kandilor {

// Creation that fails only when GDI has run out of room; each raises
// EWin32Error with the system's text then.
TPen CreateSolidPen(TColor Color, int Width);
TBrush CreateSolidBrushOf(TColor Color);

constexpr COLORREF ToColorRef(TColor Color) noexcept {
    return RGB(Color.R, Color.G, Color.B);
}

} // namespace kandilor
