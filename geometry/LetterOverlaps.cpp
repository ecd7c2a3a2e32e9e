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
    TLetterRows(const TShape& shape, const TLedLetter& letter) : FLetter(letter) {
        auto add = [&](const TContour& contour) {
            const TPointMm* previous = &contour.Points.back();
            for (const TPointMm& current : contour.Points) {
                FEdges.push_back({*previous, current});
                previous = &current;
            }
        };
        add(shape[letter.Contour]);
        for (std::size_t c : letter.Counters)
            add(shape[c]);
        if (FEdges.size() > kIndexedEdges) {
            FBands = static_cast<std::size_t>(std::sqrt(static_cast<double>(FEdges.size())));
            FBandEdges.resize(FBands);
            for (std::size_t e = 0; e < FEdges.size(); ++e) {
                const auto [b0, b1] = Bands(std::min(FEdges[e].A.Y, FEdges[e].B.Y),
                                            std::max(FEdges[e].A.Y, FEdges[e].B.Y));
                for (std::size_t b = b0; b <= b1; ++b)
                    FBandEdges[b].push_back(static_cast<std::uint32_t>(e));
            }
        }
    }

    // The letter's intervals on the row at Y, sorted, paired as the fill
    // pairs crossings (an end on the row counts as below it).
    void Intervals(double y, std::vector<double>& crossings, TWorkBudget& budget) const {
        crossings.clear();
        const TBoundsMm& box = FLetter.Bounds;
        if (y < box.Bottom || y >= box.Top)
            return;
        auto cross = [&](const TEdge& edge) {
            if ((edge.A.Y > y) != (edge.B.Y > y)) {
                const double x = (y - edge.A.Y) * (edge.B.X - edge.A.X) / (edge.B.Y - edge.A.Y) +
                                 edge.A.X;
                if (!std::isnan(x))
                    crossings.push_back(x);
            }
        };
        if (FBands == 0) {
            budget.Spend(FEdges.size());
            for (const TEdge& edge : FEdges)
                cross(edge);
        } else {
            const std::vector<std::uint32_t>& band = FBandEdges[Bands(y, y).first];
            budget.Spend(band.size());
            for (std::uint32_t e : band)
                cross(FEdges[e]);
        }
        budget.Spend(4 * crossings.size() + 8);
        std::sort(crossings.begin(), crossings.end());
        if (crossings.size() % 2 == 1)
            crossings.pop_back();
    }

    struct TEdge {
        TPointMm A;
        TPointMm B;
    };
    const std::vector<TEdge>& Edges() const { return FEdges; }

private:
    std::pair<std::size_t, std::size_t> Bands(double from, double to) const {
        const TBoundsMm& box = FLetter.Bounds;
        const double height = std::max(box.Height(), 1e-300);
        const double last = static_cast<double>(FBands - 1);
        auto band = [&](double y) {
            return static_cast<std::size_t>(std::clamp(
                std::floor((y - box.Bottom) / height * static_cast<double>(FBands)), 0.0, last));
        };
        return {band(from), band(to)};
    }

    const TLedLetter& FLetter;
    std::vector<TEdge> FEdges;
    std::size_t FBands = 0;
    std::vector<std::vector<std::uint32_t>> FBandEdges;
};

// How long the stretch of the row [Left, Right] inside the intervals is.
double SharedLength(double left, double right, const std::vector<double>& intervals) {
    double shared = 0;
    for (std::size_t i = 0; i + 1 < intervals.size(); i += 2)
        shared += std::max(0.0, std::min(right, intervals[i + 1]) - std::max(left, intervals[i]));
    return shared;
}

// Whether any run of A lies in B's area for at least the material length:
// LEDs of both letters on the same place.
bool RunsInside(const TLedLayout& layout, const TLedLetter& a, const TLetterRows& b,
                const TBoundsMm& bBox, std::vector<double>& scratch, TWorkBudget& budget) {
    double y = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t r = a.FirstRun; r < a.FirstRun + a.RunCount && r < layout.Runs.size(); ++r) {
        const TLedRun& run = layout.Runs[r];
        if (run.Y < bBox.Bottom || run.Y >= bBox.Top || run.Right <= bBox.Left ||
            run.Left >= bBox.Right)
            continue;
        if (!(run.Y == y)) {
            y = run.Y;
            b.Intervals(y, scratch, budget);
        }
        if (budget.Exhausted())
            return false;
        if (SharedLength(run.Left, run.Right, scratch) >= kMaterialOverlapMm)
            return true;
    }
    return false;
}

