#pragma once
// Letters laid over each other: script lettering never welded, a letter
// drawn on top of another, a counter drawn as a shape of its own. Every pair
// of letters whose boxes share an area is found by a sweep from left to
// right over the boxes; only those pairs are looked at closer.

#include <vector>

#include "base/WorkBudget.h"
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "geometry/LetterFindings.h"

namespace kandilor {

// The pairs of letters where the LEDs of one lie in the other's area:
// nested (Findings.Nested) when one letter lies whole on the other's fill,
// else an overlap (Findings.Overlaps), each list sorted. A stacked copy
// already in Findings.Copies is named as a copy, not once more here. Stops
// where it is when Budget runs out.
void FindLetterOverlaps(const TDrawing& Drawing, const TLedLayout& Layout,
                        const std::vector<TLedLetter>& Letters, TWorkBudget& Budget,
                        TLetterFindings& Findings);

} // namespace kandilor
