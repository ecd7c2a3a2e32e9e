// Drawings at the far end of what a reading can deliver: cubics that halve
// to the depth limit in every piece, and selections of ten thousand shapes.
// Each must read and lay out to the end.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corel/CorelCurves.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingBuilder.h"
#include "estimate/Recalculation.h"
#include "geometry/LedGeometry.h"
#include "standin/StandinCorel.h"

namespace kandilor {
namespace {

constexpr std::size_t kPointsPerDeepCubic = std::size_t{1} << 16;

TCorelCurveElement Element(std::int32_t Type, double X, double Y) {
    TCorelCurveElement element{};
    element.X = X;
    element.Y = Y;
    element.ElementType = Type;
    return element;
}

// A teardrop loop from (X, Y) back to itself through control points Size
// up and Size to either side: it bends in both axes along its whole length,
// so with a Size of 10^11 mm or more every piece still lies far off its
// chord at depth 15 and the halving stops only at the depth limit.
std::vector<TCorelCurveElement> Loop(double X, double Y, double Size) {
    return {Element(kCurveElementStart, X, Y), Element(kCurveElementControl, X + Size, Y + Size),
            Element(kCurveElementControl, X - Size, Y + Size),
            Element(kCurveElementCubicEnd, X, Y)};
}

TContour ContourOf(const std::vector<TCorelCurveElement>& Elements, bool Closed) {
    TContour contour;
    contour.Points = CurveInfoToPoints(Elements, 1, 0, 0);
    contour.Closed = Closed;
    contour.LengthMm = 1;
    contour.MeasureBounds();
    return contour;
}

TEST(PathologicalDrawing, EveryCubicStopsAtTwoToTheSixteenPoints) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double max = std::numeric_limits<double>::max();
    struct TCase {
        const char* What;
        double ControlX;
        double ControlY;
    };
    const TCase cases[] = {
        {"control points 10^12 mm away", 0, 1e12},
        {"NaN control points", nan, nan},
        {"infinite control points", inf, -inf},
        {"control points at the largest double", max, -max},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<TPointMm> points = CurveInfoToPoints(
            {Element(kCurveElementStart, 0, 0),
             Element(kCurveElementControl, c.ControlX, c.ControlY),
             Element(kCurveElementControl, c.ControlY, c.ControlX),
             Element(kCurveElementCubicEnd, 100, 0), Element(kCurveElementLineEnd, 0, 0)},
            1, 0, 0);
        // The start, one cubic at the depth limit, the closing line end.
        ASSERT_EQ(points.size(), 1 + kPointsPerDeepCubic + 1);
        EXPECT_EQ(points[kPointsPerDeepCubic], (TPointMm{100, 0}));
        EXPECT_EQ(points.back(), (TPointMm{0, 0}));
    }
}

TEST(PathologicalDrawing, LettersOfDeepCubicsLayOutToTheEnd) {
    // A loop-shaped letter 7.5 x 10^11 mm high with a loop-shaped counter
    // in its middle, each of one cubic, and an open loop in a second shape.
    const TContour letter = ContourOf(Loop(0, 0, 1e12), true);
    const TContour counter = ContourOf(Loop(0, 2e11, 1e11), true);
    const TContour open = ContourOf(Loop(1e12, 0, 1e12), false);
    for (const TContour* contour : {&letter, &counter, &open})
        ASSERT_EQ(contour->Points.size(), 1 + kPointsPerDeepCubic);
    const TDrawing drawing = {{letter, counter}, {open}};

    // Rows 10^8 mm apart: 7500 rows over the letter; the 750 rows through
    // the counter are cut in two.
    const TLedLayout modules = BuildLayout(drawing, lmModule, 1e6, 1e8);
    const TLedLayout strip = BuildLayout(drawing, lmStrip, 0, 1e8);
    EXPECT_EQ(modules.SkippedOpenPaths, 1);
    EXPECT_EQ(strip.SkippedOpenPaths, 1);
    ASSERT_EQ(modules.Runs.size(), strip.Runs.size());
    EXPECT_EQ(modules.Runs.size(), 7500u + 750u);
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < modules.Runs.size(); ++k) {
        const TLedRun& run = modules.Runs[k];
        EXPECT_GT(run.Right - run.Left, 0.000001);
        EXPECT_GE(run.ModuleCount, 1);
        EXPECT_EQ(run.Left, strip.Runs[k].Left);
        EXPECT_EQ(run.Right, strip.Runs[k].Right);
        sum += run.ModuleCount;
    }
    EXPECT_EQ(modules.Modules, sum);
    EXPECT_GT(strip.Meters, 0);
    EXPECT_DOUBLE_EQ(BuildLayout(drawing, lmPath, 0, 0).Meters, 0.003);
}

