// The product's letter fill against the straightforward one on generated
// drawings: the same layout to the last bit, or the same error.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/LedGeometry.h"
#include "tests/native/support/FillComparison.h"
#include "tests/native/support/LetterChecks.h"
#include "tests/native/support/ReferenceLetterFill.h"
#include "tests/native/support/TestRandom.h"

namespace kandilor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using test::TRandom;

// How the coordinates of one drawing are made.
enum class TScale { Integer, Real, Huge, Tiny };

struct TGenerator {
    TRandom& Random;
    TScale Scale;
    int NonFinitePercent; // chance per coordinate of a NaN or an infinity

    double Coordinate(double lo, double hi) {
        if (NonFinitePercent > 0 && Random.Chance(NonFinitePercent))
            return Random.Pick(std::vector<double>{kNaN, kInf, -kInf});
        switch (Scale) {
        case TScale::Integer: {
            const double v = std::floor(Random.Real(lo, hi + 1));
            // CorelDRAW hands out negative zeros now and then.
            return v == 0 && Random.Chance(20) ? -0.0 : v;
        }
        case TScale::Real:
            return Random.Real(lo, hi);
        case TScale::Huge:
            return Random.Real(lo, hi) * Random.Pick(std::vector<double>{1e150, 1e300, 1.7e308});
        case TScale::Tiny:
            return Random.Real(lo, hi) * 1e-9;
        }
        return 0;
    }

    TContour Finish(std::vector<TPointMm> points, bool closed) {
        TContour c;
        c.Points = std::move(points);
        c.Closed = closed;
        c.LengthMm = 1;
        c.MeasureBounds();
        // Boxes that disagree with the points never come from the reader;
        // the two fills must still agree on them.
        if (Random.Chance(2))
            c.Bounds.Top = c.Bounds.Bottom + (c.Bounds.Top - c.Bounds.Bottom) / 2;
        if (Random.Chance(2))
            c.Bounds.Bottom = c.Bounds.Top - (c.Bounds.Top - c.Bounds.Bottom) / 3;
        if (Random.Chance(1))
            std::swap(c.Bounds.Left, c.Bounds.Right);
        return c;
    }

    TContour RandomPolygon(double lo, double hi) {
        std::vector<TPointMm> points;
        const int n = Random.Int(1, 12);
        for (int k = 0; k < n; ++k)
            points.push_back({Coordinate(lo, hi), Coordinate(lo, hi)});
        // A first point repeated at the end only adds an edge of length 0.
        if (Random.Chance(15))
            points.push_back(points.front());
        return Finish(std::move(points), !Random.Chance(10));
    }

    // Squares, diamonds and stars around one centre: nested rings with
    // horizontal edges and vertices on shared heights.
    TContour Ring(double cx, double cy, double r) {
        std::vector<TPointMm> points;
        switch (Random.Int(0, 2)) {
        case 0:
            points = {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}};
            break;
        case 1:
            points = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
            break;
        default: {
            const int spikes = Random.Int(3, 9);
            for (int k = 0; k < 2 * spikes; ++k) {
                const double a = 3.141592653589793 * k / spikes;
                const double radius = k % 2 == 0 ? r : r / 2;
                points.push_back(
                    {cx + std::round(radius * std::cos(a)), cy + std::round(radius * std::sin(a))});
            }
        }
        }
        if (Random.Chance(50))
            std::reverse(points.begin(), points.end());
        return Finish(std::move(points), true);
    }

    TShape Shape(int contourBudget) {
        TShape shape;
        const double lo = Scale == TScale::Integer ? 0 : -50;
        const double hi = Scale == TScale::Integer ? 20 : 50;
        while (static_cast<int>(shape.size()) < contourBudget) {
            switch (Random.Int(0, 4)) {
            case 0:
                shape.push_back(RandomPolygon(lo, hi));
                break;
            case 1: {
                const double cx = Coordinate(lo, hi), cy = Coordinate(lo, hi);
                double r = Scale == TScale::Integer ? Random.Int(1, 12) : Random.Real(1, 30);
                if (Scale == TScale::Huge)
                    r *= 1e200;
                if (Scale == TScale::Tiny)
                    r *= 1e-9;
                for (int depth = Random.Int(1, 5); depth > 0 && r > 0; --depth) {
                    shape.push_back(Ring(cx, cy, r));
                    r = Scale == TScale::Integer ? r - Random.Int(1, 3)
                                                 : r * Random.Real(0.3, 0.95);
                }
                break;
            }
            case 2: {
                const double x = Coordinate(lo, hi), y = Coordinate(lo, hi);
                shape.push_back(Finish({{x, y},
                                        {x + Random.Int(0, 10), y},
                                        {x + Random.Int(0, 10), y + Random.Int(0, 10)},
                                        {x, y + Random.Int(0, 10)}},
                                       true));
                break;
            }
            case 3:
                if (!shape.empty())
                    shape.push_back(shape[static_cast<std::size_t>(
                        Random.Int(0, static_cast<int>(shape.size()) - 1))]);
                break;
            default: {
                // Flat, single-point and collinear contours.
                const double y = Coordinate(lo, hi);
                shape.push_back(
                    Finish({{Coordinate(lo, hi), y},
                            {Coordinate(lo, hi), y},
                            {Coordinate(lo, hi), Random.Chance(50) ? y : Coordinate(lo, hi)}},
                           true));
            }
            }
        }
        return shape;
    }
};

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

