// Stacked copies, crossing letters and hairlines. Each search meets only
// outlines that can match: copies through a grid of their boxes' corners,
// overlaps through a sweep over the letters' boxes, and all of it within one
// work budget, so a drawing of a hundred thousand outlines piled on one spot
// still ends in a moment (said as incomplete).

#include "geometry/LetterFindings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace kandilor {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Point comparisons, edge tests and crossings computed, over the whole search.
constexpr std::size_t kWorkBudget = 20'000'000;
// Outlines with nearly the same corner compared with one new outline; beyond
// this the pile is pathological and the search says it is incomplete.
constexpr std::size_t kMaxCandidatesPerOutline = 64;
// Start positions tried when comparing two closed outlines: more points at
// the first point's place make an outline degenerate.
constexpr std::size_t kMaxStartTries = 16;
// Rows through the shared box of two letters on which their areas are
// compared.
constexpr int kOverlapRows = 32;

class TBudget {
public:
    // False once the budget is spent; the search then stops where it is.
    bool Spend(std::size_t Work) {
        FUsed += Work;
        if (FUsed > kWorkBudget)
            FExhausted = true;
        return !FExhausted;
    }
    bool Exhausted() const { return FExhausted; }

private:
    std::size_t FUsed = 0;
    bool FExhausted = false;
};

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
// forwards or backwards.
bool SameOutline(const TContour& a, const TContour& b, std::size_t n, TBudget& budget) {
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

struct TCellKey {
    std::int64_t X;
    std::int64_t Y;
    friend bool operator==(const TCellKey&, const TCellKey&) = default;
};

struct TCellHash {
    std::size_t operator()(const TCellKey& key) const {
        return std::hash<std::int64_t>()(key.X * 0x9E3779B97F4A7C15LL ^ key.Y);
    }
};

// Copies: each outline is compared with the distinct outlines met before it
// whose lower-left corners lie within a cell or so; a copy of a copy is
// named after the first one.
void FindCopies(const TDrawing& drawing, const std::vector<std::vector<TOwner>>& owners,
                TLedMode mode, TBudget& budget, TLetterFindings& findings) {
    // Cells twice the tolerance: an outline's twin is in its cell or a neighbour.
    constexpr double cell = 4 * kStackedCopyToleranceMm;
    struct TOutline {
        std::size_t Shape;
        std::size_t Contour;
    };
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
                            !SameBox(other.Bounds, contour.Bounds) || OutlinePoints(other) != n)
                            continue;
                        if (++compared > kMaxCandidatesPerOutline) {
                            findings.Incomplete = true;
                            break;
                        }
                        if (SameOutline(contour, other, n, budget)) {
                            original = &candidate;
                            break;
                        }
                    }
                }
            }
            if (budget.Exhausted())
                return;
            if (original) {
                const TOwner first = owners[original->Shape][original->Contour];
                findings.Copies.push_back(TStackedCopy{owner.Item, first.Item, owner.Counter});
            } else {
                originals[key].push_back(TOutline{s, c});
            }
        }
    }
}

// The letter's area on the row at Y: its intervals, sorted, from the body's
// and counters' crossings paired as the fill pairs them.
void LetterIntervals(const TShape& shape, const TLedLetter& letter, double y,
                     std::vector<double>& crossings) {
    crossings.clear();
    AddRowCrossings(shape[letter.Contour], crossings, y);
    for (std::size_t c : letter.Counters)
        AddRowCrossings(shape[c], crossings, y);
    std::sort(crossings.begin(), crossings.end());
    if (crossings.size() % 2 == 1)
        crossings.pop_back();
}

// The widest stretch two sets of sorted intervals share.
double WidestShared(const std::vector<double>& a, const std::vector<double>& b) {
    double widest = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i + 1 < a.size() && j + 1 < b.size()) {
        const double from = std::max(a[i], b[j]);
        const double to = std::min(a[i + 1], b[j + 1]);
        widest = std::max(widest, to - from);
        if (a[i + 1] < b[j + 1])
            i += 2;
        else
            j += 2;
    }
    return widest;
}

struct TSegment {
    TPointMm A;
    TPointMm B;
};

