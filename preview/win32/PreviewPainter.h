#pragma once
// Runs the preview's drawing plan with GDI on one device context. Every pen,
// brush and font made for it is deselected and deleted before it returns,
// thrown errors included; the context is left as it was given.

#include <windows.h>

#include "preview/PreviewPlan.h"

namespace kandilor {

// Dpi sizes the text: a font of N points is N * Dpi / 72 pixels high. Pen
// widths and the module dots are drawn for 96 DPI and grow by Dpi / 96
// around their place, as the window's controls do; every coordinate of the
// plan is already in the context's pixels.
void PaintPreviewPlan(HDC Canvas, const TPreviewPlan& Plan, int Dpi);

} // namespace kandilor
