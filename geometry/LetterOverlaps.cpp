/*
 * Finds pairs of letters where LED runs of one lie on the filled area of the other, by a sweep
 * over their boxes sorted by left edge. A pair whose boxes share an area first has its runs
 * measured against the other letter's row intervals; only a pair doubled there goes on to the
 * costlier outline tests that tell nesting from overlap. Findings.Copies must be filled
 * beforehand, since the copies listed there are left out. One work budget and one scratch vector
 * pass through all the steps, and a verdict reached after the budget has run out is not recorded.
 */
#include "geometry/LetterOverlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

namespace kandilor {

namespace {

// Letters with more edges than this get an index of their edges by height,
// so that the rows of other letters meet only the edges near them.
constexpr std::size_t kIndexedEdges = 256;

// A letter's outline (body and counters) answering what of a row lies
// inside the letter. Letters of many edges file them by height first.
class TLetterRows {
public:
    TLetterRows(const TShape& Shape, const TLedLetter& Letter) : FLetter(Letter) {
        auto add = [&](const TContour& Contour) {
            // Starting from the last point adds the edge that closes the contour. The contour must
            // have at least one point.
            const TPointMm* previous = &Contour.Points.back();
            for (const TPointMm& current : Contour.Points) {
                FEdges.push_back({*previous, current});
                previous = &current;
            }
        };
        add(Shape[Letter.Contour]);
        for (std::size_t c : Letter.Counters)
            add(Shape[c]);
        if (FEdges.size() > kIndexedEdges) {
            // About the square root of the edge count, so 400 edges give 20 bands.
            FBands = static_cast<std::size_t>(std::sqrt(static_cast<double>(FEdges.size())));
            FBandEdges.resize(FBands);
            for (std::size_t e = 0; e < FEdges.size(); ++e) {
                const auto [b0, b1] = Bands(std::min(FEdges[e].A.Y, FEdges[e].B.Y),
                                            std::max(FEdges[e].A.Y, FEdges[e].B.Y));
                // An edge goes into every band its height range touches, so a row needs to look in
                // one band only.
                for (std::size_t b = b0; b <= b1; ++b)
                    FBandEdges[b].push_back(static_cast<std::uint32_t>(e));
            }
        }
    }

    // The letter's intervals on the row at Y, sorted, paired as the fill
    // pairs crossings (an end on the row counts as below it).
    void Intervals(double Y, std::vector<double>& Crossings, TWorkBudget& Budget) const {
        Crossings.clear();
        const TBoundsMm& box = FLetter.Bounds;
        // The top is excluded and the bottom included, matching the edge test below, where a point
        // on the row counts as below it.
        if (Y < box.Bottom || Y >= box.Top)
            return;
        auto cross = [&](const TEdge& Edge) {
            // A horizontal edge has both ends on the same side and is skipped, so the division
            // below never meets a zero height. Where two edges meet on the row and the outline
            // passes through, just one of them counts.
            if ((Edge.A.Y > Y) != (Edge.B.Y > Y)) {
                const double x =
                    (Y - Edge.A.Y) * (Edge.B.X - Edge.A.X) / (Edge.B.Y - Edge.A.Y) + Edge.A.X;
                // A NaN would break the ordering that the sort relies on.
                if (!std::isnan(x))
                    Crossings.push_back(x);
            }
        };
        if (FBands == 0) {
            Budget.Spend(FEdges.size());
            for (const TEdge& edge : FEdges)
                cross(edge);
        } else {
            const std::vector<std::uint32_t>& band = FBandEdges[Bands(Y, Y).first];
            Budget.Spend(band.size());
            for (std::uint32_t e : band)
                cross(FEdges[e]);
        }
        Budget.Spend(4 * Crossings.size() + 8);
        std::sort(Crossings.begin(), Crossings.end());
        if (Crossings.size() % 2 == 1)
            Crossings.pop_back();
    }

    struct TEdge {
        TPointMm A;
        TPointMm B;
    };
    const std::vector<TEdge>& Edges() const { return FEdges; }

private:
    // Filing and lookup share this formula, and it never decreases with Y, so an edge that spans a
    // row is always found in that row's band. With 20 bands over a height of 100, a point 37 above
    // the bottom falls in band 7; one at the very top gives 20 and is clamped to 19.
    std::pair<std::size_t, std::size_t> Bands(double From, double To) const {
        const TBoundsMm& box = FLetter.Bounds;
        // Keeps a box without height from dividing by zero.
        const double height = std::max(box.Height(), 1e-300);
        const double last = static_cast<double>(FBands - 1);
        auto band = [&](double Y) {
            return static_cast<std::size_t>(std::clamp(
                std::floor((Y - box.Bottom) / height * static_cast<double>(FBands)), 0.0, last));
        };
        return {band(From), band(To)};
    }

