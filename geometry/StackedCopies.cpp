#include "geometry/StackedCopies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "geometry/ContourMeasures.h"

namespace kandilor {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Outlines with nearly the same box compared with one new outline; beyond
// this the pile is pathological and the search says it is incomplete.
constexpr std::size_t kMaxCandidatesPerOutline = 64;
// Start positions tried when comparing two closed outlines point by point:
// more points at the first point's place make an outline degenerate.
constexpr std::size_t kMaxStartTries = 16;

// The item (letter or path) a contour belongs to, and whether it is one of
// the item's counters.
struct TOwner {
    std::size_t Item = kNone;
    bool Counter = false;
};

std::vector<std::vector<TOwner>> Owners(const TDrawing& Drawing,
                                        const std::vector<TLedLetter>& Letters) {
    std::vector<std::vector<TOwner>> owners(Drawing.size());
    for (std::size_t s = 0; s < Drawing.size(); ++s)
        owners[s].resize(Drawing[s].size());
    for (std::size_t l = 0; l < Letters.size(); ++l) {
        const TLedLetter& letter = Letters[l];
        if (letter.Shape >= owners.size() || letter.Contour >= owners[letter.Shape].size())
            continue;
        owners[letter.Shape][letter.Contour] = TOwner{l, false};
        for (std::size_t c : letter.Counters)
            if (c < owners[letter.Shape].size())
                owners[letter.Shape][c] = TOwner{l, true};
    }
    return owners;
}

bool Near(const TPointMm& A, const TPointMm& B) {
    return std::fabs(A.X - B.X) <= kStackedCopyToleranceMm &&
           std::fabs(A.Y - B.Y) <= kStackedCopyToleranceMm;
}

// The points that make the outline: a closed contour's first point repeated
// at its end adds nothing.
std::size_t OutlinePoints(const TContour& Contour) {
    const std::size_t n = Contour.Points.size();
    if (Contour.Closed && n > 1 && Near(Contour.Points.front(), Contour.Points.back()))
        return n - 1;
    return n;
}

bool SameBox(const TBoundsMm& A, const TBoundsMm& B) {
    return std::fabs(A.Left - B.Left) <= kStackedCopyToleranceMm &&
           std::fabs(A.Bottom - B.Bottom) <= kStackedCopyToleranceMm &&
           std::fabs(A.Right - B.Right) <= kStackedCopyToleranceMm &&
           std::fabs(A.Top - B.Top) <= kStackedCopyToleranceMm;
}

// Whether B walks through A's points, from any start for closed outlines,
// forwards or backwards: a copy pasted in place.
bool SamePoints(const TContour& A, const TContour& B, std::size_t N, TWorkBudget& Budget) {
    const std::vector<TPointMm>& p = A.Points;
    const std::vector<TPointMm>& q = B.Points;
    auto walks = [&](std::size_t Start, bool Forward) {
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t k = Forward ? (Start + i) % N : (Start + N - i) % N;
            if (!Near(p[i], q[k]))
                return false;
        }
        return true;
    };
    if (!A.Closed) {
        Budget.Spend(2 * N);
        return walks(0, true) || walks(N - 1, false);
    }
    std::size_t tries = 0;
    for (std::size_t start = 0; start < N && tries < kMaxStartTries; ++start) {
        if (!Near(p[0], q[start]))
            continue;
        ++tries;
        if (!Budget.Spend(2 * N))
            return false;
        if (walks(start, true) || walks(start, false))
            return true;
    }
    Budget.Spend(N);
    return false;
}

double SegmentDistance(const TPointMm& P, const TPointMm& A, const TPointMm& B) {
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(P.X - (A.X + t * dx), P.Y - (A.Y + t * dy));
}