std::string Describe(const TDrawing& drawing) {
    std::ostringstream out;
    out.precision(17);
    for (const TShape& shape : drawing) {
        out << "shape\n";
        for (const TContour& c : shape) {
            out << (c.Closed ? "  closed" : "  open") << ' ' << c.Bounds << ':';
            for (const TPointMm& p : c.Points)
                out << ' ' << p;
            out << '\n';
        }
    }
    return out.str();
}

void ExpectSameFill(const TDrawing& drawing, TLedMode mode, double modulePitch, double rowPitch,
                    const std::string& what) {
    const std::string difference =
        test::FillDifference(test::ProductFill(drawing, mode, modulePitch, rowPitch),
                             test::ReferenceFill(drawing, mode, modulePitch, rowPitch));
    EXPECT_EQ(difference, "") << what << ", mode " << int(mode) << ", pitches " << modulePitch
                              << " / " << rowPitch << '\n'
                              << Describe(drawing);
    EXPECT_EQ(test::LetterDifference(drawing, mode, modulePitch, rowPitch), "")
        << what << ", mode " << int(mode) << ", pitches " << modulePitch << " / " << rowPitch
        << '\n'
        << Describe(drawing);
}

TEST(LetterFillProperty, ProductFillMatchesTheStraightforwardFill) {
    TRandom random(20240611);
    const std::vector<double> rowPitches{1, 2, 2.5, 5, 0.5, 3, 7, 0.25, 1e-6, 100};
    const std::vector<double> coarseRowPitches{1, 2, 2.5, 3, 5, 1e-6};
    const std::vector<double> modulePitches{1, 2, 5, 10, 0.3, 1e-5};
    for (int trial = 0; trial < 2000; ++trial) {
        const TScale scale =
            random.Pick(std::vector<TScale>{TScale::Integer, TScale::Integer, TScale::Integer,
                                            TScale::Real, TScale::Huge, TScale::Tiny});
        TGenerator generator{random, scale, random.Chance(15) ? random.Int(1, 10) : 0};
        TDrawing drawing;
        bool large = false;
        for (int s = random.Int(1, 3); s > 0; --s) {
            // Now and then a shape with many sub-paths, for the grid search.
            const bool many = random.Chance(8);
            large = large || many;
            drawing.push_back(generator.Shape(many ? random.Int(20, 150) : random.Int(1, 8)));
        }
        // Fine rows only for small drawings: the reference tries every edge
        // on every row.
        double rowPitch = random.Pick(large ? coarseRowPitches : rowPitches);
        double modulePitch = random.Pick(modulePitches);
        if (scale == TScale::Real && random.Chance(50))
            rowPitch = random.Real(0.2, 10);
        if (scale == TScale::Huge)
            rowPitch *= 1e300;
        if (scale == TScale::Tiny)
            rowPitch *= 1e-9, modulePitch *= 1e-9;
        if (random.Chance(2))
            rowPitch = random.Pick(std::vector<double>{0, -1, kNaN});
        for (TLedMode mode : {lmModule, lmStrip})
            ExpectSameFill(drawing, mode, modulePitch, rowPitch, "trial " + std::to_string(trial));
        if (HasFailure())
            return; // one drawing to look at is enough
    }
}

// Many sub-paths in one shape: a paragraph of letters with counters and
// islands, with duplicates and rings sharing corners, on integer rows.
TEST(LetterFillProperty, ParagraphsMatchTheStraightforwardFill) {
    TRandom random(77);
    for (int trial = 0; trial < 12; ++trial) {
        TGenerator generator{random, TScale::Integer, 0};
        TShape shape;
        const int letters = random.Int(50, 300);
        for (int k = 0; k < letters; ++k) {
            const double cx = (k % 25) * 30 + random.Int(0, 20),
                         cy = (k / 25) * 40 + random.Int(0, 20);
            double r = random.Int(5, 15);
            for (int depth = random.Int(1, 4); depth > 0 && r > 0; --depth) {
                shape.push_back(generator.Ring(cx, cy, r));
                if (random.Chance(5))
                    shape.push_back(shape.back());
                r -= random.Int(1, 4);
            }
            // A letter overlapping its neighbour, as in tight kerning.
            if (random.Chance(10))
                shape.push_back(generator.Ring(cx + 20, cy, random.Int(3, 12)));
        }
        // Shuffle so that parents come before and after their children.
        for (std::size_t k = shape.size(); k > 1; --k)
            std::swap(shape[k - 1],
                      shape[static_cast<std::size_t>(random.Int(0, static_cast<int>(k) - 1))]);
        for (TLedMode mode : {lmModule, lmStrip})
            ExpectSameFill({shape}, mode, 2, random.Pick(std::vector<double>{1, 2, 3}),
                           "paragraph " + std::to_string(trial));
        if (HasFailure())
            return;
    }
}