    // Held by reference: the letter must outlive this object.
    const TLedLetter& FLetter;
    std::vector<TEdge> FEdges;
    // Zero means no index was built and a row tests all the edges.
    std::size_t FBands = 0;
    std::vector<std::vector<std::uint32_t>> FBandEdges;
};

// How long the stretch of the row [Left, Right] inside the intervals is.
double SharedLength(double Left, double Right, const std::vector<double>& Intervals) {
    double shared = 0;
    // Intervals come as start and end pairs. A run from 2 to 10 over 0..4 and 6..12 shares 2 + 4 =
    // 6.
    for (std::size_t i = 0; i + 1 < Intervals.size(); i += 2)
        shared += std::max(0.0, std::min(Right, Intervals[i + 1]) - std::max(Left, Intervals[i]));
    return shared;
}

// Whether any run of A lies in B's area for at least the material length:
// LEDs of both letters on the same place.
bool RunsInside(const TLedLayout& Layout, const TLedLetter& A, const TLetterRows& B,
                const TBoundsMm& BBox, std::vector<double>& Scratch, TWorkBudget& Budget) {
    // NaN equals nothing, so the first run that gets this far always computes its intervals.
    double y = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t r = A.FirstRun; r < A.FirstRun + A.RunCount && r < Layout.Runs.size(); ++r) {
        const TLedRun& run = Layout.Runs[r];
        if (run.Y < BBox.Bottom || run.Y >= BBox.Top || run.Right <= BBox.Left ||
            run.Left >= BBox.Right)
            continue;
        // Successive runs on one row reuse the intervals already in Scratch.
        if (!(run.Y == y)) {
            y = run.Y;
            B.Intervals(y, Scratch, Budget);
        }
        // False here means undecided; the caller checks the budget before going on to another
        // pair.
        if (Budget.Exhausted())
            return false;
        if (SharedLength(run.Left, run.Right, Scratch) >= kMaterialOverlapMm)
            return true;
    }
    return false;
}

// Which side of the line through A and B the point P lies on: 1 left, -1 right, 0 on it. The cross
// product is the distance from the line times the edge's length, so scaling the hair by that
// length makes it a fixed distance of 1e-9. A zero makes the products in OutlinesCross zero, which
// is how a touch is kept from counting.
int Side(const TPointMm& A, const TPointMm& B, const TPointMm& P) {
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double cross = dx * (P.Y - A.Y) - dy * (P.X - A.X);
    const double hair = 1e-9 * std::hypot(dx, dy);
    return cross > hair ? 1 : cross < -hair ? -1 : 0;
}

// Whether an edge of one letter properly crosses an edge of the other: a
// touch or a shared edge is no crossing.
bool OutlinesCross(const TLetterRows& A, const TLetterRows& B, TWorkBudget& Budget) {
    for (const auto& s : A.Edges()) {
        // Paid before the inner loop, as the work is the product of both edge counts: 300 against
        // 400 edges is 120,000 tests.
        if (!Budget.Spend(B.Edges().size()))
            return false;
        for (const auto& t : B.Edges())
            if (Side(s.A, s.B, t.A) * Side(s.A, s.B, t.B) < 0 &&
                Side(t.A, t.B, s.A) * Side(t.A, t.B, s.B) < 0)
                return true;
    }
    return false;
}

// Boxes that agree within the tolerance lie inside each other both ways, so this alone does not
// say which letter is the inner one.
bool BoxInside(const TBoundsMm& Inner, const TBoundsMm& Outer) {
    return Outer.Left <= Inner.Left + kStackedCopyToleranceMm &&
           Inner.Right <= Outer.Right + kStackedCopyToleranceMm &&
           Outer.Bottom <= Inner.Bottom + kStackedCopyToleranceMm &&
           Inner.Top <= Outer.Top + kStackedCopyToleranceMm;
}

// Whether Inner lies within Outer's area: inside its box, its outline never
// crossing Outer's, and its first point on a row inside Outer.
bool LetterInside(const TDrawing& Drawing, const TLedLetter& Inner, const TLetterRows& InnerRows,
                  const TLedLetter& Outer, const TLetterRows& OuterRows,
                  std::vector<double>& Scratch, TWorkBudget& Budget) {
    if (!BoxInside(Inner.Bounds, Outer.Bounds) || OutlinesCross(InnerRows, OuterRows, Budget))
        return false;
    // With no edges crossing, one point stands for the whole outline. The small stretch around it
    // lets a point lying right on Outer's outline still count, while a point well inside a counter
    // shares nothing.
    const TPointMm& p = Drawing[Inner.Shape][Inner.Contour].Points.front();
    OuterRows.Intervals(p.Y, Scratch, Budget);
    return SharedLength(p.X - kStackedCopyToleranceMm, p.X + kStackedCopyToleranceMm, Scratch) > 0;
}

} // namespace