void LetterSegments(const TShape& shape, const TLedLetter& letter, const TBoundsMm& within,
                    std::vector<TSegment>& segments) {
    segments.clear();
    auto add = [&](const TContour& contour) {
        const TPointMm* previous = &contour.Points.back();
        for (const TPointMm& current : contour.Points) {
            if (std::max(previous->X, current.X) >= within.Left &&
                std::min(previous->X, current.X) <= within.Right &&
                std::max(previous->Y, current.Y) >= within.Bottom &&
                std::min(previous->Y, current.Y) <= within.Top)
                segments.push_back(TSegment{*previous, current});
            previous = &current;
        }
    };
    add(shape[letter.Contour]);
    for (std::size_t c : letter.Counters)
        add(shape[c]);
}

// Which side of the line through A and B the point lies on: +1, -1, or 0
// when it lies on the line within a hair of its length.
int Side(const TPointMm& a, const TPointMm& b, const TPointMm& p) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double cross = dx * (p.Y - a.Y) - dy * (p.X - a.X);
    const double hair = 1e-9 * std::hypot(dx, dy);
    return cross > hair ? 1 : cross < -hair ? -1 : 0;
}

bool Cross(const TSegment& s, const TSegment& t) {
    return Side(s.A, s.B, t.A) * Side(s.A, s.B, t.B) < 0 &&
           Side(t.A, t.B, s.A) * Side(t.A, t.B, s.B) < 0;
}

// Whether any edge of one set crosses an edge of the other, properly: a
// touch, a shared edge or an outline on top of another is no crossing.
// Edges are met through a grid over the shared box.
bool AnyCrossing(const std::vector<TSegment>& a, const std::vector<TSegment>& b,
                 const TBoundsMm& box, TBudget& budget) {
    if (a.empty() || b.empty())
        return false;
    if (a.size() * b.size() <= 4096) {
        if (!budget.Spend(a.size() * b.size()))
            return false;
        for (const TSegment& s : a)
            for (const TSegment& t : b)
                if (Cross(s, t))
                    return true;
        return false;
    }
    const auto side = static_cast<std::size_t>(
        std::clamp(std::sqrt(static_cast<double>(a.size() + b.size())), 1.0, 512.0));
    const double width = std::max(box.Width(), 1e-9);
    const double height = std::max(box.Height(), 1e-9);
    auto column = [&](double x) {
        const double c = std::floor((x - box.Left) / width * static_cast<double>(side));
        return static_cast<std::size_t>(std::clamp(c, 0.0, static_cast<double>(side - 1)));
    };
    auto row = [&](double y) {
        const double r = std::floor((y - box.Bottom) / height * static_cast<double>(side));
        return static_cast<std::size_t>(std::clamp(r, 0.0, static_cast<double>(side - 1)));
    };
    std::vector<std::vector<std::uint32_t>> cells(side * side);
    for (std::size_t k = 0; k < b.size(); ++k) {
        const TSegment& t = b[k];
        const std::size_t c0 = column(std::min(t.A.X, t.B.X));
        const std::size_t c1 = column(std::max(t.A.X, t.B.X));
        const std::size_t r0 = row(std::min(t.A.Y, t.B.Y));
        const std::size_t r1 = row(std::max(t.A.Y, t.B.Y));
        if (!budget.Spend((c1 - c0 + 1) * (r1 - r0 + 1)))
            return false;
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                cells[r * side + c].push_back(static_cast<std::uint32_t>(k));
    }
    for (const TSegment& s : a) {
        const std::size_t c0 = column(std::min(s.A.X, s.B.X));
        const std::size_t c1 = column(std::max(s.A.X, s.B.X));
        const std::size_t r0 = row(std::min(s.A.Y, s.B.Y));
        const std::size_t r1 = row(std::max(s.A.Y, s.B.Y));
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                const std::vector<std::uint32_t>& cellEdges = cells[r * side + c];
                if (!budget.Spend(cellEdges.size() + 1))
                    return false;
                for (std::uint32_t k : cellEdges)
                    if (Cross(s, b[k]))
                        return true;
            }
        }
    }
    return false;
}

std::size_t PointsOf(const TShape& shape, const TLedLetter& letter) {
    std::size_t points = shape[letter.Contour].Points.size();
    for (std::size_t c : letter.Counters)
        points += shape[c].Points.size();
    return points;
}

