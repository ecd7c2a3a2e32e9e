#pragma once
// Outlines drawn twice on top of each other: a shape pasted in place twice
// (Ctrl+D left where it was), or the same line drawn again with other
// nodes. Each outline meets only the outlines met before it whose boxes'
// lower-left corners lie in its cell of a grid or a neighbouring one.

#include <vector>

#include "base/WorkBudget.h"
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "geometry/LetterFindings.h"

namespace kandilor {

// Adds the stacked copies among the items of Letters (letters, or paths in
// path mode) to Findings.Copies, by Copy, then Original; marks Findings
// incomplete where a pile of outlines is too high to compare. Stops where
// it is when Budget runs out.
void FindStackedCopies(const TDrawing& Drawing, const std::vector<TLedLetter>& Letters,
                       TLedMode Mode, TWorkBudget& Budget, TLetterFindings& Findings);

} // namespace kandilor
