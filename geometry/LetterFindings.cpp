// Stacked copies, letters laid over each other and hairlines. Each search
// meets only outlines that can match: copies through a grid of their boxes'
// corners, overlaps through a sweep over the letters' boxes, and all of it
// within one work budget, so a drawing of a hundred thousand outlines piled
// on one spot still ends in a moment (said as incomplete).

#include "geometry/LetterFindings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_map>

#include "base/WorkBudget.h"

namespace kandilor {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Point comparisons, edge tests and crossings computed, over the whole search.
constexpr std::size_t kWorkBudget = 20'000'000;
// Outlines with nearly the same box compared with one new outline; beyond
// this the pile is pathological and the search says it is incomplete.
constexpr std::size_t kMaxCandidatesPerOutline = 64;
// Start positions tried when comparing two closed outlines point by point:
// more points at the first point's place make an outline degenerate.
constexpr std::size_t kMaxStartTries = 16;
// Letters with more edges than this get an index of their edges by height,
// so that the rows of other letters meet only the edges near them.
constexpr std::size_t kIndexedEdges = 256;

// The item (letter or path) a contour belongs to, and whether it is one of
// the item's counters.
struct TOwner {
    std::size_t Item = kNone;
    bool Counter = false;
};

std::vector<std::vector<TOwner>> Owners(const TDrawing& drawing,
                                        const std::vector<TLedLetter>& letters) {
    std::vector<std::vector<TOwner>> owners(drawing.size());
    for (std::size_t s = 0; s < drawing.size(); ++s)
        owners[s].resize(drawing[s].size());
    for (std::size_t l = 0; l < letters.size(); ++l) {
        const TLedLetter& letter = letters[l];
        if (letter.Shape >= owners.size() || letter.Contour >= owners[letter.Shape].size())
            continue;
        owners[letter.Shape][letter.Contour] = TOwner{l, false};
        for (std::size_t c : letter.Counters)
            if (c < owners[letter.Shape].size())
                owners[letter.Shape][c] = TOwner{l, true};
    }
    return owners;
}

bool Near(const TPointMm& a, const TPointMm& b) {
    return std::fabs(a.X - b.X) <= kStackedCopyToleranceMm &&
           std::fabs(a.Y - b.Y) <= kStackedCopyToleranceMm;
}

// The points that make the outline: a closed contour's first point repeated
// at its end adds nothing.
std::size_t OutlinePoints(const TContour& contour) {
    const std::size_t n = contour.Points.size();
    if (contour.Closed && n > 1 && Near(contour.Points.front(), contour.Points.back()))
        return n - 1;
    return n;
}

bool SameBox(const TBoundsMm& a, const TBoundsMm& b) {
    return std::fabs(a.Left - b.Left) <= kStackedCopyToleranceMm &&
           std::fabs(a.Bottom - b.Bottom) <= kStackedCopyToleranceMm &&
           std::fabs(a.Right - b.Right) <= kStackedCopyToleranceMm &&
           std::fabs(a.Top - b.Top) <= kStackedCopyToleranceMm;
}

// Whether B walks through A's points, from any start for closed outlines,
// forwards or backwards: a copy pasted in place.
bool SamePoints(const TContour& a, const TContour& b, std::size_t n, TWorkBudget& budget) {
    const std::vector<TPointMm>& p = a.Points;
    const std::vector<TPointMm>& q = b.Points;
    auto walks = [&](std::size_t start, bool forward) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = forward ? (start + i) % n : (start + n - i) % n;
            if (!Near(p[i], q[k]))
                return false;
        }
        return true;
    };
    if (!a.Closed) {
        budget.Spend(2 * n);
        return walks(0, true) || walks(n - 1, false);
    }
    std::size_t tries = 0;
    for (std::size_t start = 0; start < n && tries < kMaxStartTries; ++start) {
        if (!Near(p[0], q[start]))
            continue;
        ++tries;
        if (!budget.Spend(2 * n))
            return false;
        if (walks(start, true) || walks(start, false))
            return true;
    }
    budget.Spend(n);
    return false;
}

