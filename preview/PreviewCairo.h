#pragma once
// The preview plan drawn with cairo, for the estimate sheet (the Linux build,
// where cairo is at hand).

#include <cairo.h>

#include "preview/PreviewPlan.h"

namespace kandilor {

// Draws Plan in the plan's pixels on Cr, whose transformation places and
// scales the box; Cr's state is as it was afterwards. A font family that is
// not installed is drawn with fontconfig's match for it. Errors stay in
// Cr's status, as cairo keeps them.
void DrawPreviewPlanWithCairo(cairo_t* Cr, const TPreviewPlan& Plan);

} // namespace kandilor
