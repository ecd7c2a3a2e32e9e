#pragma once
// Checks on where the window's controls stand and how their texts fit, shared
// by the layout suites at the test prefix's resolution and at the others.

#include <windows.h>

#include <string>

#include "preview/PreviewPlan.h"
#include "tests/windows/ui/PreviewCapture.h"
#include "ui/win32/CalculatorForm.h"

namespace kandilor::test {

TScreenRect ToScreenRect(const RECT& Rect);

// Every control stands where the layout function puts it for the window's
// client area, and that is the table's rectangle at Dpi: exactly for the
// controls placed by their own rectangle; a docked panel takes what its
// parent leaves, each edge rounded on its own, so within a pixel. A
// self-sizing label stands at its table place and holds its whole text.
void ExpectTableAt(const TCalculatorForm& Form, int Dpi);

// Text drawn with DrawTextW (Flags, DT_CALCRECT left out) in Font and
// TextColor on Background, into a box Width pixels wide and as high as it
// needs, nothing clipped: what a control would show with room to spare.
TCapture RenderText(const std::wstring& Text, HFONT Font, TColor TextColor, TColor Background,
                    UINT Flags, int Width);

} // namespace kandilor::test