// Whether two letters share a material part of their area without one
// holding the other: a crossing of their outlines rules out one inside the
// other (most boxes that meet belong to letters set close, whose outlines
// never cross, so this comes first), rows through their shared box then find
// how wide the shared part is.
// Kept from one pair of letters to the next, so that a sweep over many
// pairs allocates nothing per pair.
struct TOverlapScratch {
    std::vector<TSegment> EdgesA;
    std::vector<TSegment> EdgesB;
    std::vector<double> InA;
    std::vector<double> InB;
};

bool Overlap(const TDrawing& drawing, const TLedLetter& a, const TLedLetter& b,
             const TBoundsMm& shared, TBudget& budget, TOverlapScratch& scratch) {
    const TShape& shapeA = drawing[a.Shape];
    const TShape& shapeB = drawing[b.Shape];
    const std::size_t points = PointsOf(shapeA, a) + PointsOf(shapeB, b);
    if (!budget.Spend(points))
        return false;
    LetterSegments(shapeA, a, shared, scratch.EdgesA);
    LetterSegments(shapeB, b, shared, scratch.EdgesB);
    if (!AnyCrossing(scratch.EdgesA, scratch.EdgesB, shared, budget))
        return false;
    for (int r = 0; r < kOverlapRows; ++r) {
        const double y = shared.Bottom + shared.Height() * (r + 0.5) / kOverlapRows;
        if (!budget.Spend(points))
            return false;
        LetterIntervals(shapeA, a, y, scratch.InA);
        LetterIntervals(shapeB, b, y, scratch.InB);
        if (WidestShared(scratch.InA, scratch.InB) >= kMaterialOverlapMm)
            return true;
    }
    return false;
}

// Every pair of letters whose boxes share an area, found by a sweep from
// left to right.
void FindOverlaps(const TDrawing& drawing, const std::vector<TLedLetter>& letters,
                  const std::vector<TStackedCopy>& copies, TBudget& budget,
                  TLetterFindings& findings) {
    std::vector<std::size_t> order(letters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return letters[x].Bounds.Left < letters[y].Bounds.Left;
    });
    // A stacked copy shares everything with its original; it is named as a
    // copy, not once more as an overlap.
    std::vector<bool> copy(letters.size(), false);
    for (const TStackedCopy& stacked : copies)
        if (!stacked.Counter)
            copy[stacked.Copy] = true;

    std::vector<std::size_t> active;
    TOverlapScratch scratch;
    for (std::size_t i : order) {
        if (copy[i])
            continue;
        const TBoundsMm& box = letters[i].Bounds;
        std::erase_if(active,
                      [&](std::size_t j) { return !(letters[j].Bounds.Right > box.Left); });
        for (std::size_t j : active) {
            const TBoundsMm& other = letters[j].Bounds;
            const TBoundsMm shared{std::max(box.Left, other.Left), std::max(box.Bottom, other.Bottom),
                                   std::min(box.Right, other.Right), std::min(box.Top, other.Top)};
            if (!budget.Spend(1))
                return;
            if (!(shared.Width() > 0 && shared.Height() > 0))
                continue;
            if (Overlap(drawing, letters[std::min(i, j)], letters[std::max(i, j)], shared, budget,
                        scratch))
                findings.Overlaps.push_back(TLetterOverlap{std::min(i, j), std::max(i, j)});
            if (budget.Exhausted())
                return;
        }
        active.push_back(i);
    }
    std::sort(findings.Overlaps.begin(), findings.Overlaps.end(),
              [](const TLetterOverlap& x, const TLetterOverlap& y) {
                  return x.First != y.First ? x.First < y.First : x.Second < y.Second;
              });
}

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
                                   const std::vector<TLedLetter>& Letters) {
    TLetterFindings findings;
    TBudget budget;
    FindCopies(Drawing, Owners(Drawing, Letters), Mode, budget, findings);
    std::sort(findings.Copies.begin(), findings.Copies.end(),
              [](const TStackedCopy& x, const TStackedCopy& y) {
                  return x.Copy != y.Copy ? x.Copy < y.Copy : x.Original < y.Original;
              });
    if (Mode != lmPath) {
        if (!budget.Exhausted())
            FindOverlaps(Drawing, Letters, findings.Copies, budget, findings);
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
