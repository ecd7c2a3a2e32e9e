// The parent search without trying every pair. Candidates are visited in
// (area, index) order, so the first one that contains a contour is its
// parent. For shapes with many sub-paths (a paragraph converted to curves)
// the candidates are also filed in a grid of several cell sizes, each box in
// the cells of the size that fits it, so that a contour only meets the
// candidates whose boxes can hold its lower-left corner.

#include "geometry/ParentSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/LetterFill.h"

namespace kandilor {

namespace {

// Up to this many closed contours every pair is simply tried.
constexpr std::size_t kDirectSearchLimit = 8;
// The finest cell is the drawing's extent / 2^kFinestShift; a box of extent
// e is filed in the cells at least 2e wide, so at most kLevels sizes exist.
constexpr int kFinestShift = 24;
constexpr int kLevels = kFinestShift + 2;
constexpr int kCellBits = 29;
// Beyond this the cell arithmetic could overflow; such drawings are searched
// without the grid.
constexpr double kLargestGridExtent = 1e300;

double Area(const TContour& Contour) {
    return Contour.Bounds.Width() * Contour.Bounds.Height();
}

struct TCandidate {
    double Area;
    std::int32_t Index;
};

// The order of the straightforward search: smaller area first, then lower
// index. Areas are never NaN here; -0 and +0 count as equal, as there.
bool Before(const TCandidate& A, const TCandidate& B) {
    if (A.Area < B.Area)
        return true;
    if (B.Area < A.Area)
        return false;
    return A.Index < B.Index;
}

struct TCellEntry {
    std::uint64_t Key;
    TCandidate Candidate;
};

// The two box tests that ContainsContour starts with: a candidate failing
// them cannot contain the contour and is passed over without the call. The
// second matters for copies of one sub-path, which would otherwise each take
// a step of the merge.
bool BoxHolds(const TBoundsMm& O, const TBoundsMm& I) {
    return O.Left <= I.Left && I.Right <= O.Right && O.Bottom <= I.Bottom && I.Top <= O.Top &&
           !(O.Width() == I.Width() && O.Height() == I.Height());
}

bool IsGridBox(const TBoundsMm& Box) {
    return std::isfinite(Box.Left) && std::isfinite(Box.Right) && std::isfinite(Box.Bottom) &&
           std::isfinite(Box.Top) && Box.Left <= Box.Right && Box.Bottom <= Box.Top;
}

// The search over one shape's closed contours.
class TParentFinder {
public:
    TParentFinder(const TShape& Shape, std::vector<double>& Crossings)
        : FShape(Shape), FCrossings(Crossings) {}

    void Build(const std::vector<std::int32_t>& Closed);
    std::int32_t ParentOf(std::int32_t I);

private:
    struct TCursor {
        const TCandidate* Next;
        const TCandidate* End;
    };

    // Moves the cursor to its first candidate that passes BoxHolds for
    // `box`; false when none is left.
    bool Settle(TCursor& Cursor, const TBoundsMm& Box) const {
        while (Cursor.Next != Cursor.End &&
               !BoxHolds(FShape[static_cast<std::size_t>(Cursor.Next->Index)].Bounds, Box))
            ++Cursor.Next;
        return Cursor.Next != Cursor.End;
    }
    int LevelFor(double Extent) const;
    std::uint64_t KeyOf(int Level, double X, double Y) const;
    void AddCellCursors(int Level, const TBoundsMm& Box, bool Bounded, double Area);
    bool Accepts(std::int32_t J, std::int32_t I) {
        return J != I && ContainsContour(FShape[static_cast<std::size_t>(J)],
                                         FShape[static_cast<std::size_t>(I)], FCrossings);
    }