// The edges of one outline filed in a grid over its box, for "is this point
// on the outline" asked many times.
class TOutlineGrid {
public:
    TOutlineGrid(const TContour& Contour, TWorkBudget& Budget) : FContour(Contour) {
        const std::size_t edges = Contour.Points.size();
        FSide =
            static_cast<std::size_t>(std::clamp(std::sqrt(static_cast<double>(edges)), 1.0, 256.0));
        FBox = Contour.Bounds;
        FCellWidth = std::max(FBox.Width() / static_cast<double>(FSide), 1e-9);
        FCellHeight = std::max(FBox.Height() / static_cast<double>(FSide), 1e-9);
        FCells.resize(FSide * FSide);
        const std::size_t count = Contour.Closed ? edges : edges - 1;
        for (std::size_t e = 0; e < count; ++e) {
            const TPointMm& a = Contour.Points[e];
            const TPointMm& b = Contour.Points[(e + 1) % edges];
            const auto [c0, c1] = Columns(std::min(a.X, b.X), std::max(a.X, b.X));
            const auto [r0, r1] = Rows(std::min(a.Y, b.Y), std::max(a.Y, b.Y));
            if (!Budget.Spend((c1 - c0 + 1) * (r1 - r0 + 1)))
                return;
            for (std::size_t r = r0; r <= r1; ++r)
                for (std::size_t c = c0; c <= c1; ++c)
                    FCells[r * FSide + c].push_back(static_cast<std::uint32_t>(e));
        }
    }

    bool Holds(const TPointMm& P, TWorkBudget& Budget) const {
        const std::size_t edges = FContour.Points.size();
        const auto [c0, c1] = Columns(P.X - kStackedCopyToleranceMm, P.X + kStackedCopyToleranceMm);
        const auto [r0, r1] = Rows(P.Y - kStackedCopyToleranceMm, P.Y + kStackedCopyToleranceMm);
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                const std::vector<std::uint32_t>& cell = FCells[r * FSide + c];
                if (!Budget.Spend(cell.size() + 1))
                    return false;
                for (std::uint32_t e : cell)
                    if (SegmentDistance(P, FContour.Points[e], FContour.Points[(e + 1) % edges]) <=
                        kStackedCopyToleranceMm)
                        return true;
            }
        }
        return false;
    }

private:
    std::pair<std::size_t, std::size_t> Span(double From, double To, double Origin,
                                             double Cell) const {
        const double last = static_cast<double>(FSide - 1);
        const double a = std::clamp(std::floor((From - Origin) / Cell), 0.0, last);
        const double b = std::clamp(std::floor((To - Origin) / Cell), 0.0, last);
        return {static_cast<std::size_t>(a), static_cast<std::size_t>(b)};
    }
    std::pair<std::size_t, std::size_t> Columns(double From, double To) const {
        return Span(From, To, FBox.Left, FCellWidth);
    }
    std::pair<std::size_t, std::size_t> Rows(double From, double To) const {
        return Span(From, To, FBox.Bottom, FCellHeight);
    }

    const TContour& FContour;
    std::size_t FSide = 1;
    TBoundsMm FBox;
    double FCellWidth = 1;
    double FCellHeight = 1;
    std::vector<std::vector<std::uint32_t>> FCells;
};

// One outline as the copy search compares it: its area and length for a
// quick refusal, its grid of edges made when first needed.
struct TOutline {
    std::size_t Shape = 0;
    std::size_t Contour = 0;
    double Area = 0;
    mutable std::unique_ptr<TOutlineGrid> Grid;

    const TOutlineGrid& GridOf(const TContour& Outline, TWorkBudget& Budget) const {
        if (!Grid)
            Grid = std::make_unique<TOutlineGrid>(Outline, Budget);
        return *Grid;
    }
};

bool Close(double A, double B) {
    return std::fabs(A - B) <= 0.01 * std::max(std::fabs(A), std::fabs(B)) + 1e-9;
}

// Whether every point of one outline lies on the other and the other way
// round, within the tolerance: the same line drawn with other nodes (an
// extra node on a straight edge, a circle of four curves against one of
// two). Outlines of other lengths or areas are refused first.
bool SameLine(const TContour& A, const TOutline& AOutline, const TContour& B,
              const TOutline& BOutline, TWorkBudget& Budget) {
    if (A.Points.size() < 2 || B.Points.size() < 2 || !Close(A.LengthMm, B.LengthMm) ||
        (A.Closed && !Close(AOutline.Area, BOutline.Area)))
        return false;
    const TOutlineGrid& onA = AOutline.GridOf(A, Budget);
    for (const TPointMm& p : B.Points)
        if (!onA.Holds(p, Budget))
            return false;
    const TOutlineGrid& onB = BOutline.GridOf(B, Budget);
    for (const TPointMm& p : A.Points)
        if (!onB.Holds(p, Budget))
            return false;
    return !Budget.Exhausted();
}