void FindLetterOverlaps(const TDrawing& Drawing, const TLedLayout& Layout,
                        const std::vector<TLedLetter>& Letters, TWorkBudget& Budget,
                        TLetterFindings& Findings) {
    std::vector<std::size_t> order(Letters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t X, std::size_t Y) {
        return Letters[X].Bounds.Left < Letters[Y].Bounds.Left;
    });
    // A stacked copy shares everything with its original; it is named as a
    // copy, not once more as an overlap.
    std::vector<bool> copy(Letters.size(), false);
    // A letter with only a counter drawn twice stays in the sweep.
    for (const TStackedCopy& stacked : Findings.Copies)
        if (!stacked.Counter)
            copy[stacked.Copy] = true;

    std::map<std::size_t, std::unique_ptr<TLetterRows>> rows;
    // Builds a letter's edges on first use and keeps them, so letters that meet no other box cost
    // nothing here. The references handed out stay valid while further letters are added.
    auto rowsOf = [&](std::size_t L) -> const TLetterRows& {
        auto& entry = rows[L];
        if (!entry) {
            const TLedLetter& letter = Letters[L];
            std::size_t points = Drawing[letter.Shape][letter.Contour].Points.size();
            for (std::size_t c : letter.Counters)
                points += Drawing[letter.Shape][c].Points.size();
            Budget.Spend(points);
            entry = std::make_unique<TLetterRows>(Drawing[letter.Shape], letter);
        }
        return *entry;
    };

    std::vector<double> scratch;
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        if (copy[i])
            continue;
        const TBoundsMm& box = Letters[i].Bounds;
        // Lefts only grow along the sweep, so a letter ending at or before this box's left can
        // meet no later one either.
        std::erase_if(active, [&](std::size_t J) { return !(Letters[J].Bounds.Right > box.Left); });
        for (std::size_t j : active) {
            if (!Budget.Spend(16))
                return;
            const TBoundsMm& other = Letters[j].Bounds;
            // Strict comparisons: boxes that merely touch share no area.
            if (!(std::min(box.Right, other.Right) > std::max(box.Left, other.Left) &&
                  std::min(box.Top, other.Top) > std::max(box.Bottom, other.Bottom)))
                continue;
            // The lower index goes first whatever the sweep order, which gives First < Second in
            // an overlap.
            const std::size_t a = std::min(i, j);
            const std::size_t b = std::max(i, j);
            const TLetterRows& rowsA = rowsOf(a);
            const TLetterRows& rowsB = rowsOf(b);
            // Tried both ways, since the rows of one letter may miss the other's area while the
            // reverse does not.
            const bool doubled =
                RunsInside(Layout, Letters[a], rowsB, Letters[b].Bounds, scratch, Budget) ||
                RunsInside(Layout, Letters[b], rowsA, Letters[a].Bounds, scratch, Budget);
            if (doubled) {
                const bool aInB =
                    LetterInside(Drawing, Letters[a], rowsA, Letters[b], rowsB, scratch, Budget);
                // Tested only if the first way failed, so when each would pass as inside the
                // other, the lower index is reported as Inner.
                const bool bInA = !aInB && LetterInside(Drawing, Letters[b], rowsB, Letters[a],
                                                        rowsA, scratch, Budget);
                // OutlinesCross also returns false when it runs out of budget, so the answers
                // above cannot be relied on then.
                if (Budget.Exhausted())
                    return;
                if (aInB)
                    Findings.Nested.push_back(TNestedLetter{a, b});
                else if (bInA)
                    Findings.Nested.push_back(TNestedLetter{b, a});
                else
                    Findings.Overlaps.push_back(TLetterOverlap{a, b});
            }
            if (Budget.Exhausted())
                return;
        }
        // Added after its comparisons, so a letter never meets itself and a pair is met once.
        active.push_back(i);
    }
    // Pairs were found in order of position, so they are put in index order here.
    std::sort(Findings.Overlaps.begin(), Findings.Overlaps.end(),
              [](const TLetterOverlap& X, const TLetterOverlap& Y) {
                  return X.First != Y.First ? X.First < Y.First : X.Second < Y.Second;
              });
    std::sort(Findings.Nested.begin(), Findings.Nested.end(),
              [](const TNestedLetter& X, const TNestedLetter& Y) {
                  return X.Outer != Y.Outer ? X.Outer < Y.Outer : X.Inner < Y.Inner;
              });
}

} // namespace kandilor