    const TShape& FShape;
    std::vector<double>& FCrossings;
    std::vector<TCandidate> FAll;            // every candidate, in search order
    std::vector<TCandidate> FOdd;            // candidates outside the grid, in search order
    std::vector<TCellEntry> FCells;          // grid candidates by cell, then in search order
    std::vector<TCandidate> FCellCandidates; // FCells without the keys
    std::vector<std::uint64_t> FCellKeys;    // each filled cell once, ascending
    std::vector<std::size_t> FCellStarts;    // where each cell starts in FCellCandidates
    std::vector<TCursor> FCursors;
    bool FHasGrid = false;
    double FOriginX = 0;
    double FOriginY = 0;
    double FFarX = 0;
    double FFarY = 0;
    double FExtent = 0;
    double FFinest = 1;
    std::uint32_t FUsedLevels = 0;
};

void TParentFinder::Build(const std::vector<std::int32_t>& Closed) {
    for (std::int32_t j : Closed) {
        const double area = Area(FShape[static_cast<std::size_t>(j)]);
        // Never below the search's starting best, infinity; NaN neither.
        if (area < std::numeric_limits<double>::infinity())
            FAll.push_back({area, j});
    }
    std::sort(FAll.begin(), FAll.end(), Before);

    bool any = false;
    for (const TCandidate& c : FAll) {
        const TBoundsMm& box = FShape[static_cast<std::size_t>(c.Index)].Bounds;
        if (!IsGridBox(box))
            continue;
        if (!any) {
            FOriginX = box.Left;
            FOriginY = box.Bottom;
            FFarX = box.Right;
            FFarY = box.Top;
            any = true;
        }
        FOriginX = std::min(FOriginX, box.Left);
        FOriginY = std::min(FOriginY, box.Bottom);
        FFarX = std::max(FFarX, box.Right);
        FFarY = std::max(FFarY, box.Top);
    }
    FExtent = std::max(FFarX - FOriginX, FFarY - FOriginY);
    FFinest = FExtent == 0 ? 1 : std::ldexp(FExtent, -kFinestShift);
    FHasGrid =
        any && FExtent <= kLargestGridExtent && FFinest >= std::numeric_limits<double>::min();

    for (const TCandidate& c : FAll) {
        const TBoundsMm& box = FShape[static_cast<std::size_t>(c.Index)].Bounds;
        if (!FHasGrid || !IsGridBox(box)) {
            FOdd.push_back(c);
            continue;
        }
        const int level = LevelFor(std::max(box.Width(), box.Height()));
        FUsedLevels |= 1u << level;
        FCells.push_back({KeyOf(level, box.Left, box.Bottom), c});
    }
    std::sort(FCells.begin(), FCells.end(), [](const TCellEntry& A, const TCellEntry& B) {
        if (A.Key != B.Key)
            return A.Key < B.Key;
        return Before(A.Candidate, B.Candidate);
    });
    FCellCandidates.reserve(FCells.size());
    for (std::size_t e = 0; e < FCells.size(); ++e) {
        if (e == 0 || FCells[e].Key != FCells[e - 1].Key) {
            FCellKeys.push_back(FCells[e].Key);
            FCellStarts.push_back(e);
        }
        FCellCandidates.push_back(FCells[e].Candidate);
    }
    FCellStarts.push_back(FCells.size());
}

// The finest level whose cells are at least twice the extent wide.
int TParentFinder::LevelFor(double Extent) const {
    int level = 0;
    for (double size = FFinest; size < 2 * Extent && level + 1 < kLevels; size *= 2)
        ++level;
    return level;
}

std::uint64_t TParentFinder::KeyOf(int Level, double X, double Y) const {
    const double size = std::ldexp(FFinest, Level);
    // x and y lie within the grid's extent, so both quotients lie in
    // [0, 2^(kFinestShift + 1)] and fit the key.
    const auto cx = static_cast<std::uint64_t>(std::floor((X - FOriginX) / size));
    const auto cy = static_cast<std::uint64_t>(std::floor((Y - FOriginY) / size));
    return (static_cast<std::uint64_t>(Level) << (2 * kCellBits)) | (cx << kCellBits) | cy;
}

// A box of extent e filed at a level lies within half a cell of its corner
// cell, so a box holding the point has its corner in the point's cell or the
// one to the left, below, or both.
void TParentFinder::AddCellCursors(int Level, const TBoundsMm& Box, bool Bounded, double Area) {
    const std::uint64_t key = KeyOf(Level, Box.Left, Box.Bottom);
    const std::uint64_t cx = (key >> kCellBits) & ((1ull << kCellBits) - 1);
    const std::uint64_t cy = key & ((1ull << kCellBits) - 1);
    const std::uint64_t levelBits = static_cast<std::uint64_t>(Level) << (2 * kCellBits);
    for (std::uint64_t dx = 0; dx <= 1 && dx <= cx; ++dx) {
        for (std::uint64_t dy = 0; dy <= 1 && dy <= cy; ++dy) {
            const std::uint64_t cell = levelBits | ((cx - dx) << kCellBits) | (cy - dy);
            const auto found = std::lower_bound(FCellKeys.begin(), FCellKeys.end(), cell);
            if (found == FCellKeys.end() || *found != cell)
                continue;
            const auto at = static_cast<std::size_t>(found - FCellKeys.begin());
            const TCandidate* first = FCellCandidates.data() + FCellStarts[at];
            const TCandidate* last = FCellCandidates.data() + FCellStarts[at + 1];
            // A box holding another has at least its area: smaller ones are
            // passed over.
            if (Bounded)
                first = std::lower_bound(first, last, Area,
                                         [](const TCandidate& C, double A) { return C.Area < A; });
            TCursor cursor{first, last};
            if (Settle(cursor, Box))
                FCursors.push_back(cursor);
        }
    }
}

std::int32_t TParentFinder::ParentOf(std::int32_t I) {
    const TBoundsMm& box = FShape[static_cast<std::size_t>(I)].Bounds;
    if (!FHasGrid || !IsGridBox(box)) {
        for (const TCandidate& c : FAll)
            if (Accepts(c.Index, I))
                return c.Index;
        return -1;
    }

    // Only a box holding (Left, Bottom) and at least as wide and high can
    // hold this one.
    FCursors.clear();
    const double extent = std::max(box.Width(), box.Height());
    if (box.Left >= FOriginX && box.Left <= FFarX && box.Bottom >= FOriginY &&
        box.Bottom <= FFarY && extent <= FExtent) {
        const double area = Area(FShape[static_cast<std::size_t>(I)]);
        const bool bounded = !std::isnan(area);
        for (int level = LevelFor(extent); level < kLevels; ++level)
            if (FUsedLevels & (1u << level))
                AddCellCursors(level, box, bounded, area);
    }
    TCursor odd{FOdd.data(), FOdd.data() + FOdd.size()};
    if (Settle(odd, box))
        FCursors.push_back(odd);

    // Merge the cursors in search order; the first that contains wins.
    while (!FCursors.empty()) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < FCursors.size(); ++k)
            if (Before(*FCursors[k].Next, *FCursors[best].Next))
                best = k;
        const std::int32_t j = FCursors[best].Next->Index;
        ++FCursors[best].Next;
        if (!Settle(FCursors[best], box)) {
            FCursors[best] = FCursors.back();
            FCursors.pop_back();
        }
        if (Accepts(j, I))
            return j;
    }
    return -1;
}

} // namespace