struct TCellKey {
    std::int64_t X;
    std::int64_t Y;
    friend bool operator==(const TCellKey&, const TCellKey&) = default;
};

struct TCellHash {
    std::size_t operator()(const TCellKey& Key) const {
        // Unsigned: the mixing multiplication wraps by design.
        const auto x = static_cast<std::uint64_t>(Key.X);
        const auto y = static_cast<std::uint64_t>(Key.Y);
        return std::hash<std::uint64_t>()(x * 0x9E3779B97F4A7C15ULL ^ y);
    }
};

// Copies: each outline is compared with the distinct outlines met before it
// whose lower-left corners lie within a cell or so; a copy of a copy is
// named after the first one. A counter drawn twice is named only when both
// are holes of one letter: the holes of a letter pasted twice belong to its
// copy, which is named already.
void FindCopies(const TDrawing& Drawing, const std::vector<std::vector<TOwner>>& Owners,
                TLedMode Mode, TWorkBudget& Budget, TLetterFindings& Findings) {
    // Cells twice the tolerance: an outline's twin is in its cell or a neighbour.
    constexpr double cell = 4 * kStackedCopyToleranceMm;
    std::unordered_map<TCellKey, std::vector<TOutline>, TCellHash> originals;
    for (std::size_t s = 0; s < Drawing.size() && !Budget.Exhausted(); ++s) {
        for (std::size_t c = 0; c < Drawing[s].size(); ++c) {
            const TContour& contour = Drawing[s][c];
            const TOwner owner = Owners[s][c];
            // Open outlines are no letter and, unfilled, no double count.
            if (owner.Item == kNone || (Mode != lmPath && !contour.Closed))
                continue;
            const double x = std::floor(contour.Bounds.Left / cell);
            const double y = std::floor(contour.Bounds.Bottom / cell);
            if (!(std::fabs(x) < 1e15 && std::fabs(y) < 1e15))
                continue; // no grid holds it; such drawings have no real copies
            const TCellKey key{static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
            const std::size_t n = OutlinePoints(contour);
            Budget.Spend(n);
            TOutline outline{s, c, contour.Closed ? ContourArea(contour) : 0, nullptr};
            std::size_t compared = 0;
            const TOutline* original = nullptr;
            for (std::int64_t dx = -1; dx <= 1 && !original; ++dx) {
                for (std::int64_t dy = -1; dy <= 1 && !original; ++dy) {
                    const auto found = originals.find(TCellKey{key.X + dx, key.Y + dy});
                    if (found == originals.end())
                        continue;
                    for (const TOutline& candidate : found->second) {
                        const TContour& other = Drawing[candidate.Shape][candidate.Contour];
                        // A counter cut where another letter stands is a
                        // hole there, not a second drawing of the letter.
                        if (Owners[candidate.Shape][candidate.Contour].Counter != owner.Counter ||
                            other.Closed != contour.Closed ||
                            !SameBox(other.Bounds, contour.Bounds))
                            continue;
                        if (++compared > kMaxCandidatesPerOutline) {
                            Findings.Incomplete = true;
                            break;
                        }
                        if ((OutlinePoints(other) == n && SamePoints(contour, other, n, Budget)) ||
                            SameLine(contour, outline, other, candidate, Budget)) {
                            original = &candidate;
                            break;
                        }
                    }
                }
            }
            if (Budget.Exhausted())
                return;
            if (!original) {
                originals[key].push_back(std::move(outline));
                continue;
            }
            const TOwner first = Owners[original->Shape][original->Contour];
            if (!owner.Counter || owner.Item == first.Item)
                Findings.Copies.push_back(TStackedCopy{owner.Item, first.Item, owner.Counter});
        }
    }
}

} // namespace

void FindStackedCopies(const TDrawing& Drawing, const std::vector<TLedLetter>& Letters,
                       TLedMode Mode, TWorkBudget& Budget, TLetterFindings& Findings) {
    FindCopies(Drawing, Owners(Drawing, Letters), Mode, Budget, Findings);
    std::sort(Findings.Copies.begin(), Findings.Copies.end(),
              [](const TStackedCopy& X, const TStackedCopy& Y) {
                  return X.Copy != Y.Copy ? X.Copy < Y.Copy : X.Original < Y.Original;
              });
}

} // namespace kandilor
