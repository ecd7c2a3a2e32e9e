// Stacked copies, letters laid over each other and hairlines. Each search
// meets only outlines that can match: copies through a grid of their boxes'
// corners, overlaps through a sweep over the letters' boxes, and all of it
// within one work budget, so a drawing of a hundred thousand outlines piled
// on one spot still ends in a moment (said as incomplete).

#include "geometry/LetterFindings.h"

#include "base/WorkBudget.h"
#include "geometry/HairlineLetters.h"
#include "geometry/LetterOverlaps.h"
#include "geometry/StackedCopies.h"

namespace kandilor {

namespace {

// Point comparisons, edge tests and crossings computed, over the whole search.
constexpr std::size_t kWorkBudget = 20'000'000;

} // namespace

TLetterFindings FindLetterFindings(const TDrawing& Drawing, TLedMode Mode, const TLedLayout& Layout,
                                   const std::vector<TLedLetter>& Letters) {
    TLetterFindings findings;
    TWorkBudget budget(kWorkBudget);
    FindStackedCopies(Drawing, Letters, Mode, budget, findings);
    if (Mode != lmPath) {
        if (!budget.Exhausted())
            FindLetterOverlaps(Drawing, Layout, Letters, budget, findings);
        FindHairlineLetters(Drawing, Letters, findings);
    }
    findings.Incomplete = findings.Incomplete || budget.Exhausted();
    return findings;
}

} // namespace kandilor
