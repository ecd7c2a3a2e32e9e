/*
 * Checks how a selection and a LED layout turn into a list of drawing operations in whole pixels.
 * PlanFor calls the planner with defaults that suit the tests, and the result is compared as a
 * whole plan or, through OpsOf, by one kind of operation. FitPreview, MapPoint and DotStep are
 * also called directly, since scale, rounding and thinning decide the pixels in the plans. The
 * expected coordinates are worked out by hand from a margin of 18 pixels on each side and a y axis
 * that is turned over. The tests share constants and helpers but no state.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "preview/PreviewPlan.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

// Colours and pens are spelled out here, so a change on the planner's side shows as a failed
// comparison.
constexpr TColor kBackground{0xEF, 0xF3, 0xF6};
constexpr TColor kGreyBlue{0x6A, 0x8C, 0xAA};
constexpr TColor kTeal{0x00, 0x6D, 0x71};
constexpr TPenStyle kOutlinePen{kGreyBlue, 1};
constexpr TPenStyle kTealPen{kTeal, 2};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The drawing is taken by value and moved in. The placeholder test passes a default
// TCorelSelection instead, as the case of nothing read.
TCorelSelection SelectionOf(TDrawing drawing) {
    TCorelSelection selection;
    selection.DocumentName = "Önizleme";
    selection.Drawing = std::move(drawing);
    return selection;
}

// The layout and the flag that it is current are separate arguments, so a test can hand over a
// filled layout and still have it ignored.
TPreviewPlan PlanFor(const TCorelSelection& selection, std::int32_t width, std::int32_t height,
                     TLedMode mode = lmModule, const TLedLayout& layout = {},
                     bool hasLayout = false) {
    return PlanPreview(selection, layout, hasLayout, mode, width, height, "Segoe UI");
}

// The expected plans start from this one rectangle over the full box; further operations are
// appended in drawing order.
TPreviewPlan Background(std::int32_t width, std::int32_t height) {
    return {TFillRectOp{{0, 0, width, height}, kBackground}};
}

// Picks out the operations of one kind in plan order. They are copied, so the plan passed in may
// be a temporary.
template <typename Op> std::vector<Op> OpsOf(const TPreviewPlan& plan) {
    std::vector<Op> ops;
    for (const TDrawOp& op : plan)
        if (const Op* held = std::get_if<Op>(&op))
            ops.push_back(*held);
    return ops;
}

TEST(PreviewPlan, PlaceholderWithNothingRead) {
    // The second box is far below forty pixels, yet the text is still planned: that limit concerns
    // drawings, not the placeholder.
    for (auto [width, height] : {std::pair{667, 317}, std::pair{3, 2}}) {
        const TDrawTextOp placeholder{"Seçim okunduğunda çizim burada görünür.",
                                      {0, 0, width, height},
                                      {"Segoe UI", 10, false},
                                      {0x4B, 0x58, 0x66},
                                      kBackground,
                                      {true, true, true, true}};
        TPreviewPlan expected = Background(width, height);
        expected.push_back(placeholder);
        EXPECT_EQ(PlanFor(TCorelSelection{}, width, height), expected) << width;
    }
}

TEST(PreviewPlan, BoxesUnderFortyPixelsShowTheBackgroundOnly) {
    const TCorelSelection square = SelectionOf({{Square(0, 0, 100, 100)}});
    // One side under the limit is enough, so width and height are each tried alone at 39.
    EXPECT_EQ(PlanFor(square, 39, 300), Background(39, 300));
    EXPECT_EQ(PlanFor(square, 300, 39), Background(300, 39));

    // At 40 x 40 the square fits the 4 x 4 pixels inside the margins.
    TPreviewPlan expected = Background(40, 40);
    // Margins of 18 leave 40 - 36 = 4 pixels for 100 mm. The corner (0, 0) comes first and lands
    // at the bottom left, (18, 22), because y grows downwards on screen.
    expected.push_back(
        TPolylineOp{{{18, 22}, {22, 22}, {22, 18}, {18, 18}, {18, 22}}, kOutlinePen});
    EXPECT_EQ(PlanFor(square, 40, 40), expected);
}

TEST(PreviewPlan, SquareIsScaledAndCentred) {
    const TCorelSelection square = SelectionOf({{Square(0, 0, 100, 100)}});
    // Inside the margins there are 400 x 200 pixels, so the height decides: 200 / 100 = 2 pixels
    // per mm. The square is then 200 wide, and half of the 200 left over plus the margin puts it
    // at 118.
    const TPreviewFit fit = FitPreview(DrawingBounds(square.Drawing), 436, 236);
    EXPECT_EQ(fit.Scale, 2);
    EXPECT_EQ(fit.OffsetX, 118);
    EXPECT_EQ(fit.OffsetY, 18);

    TPreviewPlan expected = Background(436, 236);
    expected.push_back(
        TPolylineOp{{{118, 218}, {318, 218}, {318, 18}, {118, 18}, {118, 218}}, kOutlinePen});
    EXPECT_EQ(PlanFor(square, 436, 236), expected);
}

TEST(PreviewPlan, HorizontalLineRunsThroughTheMiddle) {
    // The drawing has no height, so the width alone sets the scale, 400 / 100 = 4, and the line
    // runs from 18 to 418. Its y is half the box's height.
    const TCorelSelection line = SelectionOf({{OpenPath({{0, 50}, {100, 50}})}});
    // 101 / 2 = 50.5 goes to the even 50, 103 / 2 = 51.5 to the even 52.
    for (auto [height, y] : {std::pair{236, 118}, std::pair{101, 50}, std::pair{103, 52}}) {
        const auto lines = OpsOf<TPolylineOp>(PlanFor(line, 436, height));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Points, (std::vector<TScreenPoint>{{18, y}, {418, y}})) << height;
    }
}

TEST(PreviewPlan, TinyDrawingIsScaledAsOneMillimetreButCentredByItsExtent) {
    // An extent of 0.5 mm counts as 1 mm for the scale, 200 / 1 = 200, which draws the square 100
    // pixels wide. Centring uses these real 100 pixels: (436 - 100) / 2 = 168 and (236 - 100) / 2
    // = 68.
    const TCorelSelection tiny = SelectionOf({{Square(0, 0, 0.5, 0.5)}});
    const TPreviewFit fit = FitPreview(DrawingBounds(tiny.Drawing), 436, 236);
    EXPECT_EQ(fit.Scale, 200);
    EXPECT_EQ(fit.OffsetX, 168);
    EXPECT_EQ(fit.OffsetY, 68);
    const auto lines = OpsOf<TPolylineOp>(PlanFor(tiny, 436, 236));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, (std::vector<TScreenPoint>{
                                   {168, 168}, {268, 168}, {268, 68}, {168, 68}, {168, 168}}));
}

TEST(PreviewPlan, MapPointRoundsHalvesToEven) {
    TPreviewFit fit;
    fit.Scale = 1;
    // The two values beside 2.5 are its neighbours as doubles and must not be taken for halves;
    // -7.6 tells rounding from cutting off the fraction.
    const std::pair<double, std::int32_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {-7.6, -8},
    };
    for (auto [value, expected] : cases) {
        // The y axis is turned over, so the negated value has to give the same pixel as X does.
        const std::optional<TScreenPoint> point = fit.MapPoint(value, -value);
        ASSERT_TRUE(point.has_value()) << value;
        EXPECT_EQ(point->X, expected) << value;
        EXPECT_EQ(point->Y, expected) << value;
    }
}

TEST(PreviewPlan, OutlinesFollowModeAndClosure) {
    // The taller shape comes first; the y axis is turned, so it reaches the top.
    const TCorelSelection selection =
        SelectionOf({{Square(0, 0, 100, 100), OpenPath({{10, 10}, {20, 10}, {20, 20}, {10, 20}})},
                     {Square(0, -50, 100, -10)}});

    const TPreviewPlan letters = PlanFor(selection, 436, 236, lmStrip);
    const auto lines = OpsOf<TPolylineOp>(letters);
    ASSERT_EQ(lines.size(), 3u);
    for (const TPolylineOp& line : lines)
        EXPECT_EQ(line.Pen, kOutlinePen) << line;
    // A closed contour ends on its first point again, making five points of four corners. The open
    // path below keeps its four and gets no closing edge.
    EXPECT_EQ(lines[0].Points.size(), 5u);
    EXPECT_EQ(lines[0].Points.front(), lines[0].Points.back());
    EXPECT_EQ(lines[1].Points.size(), 4u);
    EXPECT_NE(lines[1].Points.front(), lines[1].Points.back());
    EXPECT_EQ(lines[0].Points[2].Y, 18); // the top of the first square at the top margin
    // The lower shape lies further down the screen: at 200 / 150 pixels per mm its first corner, y
    // = -50, maps to 218, while y = 0 of the first square maps to 151.
    EXPECT_GT(lines[2].Points[0].Y, lines[0].Points[0].Y);

    // Path mode: teal outlines of width 2, and never the layout.
    TLedLayout layout;
    layout.Runs = {{0, 100, 50, 0}};
    // Path mode has to give the same plan whether or not the layout is said to be current.
    for (bool hasLayout : {false, true}) {
        const TPreviewPlan paths = PlanFor(selection, 436, 236, lmPath, layout, hasLayout);
        TPreviewPlan expected = Background(436, 236);
        // Taken by copy, since the pen is changed and the second pass needs the recorded lines as
        // they were.
        for (TPolylineOp line : lines) {
            line.Pen = kTealPen;
            expected.push_back(line);
        }
        EXPECT_EQ(paths, expected);
    }
}

TEST(PreviewPlan, StripRowsAreTwoPointLines) {
    const TCorelSelection square = SelectionOf({{Square(0, 0, 100, 100)}});
    TLedLayout layout;
    // A run holds its start, its end, its height and a module count. At 2 pixels per mm from (118,
    // 218), the first becomes 118 to 318 at 218 - 50 = 168, the second 138 to 298 at 218 - 150 =
    // 68.
    layout.Runs = {{0, 100, 25, 0}, {10, 90, 75, 0}};
    layout.Meters = 0.18;

    const TPreviewPlan plan = PlanFor(square, 436, 236, lmStrip, layout, true);
    TPreviewPlan expected = Background(436, 236);
    expected.push_back(
        TPolylineOp{{{118, 218}, {318, 218}, {318, 18}, {118, 18}, {118, 218}}, kOutlinePen});
    expected.push_back(TPolylineOp{{{118, 168}, {318, 168}}, kTealPen});
    expected.push_back(TPolylineOp{{{138, 68}, {298, 68}}, kTealPen});
    EXPECT_EQ(plan, expected);

    // Without a current layout only the outline is drawn.
    EXPECT_EQ(OpsOf<TPolylineOp>(PlanFor(square, 436, 236, lmStrip, layout, false)).size(), 1u);
}

TEST(PreviewPlan, ModuleDotsSitAtCellCentres) {
    // 30 x 20 mm in 436 x 236: 10 pixels per mm, left edge at 68, top at 18.
    const TCorelSelection box = SelectionOf({{Square(0, 0, 30, 20)}});
    TLedLayout layout;
    // Three modules on 30 mm make cells of 10 mm with centres at 5, 15 and 25 mm, that is 118, 218
    // and 318 pixels. Each box reaches from 2 before the centre to 3 after it. The second run has
    // no modules and adds no dot.
    layout.Runs = {{0, 30, 10, 3}, {0, 30, 5, 0}};
    layout.Modules = 3;
    const auto dots = OpsOf<TEllipseOp>(PlanFor(box, 436, 236, lmModule, layout, true));
    EXPECT_EQ(dots, (std::vector<TEllipseOp>{{{116, 116, 121, 121}, kTealPen, kTeal},
                                             {{216, 116, 221, 121}, kTealPen, kTeal},
                                             {{316, 116, 321, 121}, kTealPen, kTeal}}));
}

TEST(PreviewPlan, DotStepBoundsTheDots) {
    // The step is the module count divided by 30000 and rounded up, so 30001 already gives 2. It
    // is at least 1, also for zero and negative counts, and is held at the 32-bit maximum where
    // the quotient would not fit.
    const std::pair<std::int64_t, std::int32_t> steps[] = {
        {0, 1},
        {-5, 1},
        {1, 1},
        {30000, 1},
        {30001, 2},
        {45000, 2},
        {60000, 2},
        {90000, 3},
        {90001, 4},
        {100000000000, 3333334},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (auto [modules, step] : steps)
        EXPECT_EQ(DotStep(modules), step) << modules;

    const TCorelSelection box = SelectionOf({{Square(0, 0, 30, 20)}});
    TLedLayout layout;
    // The runs hold 5 + 2 = 7 modules, while the step follows the total set in the loop: steps 1,
    // 2 and 3 leave 7, 4 and 3 dots.
    layout.Runs = {{0, 30, 10, 5}, {0, 30, 15, 2}};
    for (auto [modules, count] : {std::pair<std::int64_t, std::size_t>{30000, 7},
                                  std::pair<std::int64_t, std::size_t>{45000, 4},
                                  std::pair<std::int64_t, std::size_t>{90000, 3}}) {
        layout.Modules = modules;
        EXPECT_EQ(OpsOf<TEllipseOp>(PlanFor(box, 436, 236, lmModule, layout, true)).size(), count)
            << modules;
    }
}

TEST(PreviewPlan, UndrawableCoordinatesAreLeftOut) {
    // A contour with a NaN point is dropped; the others still draw.
    TContour broken = Square(0, 0, 10, 10);
    // Changed after the contour was built and without measuring its bounds again, so the fit is
    // not touched by the NaN.
    broken.Points[2].X = kNaN;
    const TCorelSelection selection = SelectionOf({{Square(0, 0, 100, 100), broken}});
    const auto lines = OpsOf<TPolylineOp>(PlanFor(selection, 436, 236));
    ASSERT_EQ(lines.size(), 1u);
    // The same pixel as for the square alone, so the dropped contour has not shifted the rest.
    EXPECT_EQ(lines[0].Points.front(), (TScreenPoint{118, 218}));

    // Bounds overflowing to an infinite extent leave no drawable point.
    const TCorelSelection huge =
        SelectionOf({{Square(-1e308, 0, 1e308, 10)}, {Square(0, 0, kInf, 10)}});
    // From -1e308 to 1e308 is 2e308, more than a double can hold, so the extent becomes infinite
    // although both ends are finite.
    EXPECT_TRUE(OpsOf<TPolylineOp>(PlanFor(huge, 436, 236)).empty());

    // Finite points far outside their stored bounds are held inside GDI's range.
    TContour stray = Square(0, 0, 100, 100);
    stray.Points[1].X = 1e300;
    stray.Points[3].X = -1e300;
    const auto held = OpsOf<TPolylineOp>(PlanFor(SelectionOf({{stray}}), 436, 236));
    ASSERT_EQ(held.size(), 1u);
    // Unlike the contour with a NaN, this one is kept whole: its far points are clamped to the
    // limit on their own side.
    EXPECT_EQ(held[0].Points[1].X, kPreviewCoordinateLimit);
    EXPECT_EQ(held[0].Points[3].X, -kPreviewCoordinateLimit);

    // Dots whose centre cannot be placed are skipped; a contour without
    // points draws nothing.
    TLedLayout layout;
    // The first run has no finite centre and the second no finite height. The third places its
    // module at (50, 50) mm, pixel (218, 118), which gives the one expected dot.
    layout.Runs = {{0, kInf, 10, 2}, {0, 100, kNaN, 1}, {0, 100, 50, 1}};
    layout.Modules = 4;
    const TCorelSelection square = SelectionOf({{Square(0, 0, 100, 100), TContour{}}});
    const TPreviewPlan plan = PlanFor(square, 436, 236, lmModule, layout, true);
    EXPECT_EQ(OpsOf<TPolylineOp>(plan).size(), 1u);
    EXPECT_EQ(OpsOf<TEllipseOp>(plan),
              (std::vector<TEllipseOp>{{{216, 116, 221, 121}, kTealPen, kTeal}}));
}

} // namespace
} // namespace kandilor