// A letter with a slit of zero width at x = 0: its row crosses the slit once
// at -0.0 (a vertex on the row, the edge leaving up and to the left) and once
// at +0.0. The sort treats them as equal, so which one ends the first run and
// which one starts the second depends on the order they reach it; the product
// must hand them over in the reference's order, whichever point the outline
// starts at and whichever way it runs.
TEST(LetterFillProperty, SignedZeroCrossingsKeepTheReferenceOrder) {
    const std::vector<TPointMm> slit{{-20, 0}, {20, 0},   {20, 10},  {1, 10},  {0, 5},
                                     {0, 2},   {-0.0, 2}, {-0.0, 5}, {-1, 10}, {-20, 10}};
    for (bool reversed : {false, true}) {
        for (std::size_t start = 0; start < slit.size(); ++start) {
            std::vector<TPointMm> points(slit.begin() + static_cast<std::ptrdiff_t>(start),
                                         slit.end());
            points.insert(points.end(), slit.begin(),
                          slit.begin() + static_cast<std::ptrdiff_t>(start));
            if (reversed)
                std::reverse(points.begin(), points.end());
            TContour letter;
            letter.Points = points;
            letter.Closed = true;
            letter.LengthMm = 1;
            letter.MeasureBounds();
            // A counter in the left half adds crossings of another contour.
            TContour counter = letter;
            counter.Points = {{-15, 4}, {-10, 4}, {-10, 6}, {-15, 6}};
            counter.MeasureBounds();
            // The case only bites while a run really ends or starts at -0.0;
            // walked the other way the slit's vertex edge starts above the row
            // and gives +0.0 like the other.
            const TLedLayout layout = test::ReferenceBuildLayout({{letter}}, lmStrip, 1, 10);
            bool negativeZero = false;
            for (const TLedRun& run : layout.Runs)
                negativeZero =
                    negativeZero || Bits(run.Left) == Bits(-0.0) || Bits(run.Right) == Bits(-0.0);
            EXPECT_EQ(negativeZero, !reversed) << "start " << start;
            for (const TShape& shape : {TShape{letter}, TShape{letter, counter}})
                ExpectSameFill({shape}, lmStrip, 1, 10,
                               "start " + std::to_string(start) + (reversed ? " reversed" : ""));
        }
    }
}

// Rings within rings, hundreds deep and in shuffled order: depth parity
// decides letter or counter all the way down.
TEST(LetterFillProperty, DeepNestingMatchesTheStraightforwardFill) {
    TRandom random(5);
    TGenerator generator{random, TScale::Integer, 0};
    TShape shape;
    for (int r = 400; r >= 1; --r)
        shape.push_back(generator.Ring(0, 0, r));
    for (std::size_t k = shape.size(); k > 1; --k)
        std::swap(shape[k - 1],
                  shape[static_cast<std::size_t>(random.Int(0, static_cast<int>(k) - 1))]);
    for (TLedMode mode : {lmModule, lmStrip})
        ExpectSameFill({shape}, mode, 3, 7, "deep nesting");
}

// The three limits in both fills: exactly at the limit, and one past it.
TEST(LetterFillProperty, LimitsMatchTheStraightforwardFill) {
    auto square = [](double a, double b, double c, double d) {
        TContour contour;
        contour.Points = {{a, b}, {c, b}, {c, d}, {a, d}};
        contour.Closed = true;
        contour.LengthMm = 1;
        contour.MeasureBounds();
        return contour;
    };
    const TDrawing cases[] = {
        {{square(0, 0, 1, 100000)}},
        {{square(0, 0, 1, 100000.01)}},
        {{square(0, 0, 1000000, 1)}},
        {{square(0, 0, 1000000.01, 1)}},
        {{square(0, 0, 1, 50000)}, {square(0, 0, 1, 50000)}},
        {{square(0, 0, 1, 50000)}, {square(0, 0, 1, 50000)}, {square(0, 0, 1, 1)}},
        {{square(0, 0, 1e308, 1e308), square(1, 1, 2, 2)}},
    };
    for (const TDrawing& drawing : cases)
        for (TLedMode mode : {lmModule, lmStrip})
            ExpectSameFill(drawing, mode, 1, 1, "limit case");
}

} // namespace
} // namespace kandilor