double SegmentDistance(const TPointMm& p, const TPointMm& a, const TPointMm& b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// The edges of one outline filed in a grid over its box, for "is this point
// on the outline" asked many times.
class TOutlineGrid {
public:
    TOutlineGrid(const TContour& contour, TWorkBudget& budget) : FContour(contour) {
        const std::size_t edges = contour.Points.size();
        FSide = static_cast<std::size_t>(
            std::clamp(std::sqrt(static_cast<double>(edges)), 1.0, 256.0));
        FBox = contour.Bounds;
        FCellWidth = std::max(FBox.Width() / static_cast<double>(FSide), 1e-9);
        FCellHeight = std::max(FBox.Height() / static_cast<double>(FSide), 1e-9);
        FCells.resize(FSide * FSide);
        const std::size_t count = contour.Closed ? edges : edges - 1;
        for (std::size_t e = 0; e < count; ++e) {
            const TPointMm& a = contour.Points[e];
            const TPointMm& b = contour.Points[(e + 1) % edges];
            const auto [c0, c1] = Columns(std::min(a.X, b.X), std::max(a.X, b.X));
            const auto [r0, r1] = Rows(std::min(a.Y, b.Y), std::max(a.Y, b.Y));
            if (!budget.Spend((c1 - c0 + 1) * (r1 - r0 + 1)))
                return;
            for (std::size_t r = r0; r <= r1; ++r)
                for (std::size_t c = c0; c <= c1; ++c)
                    FCells[r * FSide + c].push_back(static_cast<std::uint32_t>(e));
        }
    }

    bool Holds(const TPointMm& p, TWorkBudget& budget) const {
        const std::size_t edges = FContour.Points.size();
        const auto [c0, c1] = Columns(p.X - kStackedCopyToleranceMm, p.X + kStackedCopyToleranceMm);
        const auto [r0, r1] = Rows(p.Y - kStackedCopyToleranceMm, p.Y + kStackedCopyToleranceMm);
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                const std::vector<std::uint32_t>& cell = FCells[r * FSide + c];
                if (!budget.Spend(cell.size() + 1))
                    return false;
                for (std::uint32_t e : cell)
                    if (SegmentDistance(p, FContour.Points[e], FContour.Points[(e + 1) % edges]) <=
                        kStackedCopyToleranceMm)
                        return true;
            }
        }
        return false;
    }

private:
    std::pair<std::size_t, std::size_t> Span(double from, double to, double origin, double cell) const {
        const double last = static_cast<double>(FSide - 1);
        const double a = std::clamp(std::floor((from - origin) / cell), 0.0, last);
        const double b = std::clamp(std::floor((to - origin) / cell), 0.0, last);
        return {static_cast<std::size_t>(a), static_cast<std::size_t>(b)};
    }
    std::pair<std::size_t, std::size_t> Columns(double from, double to) const {
        return Span(from, to, FBox.Left, FCellWidth);
    }
    std::pair<std::size_t, std::size_t> Rows(double from, double to) const {
        return Span(from, to, FBox.Bottom, FCellHeight);
    }

    const TContour& FContour;
    std::size_t FSide = 1;
    TBoundsMm FBox;
    double FCellWidth = 1;
    double FCellHeight = 1;
    std::vector<std::vector<std::uint32_t>> FCells;
};

double Area(const TContour& contour) {
    long double twice = 0;
    const TPointMm* previous = &contour.Points.back();
    for (const TPointMm& current : contour.Points) {
        twice += static_cast<long double>(previous->X) * current.Y -
                 static_cast<long double>(current.X) * previous->Y;
        previous = &current;
    }
    return static_cast<double>(std::fabs(twice) / 2);
}

// One outline as the copy search compares it: its area and length for a
// quick refusal, its grid of edges made when first needed.
struct TOutline {
    std::size_t Shape = 0;
    std::size_t Contour = 0;
    double Area = 0;
    mutable std::unique_ptr<TOutlineGrid> Grid;

    const TOutlineGrid& GridOf(const TContour& contour, TWorkBudget& budget) const {
        if (!Grid)
            Grid = std::make_unique<TOutlineGrid>(contour, budget);
        return *Grid;
    }
};

bool Close(double a, double b) {
    return std::fabs(a - b) <= 0.01 * std::max(std::fabs(a), std::fabs(b)) + 1e-9;
}

// Whether every point of one outline lies on the other and the other way
// round, within the tolerance: the same line drawn with other nodes (an
// extra node on a straight edge, a circle of four curves against one of
// two). Outlines of other lengths or areas are refused first.
bool SameLine(const TContour& a, const TOutline& aOutline, const TContour& b,
              const TOutline& bOutline, TWorkBudget& budget) {
    if (a.Points.size() < 2 || b.Points.size() < 2 || !Close(a.LengthMm, b.LengthMm) ||
        (a.Closed && !Close(aOutline.Area, bOutline.Area)))
        return false;
    const TOutlineGrid& onA = aOutline.GridOf(a, budget);
    for (const TPointMm& p : b.Points)
        if (!onA.Holds(p, budget))
            return false;
    const TOutlineGrid& onB = bOutline.GridOf(b, budget);
    for (const TPointMm& p : a.Points)
        if (!onB.Holds(p, budget))
            return false;
    return !budget.Exhausted();
}