TDrawingCurve Square(double X, double Y) {
    return TDrawingPathBuilder()
        .MoveTo(X, Y)
        .LineTo(X + 10, Y)
        .LineTo(X + 10, Y + 10)
        .LineTo(X, Y + 10)
        .Close()
        .Build();
}

// Ten thousand 10 mm squares on a grid of 100 columns, 20 mm apart.
std::vector<TDrawingShape> TenThousandSquares() {
    std::vector<TDrawingShape> shapes;
    // GCC 12 at -O3 inlines std::string's insert behind "..." + std::string and
    // raises a false -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int i = 0; i < 10000; ++i)
        shapes.push_back(
            DrawingCurveShape("S" + std::to_string(i), Square(20.0 * (i % 100), 20.0 * (i / 100))));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return shapes;
}

void ExpectTenThousandLetters(const TDrawingModel& Model) {
    TStandinCorel corel(Model);
    const TCorelSelection selection = ReadCorelSelection(corel);
    EXPECT_EQ(corel.LiveReferences(), 0);
    ASSERT_EQ(selection.Drawing.size(), 10000u);
    EXPECT_EQ(selection.SkippedShapes, 0);
    for (std::size_t i = 0; i < selection.Drawing.size(); ++i) {
        ASSERT_EQ(selection.Drawing[i].size(), 1u);
        EXPECT_EQ(
            selection.Drawing[i][0].Bounds,
            (TBoundsMm{20.0 * static_cast<double>(i % 100), 20.0 * static_cast<double>(i / 100),
                       20.0 * static_cast<double>(i % 100) + 10,
                       20.0 * static_cast<double>(i / 100) + 10}));
    }

    // Two rows of two modules in every letter.
    TRecalcInputs inputs(lmModule, selection);
    inputs.ModulePitchText = "5";
    inputs.RowPitchText = "5";
    inputs.VoltageText = "12";
    inputs.WattsText = "0,5";
    inputs.ReserveText = "0";
    const TRecalcResult result = RecalculateResults(inputs);
    EXPECT_EQ(result.SelectionText, "Tabela  ·  10000 vektör nesne  ·  1990,0 × 1990,0 mm");
    EXPECT_EQ(result.QuantityText, "40000 adet");
    EXPECT_EQ(result.Layout.Runs.size(), 20000u);
    EXPECT_EQ(result.PowerText, "Yük 20000,00 W   ·   Trafo 12 V DC / en az 1666,67 A (20000,0 W)");
}

TEST(PathologicalDrawing, TenThousandSelectedShapesAreReadToTheEnd) {
    ExpectTenThousandLetters(
        DrawingModel(DrawingDocument("Tabela", kCorelUnitMillimetre, TenThousandSquares())));
}

TEST(PathologicalDrawing, AGroupOfTenThousandMembersIsReadToTheEnd) {
    ExpectTenThousandLetters(DrawingModel(DrawingDocument(
        "Tabela", kCorelUnitMillimetre, {DrawingGroup("G", TenThousandSquares())})));
}

} // namespace
} // namespace kandilor