std::vector<std::int32_t> FindParents(const TShape& Shape, std::vector<double>& Crossings) {
    std::vector<std::int32_t> parents(Shape.size(), -1);
    std::vector<std::int32_t> closed;
    for (std::size_t i = 0; i < Shape.size(); ++i)
        if (Shape[i].Closed)
            closed.push_back(static_cast<std::int32_t>(i));
    if (closed.size() < 2)
        return parents;

    if (closed.size() <= kDirectSearchLimit) {
        // Few contours: try every pair, the cheap area test first.
        for (std::int32_t i : closed) {
            double best = std::numeric_limits<double>::infinity();
            for (std::int32_t j : closed) {
                if (j == i)
                    continue;
                const double area = Area(Shape[static_cast<std::size_t>(j)]);
                if (area < best && ContainsContour(Shape[static_cast<std::size_t>(j)],
                                                   Shape[static_cast<std::size_t>(i)], Crossings)) {
                    parents[static_cast<std::size_t>(i)] = j;
                    best = area;
                }
            }
        }
        return parents;
    }

    TParentFinder finder(Shape, Crossings);
    finder.Build(closed);
    for (std::int32_t i : closed)
        parents[static_cast<std::size_t>(i)] = finder.ParentOf(i);
    return parents;
}

} // namespace kandilor