int Side(const TPointMm& a, const TPointMm& b, const TPointMm& p) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double cross = dx * (p.Y - a.Y) - dy * (p.X - a.X);
    const double hair = 1e-9 * std::hypot(dx, dy);
    return cross > hair ? 1 : cross < -hair ? -1 : 0;
}

// Whether an edge of one letter properly crosses an edge of the other: a
// touch or a shared edge is no crossing.
bool OutlinesCross(const TLetterRows& a, const TLetterRows& b, TWorkBudget& budget) {
    for (const auto& s : a.Edges()) {
        if (!budget.Spend(b.Edges().size()))
            return false;
        for (const auto& t : b.Edges())
            if (Side(s.A, s.B, t.A) * Side(s.A, s.B, t.B) < 0 &&
                Side(t.A, t.B, s.A) * Side(t.A, t.B, s.B) < 0)
                return true;
    }
    return false;
}

bool BoxInside(const TBoundsMm& inner, const TBoundsMm& outer) {
    return outer.Left <= inner.Left + kStackedCopyToleranceMm &&
           inner.Right <= outer.Right + kStackedCopyToleranceMm &&
           outer.Bottom <= inner.Bottom + kStackedCopyToleranceMm &&
           inner.Top <= outer.Top + kStackedCopyToleranceMm;
}

// Whether Inner lies within Outer's area: inside its box, its outline never
// crossing Outer's, and its first point on a row inside Outer.
bool LetterInside(const TDrawing& drawing, const TLedLetter& inner, const TLetterRows& innerRows,
                  const TLedLetter& outer, const TLetterRows& outerRows,
                  std::vector<double>& scratch, TWorkBudget& budget) {
    if (!BoxInside(inner.Bounds, outer.Bounds) || OutlinesCross(innerRows, outerRows, budget))
        return false;
    const TPointMm& p = drawing[inner.Shape][inner.Contour].Points.front();
    outerRows.Intervals(p.Y, scratch, budget);
    return SharedLength(p.X - kStackedCopyToleranceMm, p.X + kStackedCopyToleranceMm, scratch) >
           0;
}

} // namespace

void FindLetterOverlaps(const TDrawing& Drawing, const TLedLayout& Layout,
                        const std::vector<TLedLetter>& Letters, TWorkBudget& Budget,
                        TLetterFindings& Findings) {
    std::vector<std::size_t> order(Letters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return Letters[x].Bounds.Left < Letters[y].Bounds.Left;
    });
    // A stacked copy shares everything with its original; it is named as a
    // copy, not once more as an overlap.
    std::vector<bool> copy(Letters.size(), false);
    for (const TStackedCopy& stacked : Findings.Copies)
        if (!stacked.Counter)
            copy[stacked.Copy] = true;

    std::map<std::size_t, std::unique_ptr<TLetterRows>> rows;
    auto rowsOf = [&](std::size_t l) -> const TLetterRows& {
        auto& entry = rows[l];
        if (!entry) {
            const TLedLetter& letter = Letters[l];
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
        std::erase_if(active,
                      [&](std::size_t j) { return !(Letters[j].Bounds.Right > box.Left); });
        for (std::size_t j : active) {
            if (!Budget.Spend(16))
                return;
            const TBoundsMm& other = Letters[j].Bounds;
            if (!(std::min(box.Right, other.Right) > std::max(box.Left, other.Left) &&
                  std::min(box.Top, other.Top) > std::max(box.Bottom, other.Bottom)))
                continue;
            const std::size_t a = std::min(i, j);
            const std::size_t b = std::max(i, j);
            const TLetterRows& rowsA = rowsOf(a);
            const TLetterRows& rowsB = rowsOf(b);
            const bool doubled =
                RunsInside(Layout, Letters[a], rowsB, Letters[b].Bounds, scratch, Budget) ||
                RunsInside(Layout, Letters[b], rowsA, Letters[a].Bounds, scratch, Budget);
            if (doubled) {
                const bool aInB =
                    LetterInside(Drawing, Letters[a], rowsA, Letters[b], rowsB, scratch, Budget);
                const bool bInA =
                    !aInB &&
                    LetterInside(Drawing, Letters[b], rowsB, Letters[a], rowsA, scratch, Budget);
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
        active.push_back(i);
    }
    std::sort(Findings.Overlaps.begin(), Findings.Overlaps.end(),
              [](const TLetterOverlap& x, const TLetterOverlap& y) {
                  return x.First != y.First ? x.First < y.First : x.Second < y.Second;
              });
    std::sort(Findings.Nested.begin(), Findings.Nested.end(),
              [](const TNestedLetter& x, const TNestedLetter& y) {
                  return x.Outer != y.Outer ? x.Outer < y.Outer : x.Inner < y.Inner;
              });
}

} // namespace kandilor