struct TCellKey {
    std::int64_t X;
    std::int64_t Y;
    friend bool operator==(const TCellKey&, const TCellKey&) = default;
};

struct TCellHash {
    std::size_t operator()(const TCellKey& key) const {
        // Unsigned: the mixing multiplication wraps by design.
        const auto x = static_cast<std::uint64_t>(key.X);
        const auto y = static_cast<std::uint64_t>(key.Y);
        return std::hash<std::uint64_t>()(x * 0x9E3779B97F4A7C15ULL ^ y);
    }
};

// Copies: each outline is compared with the distinct outlines met before it
// whose lower-left corners lie within a cell or so; a copy of a copy is
// named after the first one. A counter drawn twice is named only when both
// are holes of one letter: the holes of a letter pasted twice belong to its
// copy, which is named already.
void FindCopies(const TDrawing& drawing, const std::vector<std::vector<TOwner>>& owners,
                TLedMode mode, TWorkBudget& budget, TLetterFindings& findings) {
    // Cells twice the tolerance: an outline's twin is in its cell or a neighbour.
    constexpr double cell = 4 * kStackedCopyToleranceMm;
    std::unordered_map<TCellKey, std::vector<TOutline>, TCellHash> originals;
    for (std::size_t s = 0; s < drawing.size() && !budget.Exhausted(); ++s) {
        for (std::size_t c = 0; c < drawing[s].size(); ++c) {
            const TContour& contour = drawing[s][c];
            const TOwner owner = owners[s][c];
            // Open outlines are no letter and, unfilled, no double count.
            if (owner.Item == kNone || (mode != lmPath && !contour.Closed))
                continue;
            const double x = std::floor(contour.Bounds.Left / cell);
            const double y = std::floor(contour.Bounds.Bottom / cell);
            if (!(std::fabs(x) < 1e15 && std::fabs(y) < 1e15))
                continue; // no grid holds it; such drawings have no real copies
            const TCellKey key{static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
            const std::size_t n = OutlinePoints(contour);
            budget.Spend(n);
            TOutline outline{s, c, contour.Closed ? Area(contour) : 0, nullptr};
            std::size_t compared = 0;
            const TOutline* original = nullptr;
            for (std::int64_t dx = -1; dx <= 1 && !original; ++dx) {
                for (std::int64_t dy = -1; dy <= 1 && !original; ++dy) {
                    const auto found = originals.find(TCellKey{key.X + dx, key.Y + dy});
                    if (found == originals.end())
                        continue;
                    for (const TOutline& candidate : found->second) {
                        const TContour& other = drawing[candidate.Shape][candidate.Contour];
                        // A counter cut where another letter stands is a
                        // hole there, not a second drawing of the letter.
                        if (owners[candidate.Shape][candidate.Contour].Counter != owner.Counter ||
                            other.Closed != contour.Closed ||
                            !SameBox(other.Bounds, contour.Bounds))
                            continue;
                        if (++compared > kMaxCandidatesPerOutline) {
                            findings.Incomplete = true;
                            break;
                        }
                        if ((OutlinePoints(other) == n && SamePoints(contour, other, n, budget)) ||
                            SameLine(contour, outline, other, candidate, budget)) {
                            original = &candidate;
                            break;
                        }
                    }
                }
            }
            if (budget.Exhausted())
                return;
            if (!original) {
                originals[key].push_back(std::move(outline));
                continue;
            }
            const TOwner first = owners[original->Shape][original->Contour];
            if (!owner.Counter || owner.Item == first.Item)
                findings.Copies.push_back(TStackedCopy{owner.Item, first.Item, owner.Counter});
        }
    }
}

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

// Every pair of letters whose boxes share an area, found by a sweep from
// left to right, where the LEDs of one lie in the other's area: nested when
// one letter lies whole on the other's fill, else an overlap.
void FindOverlaps(const TDrawing& drawing, const TLedLayout& layout,
                  const std::vector<TLedLetter>& letters, TWorkBudget& budget,
                  TLetterFindings& findings) {
    std::vector<std::size_t> order(letters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return letters[x].Bounds.Left < letters[y].Bounds.Left;
    });
    // A stacked copy shares everything with its original; it is named as a
    // copy, not once more as an overlap.
    std::vector<bool> copy(letters.size(), false);
    for (const TStackedCopy& stacked : findings.Copies)
        if (!stacked.Counter)
            copy[stacked.Copy] = true;

    std::map<std::size_t, std::unique_ptr<TLetterRows>> rows;
    auto rowsOf = [&](std::size_t l) -> const TLetterRows& {
        auto& entry = rows[l];
        if (!entry) {
            const TLedLetter& letter = letters[l];
            std::size_t points = drawing[letter.Shape][letter.Contour].Points.size();
            for (std::size_t c : letter.Counters)
                points += drawing[letter.Shape][c].Points.size();
            budget.Spend(points);
            entry = std::make_unique<TLetterRows>(drawing[letter.Shape], letter);
        }
        return *entry;
    };

    std::vector<double> scratch;
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        if (copy[i])
            continue;
        const TBoundsMm& box = letters[i].Bounds;
        std::erase_if(active,
                      [&](std::size_t j) { return !(letters[j].Bounds.Right > box.Left); });
        for (std::size_t j : active) {
            if (!budget.Spend(16))
                return;
            const TBoundsMm& other = letters[j].Bounds;
            if (!(std::min(box.Right, other.Right) > std::max(box.Left, other.Left) &&
                  std::min(box.Top, other.Top) > std::max(box.Bottom, other.Bottom)))
                continue;
            const std::size_t a = std::min(i, j);
            const std::size_t b = std::max(i, j);
            const TLetterRows& rowsA = rowsOf(a);
            const TLetterRows& rowsB = rowsOf(b);
            const bool doubled =
                RunsInside(layout, letters[a], rowsB, letters[b].Bounds, scratch, budget) ||
                RunsInside(layout, letters[b], rowsA, letters[a].Bounds, scratch, budget);
            if (doubled) {
                const bool aInB =
                    LetterInside(drawing, letters[a], rowsA, letters[b], rowsB, scratch, budget);
                const bool bInA =
                    !aInB &&
                    LetterInside(drawing, letters[b], rowsB, letters[a], rowsA, scratch, budget);
                if (budget.Exhausted())
                    return;
                if (aInB)
                    findings.Nested.push_back(TNestedLetter{a, b});
                else if (bInA)
                    findings.Nested.push_back(TNestedLetter{b, a});
                else
                    findings.Overlaps.push_back(TLetterOverlap{a, b});
            }
            if (budget.Exhausted())
                return;
        }
        active.push_back(i);
    }
    std::sort(findings.Overlaps.begin(), findings.Overlaps.end(),
              [](const TLetterOverlap& x, const TLetterOverlap& y) {
                  return x.First != y.First ? x.First < y.First : x.Second < y.Second;
              });
    std::sort(findings.Nested.begin(), findings.Nested.end(),
              [](const TNestedLetter& x, const TNestedLetter& y) {
                  return x.Outer != y.Outer ? x.Outer < y.Outer : x.Inner < y.Inner;
              });
}

