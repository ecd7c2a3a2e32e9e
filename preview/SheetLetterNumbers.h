#pragma once
// The letters' numbers on the estimate sheet's preview: each number on its
// own letter where it fits without covering another, else in a row or two
// under the preview with a leader line to a point of its letter; past what
// those rows hold (a sign of hundreds of small letters), every number set
// small on its letter.

#include <vector>

#include "preview/SheetContent.h"
#include "preview/SheetPageWriter.h"

namespace kandilor::sheet {

// Labels numbered on the preview drawn across the content width from Top,
// Height points high, their places in its pixels scaled by Scale. The
// writer's line is at the preview's foot, and moves under the rows of
// numbers set there.
void SetLetterNumbers(TPageWriter& W, const std::vector<TSheetLabel>& Labels, double Top,
                      double Height, double Scale);

} // namespace kandilor::sheet
