#pragma once
// Runs the preview's drawing plan with GDI on one device context. Every pen,
// brush and font made for it is deselected and deleted before it returns,
// thrown errors included; the context is left as it was given.

#include <windows.h>

#include "ui/PreviewPlan.h"

namespace kandilor {

// Dpi sizes the text: a font of N points is N * Dpi / 72 pixels high. Every
// other length of the plan is already in the context's pixels.
void PaintPreviewPlan(HDC Canvas, const TPreviewPlan& Plan, int Dpi);

} // namespace kandilor