double Perimeter(const TContour& contour) {
    double length = 0;
    const TPointMm* previous = &contour.Points.back();
    for (const TPointMm& current : contour.Points) {
        length += std::hypot(current.X - previous->X, current.Y - previous->Y);
        previous = &current;
    }
    return length;
}

} // namespace

double LetterStripWidth(const TShape& Shape, const TLedLetter& Letter) {
    const TContour& body = Shape[Letter.Contour];
    double area = Area(body);
    double outline = Perimeter(body);
    for (std::size_t c : Letter.Counters) {
        area -= Area(Shape[c]);
        outline += Perimeter(Shape[c]);
    }
    return outline > 0 ? 2 * std::max(area, 0.0) / outline : 0;
}

TLetterFindings FindLetterFindings(const TDrawing& Drawing, TLedMode Mode,
                                   const TLedLayout& Layout,
                                   const std::vector<TLedLetter>& Letters) {
    TLetterFindings findings;
    TWorkBudget budget(kWorkBudget);
    FindCopies(Drawing, Owners(Drawing, Letters), Mode, budget, findings);
    std::sort(findings.Copies.begin(), findings.Copies.end(),
              [](const TStackedCopy& x, const TStackedCopy& y) {
                  return x.Copy != y.Copy ? x.Copy < y.Copy : x.Original < y.Original;
              });
    if (Mode != lmPath) {
        if (!budget.Exhausted())
            FindOverlaps(Drawing, Layout, Letters, budget, findings);
        for (std::size_t l = 0; l < Letters.size(); ++l) {
            const TLedLetter& letter = Letters[l];
            if ((letter.Modules > 0 || letter.Meters > 0) &&
                LetterStripWidth(Drawing[letter.Shape], letter) < kHairlineWidthMm)
                findings.Hairlines.push_back(l);
        }
    }
    findings.Incomplete = findings.Incomplete || budget.Exhausted();
    return findings;
}

} // namespace kandilor
