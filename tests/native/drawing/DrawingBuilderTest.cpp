/*
 * Checks the drawing builder and the records derived from it against numbers worked by hand. A
 * path is chained from its start point through lines and cubics to Build, and the finished
 * sub-paths are read for segments, length and closed flag. Further tests turn sub-paths into
 * element lists and those into 32-byte records, then expect CompleteSubPath to fill in the length
 * and the same bytes. The last one pins the millimetre factors of the unit codes.
 */
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DrawingBuilder.h"

namespace kandilor {
namespace {

TEST(DrawingPathBuilderTest, CloseEndsTheSubPathOnItsStart) {
    const TDrawingCurve curve =
        TDrawingPathBuilder().MoveTo(0, 0).LineTo(10, 0).LineTo(10, 5).Close().Build();
    ASSERT_EQ(curve.SubPaths.size(), 1u);
    const TDrawingSubPath& subPath = curve.SubPaths[0];
    EXPECT_TRUE(subPath.Closed);
    ASSERT_EQ(subPath.Segments.size(), 3u);
    EXPECT_EQ(subPath.Segments.back().End, (TDrawingPoint{0, 0}));
    // The closing edge counts as a segment of its own: 10 + 5 + sqrt(125), about 26.18.
    EXPECT_DOUBLE_EQ(subPath.Length, 10 + 5 + std::hypot(10, 5));
}

TEST(DrawingPathBuilderTest, CloseAddsNothingWhenAlreadyBackAtTheStart) {
    const TDrawingCurve curve =
        TDrawingPathBuilder().MoveTo(1, 1).LineTo(4, 1).LineTo(1, 1).Close().Build();
    // The second line already ends on (1, 1), so a third segment here would have no length.
    EXPECT_EQ(curve.SubPaths[0].Segments.size(), 2u);
}

TEST(DrawingPathBuilderTest, EverySubPathIsMeasuredOnItsOwn) {
    const TDrawingCurve curve =
        TDrawingPathBuilder().MoveTo(0, 0).LineTo(3, 4).MoveTo(10, 10).LineTo(10, 12).Build();
    ASSERT_EQ(curve.SubPaths.size(), 2u);
    // The jump from (3, 4) to (10, 10) belongs to neither sub-path: 5 is the 3-4-5 triangle, 2 is
    // 12 - 10.
    EXPECT_DOUBLE_EQ(curve.SubPaths[0].Length, 5);
    EXPECT_DOUBLE_EQ(curve.SubPaths[1].Length, 2);
    EXPECT_FALSE(curve.SubPaths[1].Closed);
}

TEST(DrawingPathBuilderTest, CubicLengthIsTheArcNotTheControlPolygon) {
    // Control points on the chord: the arc is the chord itself.
    const TDrawingCurve straight =
        TDrawingPathBuilder().MoveTo(0, 0).CubicTo(1, 0, 2, 0, 3, 0).Build();
    EXPECT_NEAR(straight.SubPaths[0].Length, 3, 1e-12);
    // The usual quarter-circle cubic: within 0.03 % of pi/2.
    const double k = 0.5522847498;
    const TDrawingCurve quarter =
        TDrawingPathBuilder().MoveTo(1, 0).CubicTo(1, k, k, 1, 0, 1).Build();
    // The control polygon would measure about 0.552 + 0.633 + 0.552 = 1.738 against 1.571, far
    // outside this tolerance of about 0.0005.
    EXPECT_NEAR(quarter.SubPaths[0].Length, std::numbers::pi / 2, std::numbers::pi / 2 * 3e-4);
}

TEST(DrawingPathBuilderTest, LineWithoutStartIsAProgrammingError) {
    EXPECT_THROW(TDrawingPathBuilder().LineTo(1, 1), std::logic_error);
}

TEST(DrawingCurveInfoTest, ListsStartLinesAndCubicTriples) {
    const TDrawingCurve curve =
        TDrawingPathBuilder().MoveTo(0, 0).LineTo(5, 0).CubicTo(6, 1, 6, 2, 5, 3).Build();
    // One cubic becomes three elements, two control points and then its end, so a start, a line
    // and a cubic give 1 + 1 + 3 = 5.
    const std::vector<TDrawingCurveElement> expected = {
        {0, 0, kCurveElementStart, 0, 0},    {5, 0, kCurveElementLineEnd, 0, 0},
        {6, 1, kCurveElementControl, 0, 0},  {6, 2, kCurveElementControl, 0, 0},
        {5, 3, kCurveElementCubicEnd, 0, 0},
    };
    EXPECT_EQ(CurveElementsOf(curve.SubPaths[0]), expected);
}

TEST(DrawingCurveInfoTest, EncodesThirtyTwoByteRecords) {
    const std::vector<std::byte> bytes =
        EncodeCurveInfo({{1.5, -2.25, kCurveElementControl, 7, 0xA5}});
    ASSERT_EQ(bytes.size(), 32u);
    double x = 0;
    double y = 0;
    std::int32_t type = 0;
    std::int32_t nodeType = 0;
    // Copied out by offset, since a byte buffer promises no alignment for a double.
    std::memcpy(&x, bytes.data(), 8);
    std::memcpy(&y, bytes.data() + 8, 8);
    std::memcpy(&type, bytes.data() + 16, 4);
    std::memcpy(&nodeType, bytes.data() + 20, 4);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.25);
    EXPECT_EQ(type, kCurveElementControl);
    EXPECT_EQ(nodeType, 7);
    EXPECT_EQ(bytes[24], std::byte{0xA5});
    for (std::size_t i = 25; i < 32; ++i)
        EXPECT_EQ(bytes[i], std::byte{0}) << i;
}

TEST(DrawingCurveInfoTest, CompletedSubPathAnswersItsOwnSegments) {
    TDrawingSubPath subPath;
    subPath.Start = {2, 2};
    subPath.Segments.push_back({kCorelSegmentLine, {}, {}, {2, 6}});
    CompleteSubPath(subPath);
    EXPECT_DOUBLE_EQ(subPath.Length, 4);
    EXPECT_EQ(subPath.CurveInfo, EncodeCurveInfo(CurveElementsOf(subPath)));
    // Two records of 32 bytes: the start point and the end of the line.
    EXPECT_EQ(subPath.CurveInfo.size(), 64u);

    // Without segments not even the start point gets a record.
    TDrawingSubPath empty;
    CompleteSubPath(empty);
    EXPECT_TRUE(empty.CurveInfo.empty());
    EXPECT_EQ(empty.Length, 0);
}

TEST(DrawingUnitsTest, KnowsCorelDrawsUnitCodes) {
    EXPECT_EQ(CorelMillimetresPerUnit(kCorelUnitInch), 25.4);
    EXPECT_EQ(CorelMillimetresPerUnit(kCorelUnitFoot), 304.8);
    EXPECT_EQ(CorelMillimetresPerUnit(kCorelUnitMillimetre), 1.0);
    EXPECT_EQ(CorelMillimetresPerUnit(kCorelUnitCentimetre), 10.0);
    EXPECT_EQ(CorelMillimetresPerUnit(kCorelUnitMetre), 1000.0);
    // 25.4 / 72 has no exact binary value, so this factor is compared with a tolerance.
    EXPECT_DOUBLE_EQ(*CorelMillimetresPerUnit(kCorelUnitPoint) * 72, 25.4);
    EXPECT_FALSE(CorelMillimetresPerUnit(5).has_value());
    EXPECT_FALSE(CorelMillimetresPerUnit(0).has_value());
}

} // namespace
} // namespace kandilor
