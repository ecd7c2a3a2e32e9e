#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderFixtures.h"
#include "automation/MemberAccess.h"
#include "corel/CorelCurves.h"

namespace kandilor {
namespace {

using P = TPointMm;
using test::LineCurve;
using test::SquareCurve;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One curve shape "C", reached up to its shape before the record is cleared,
// so the record holds only what reading its curve costs.
class TCurveReading {
public:
    explicit TCurveReading(TDrawingCurve Curve)
        : FCorel(DrawingModel(DrawingDocument("D", kCorelUnitMillimetre,
                                              {DrawingCurveShape("C", std::move(Curve))}))) {
        FApplication = FCorel.Connect("CorelDRAW.Application");
        FShape = GetItem(
            *GetObjectMember(*GetObjectMember(*FApplication, "ActiveDocument"), "SelectionRange"),
            1);
        // Must come after the shape is fetched: the expected call lists start at "C Get Curve", so
        // the connect and selection calls above may not remain in the record.
        FCorel.ClearCalls();
    }

    // Fetches Curve anew and fills a fresh vector, so results never mix between reads, while the
    // call record keeps growing. If the reader throws, the partly filled vector is lost; a test
    // that needs it has to call AppendCurveContours itself.
    std::vector<TContour> Read(double Scale = 1, double OffsetX = 0, double OffsetY = 0) {
        std::vector<TContour> contours;
        AppendCurveContours(FShape->Get("Curve"), contours, Scale, OffsetX, OffsetY);
        return contours;
    }

    // The members read from one object, in order.
    std::vector<std::string> MembersOf(const std::string& Object) const {
        // Matches the object's full path exactly: asking for "C.Curve.SubPaths(1)" leaves out
        // calls on its Segments or StartNode, which have paths of their own.
        std::vector<std::string> members;
        for (const TStandinCall& call : FCorel.Calls())
            if (call.Object == Object)
                members.push_back(call.Member);
        return members;
    }

    TStandinCorel& Corel() { return FCorel; }

private:
    TStandinCorel FCorel;
    TAutomationObject FApplication;
    TAutomationObject FShape;
};

// Empty, null and a null object all count as "no curve" and are passed over silently. A value of
// another kind, here text, raises a conversion error instead of being taken for a missing curve.
TEST(AppendCurveContoursTest, NoCurveAppendsNothing) {
    std::vector<TContour> contours;
    AppendCurveContours(TAutomationValue(), contours, 1, 0, 0);
    AppendCurveContours(TAutomationValue::Null(), contours, 1, 0, 0);
    AppendCurveContours(TAutomationValue::Object(nullptr), contours, 1, 0, 0);
    EXPECT_TRUE(contours.empty());
    EXPECT_THROW(AppendCurveContours(TAutomationValue::String("eğri"), contours, 1, 0, 0),
                 EConversionError);
}

TEST(AppendCurveContoursTest, CurveInfoPathAloneReadsAKeptSubPath) {
    TCurveReading reading(SquareCurve(0, 0, 10));
    const std::vector<TContour> contours = reading.Read();
    // The list is compared whole, so any extra call fails the test. Segments and StartNode are
    // absent from it: a usable array makes the walk unnecessary.
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<std::string> expected = {
        "C Get Curve",
        "C.Curve Get SubPaths",
        "C.Curve.SubPaths Get Count",
        "C.Curve.SubPaths GetIndexed Item(1)",
        "C.Curve.SubPaths(1) Get Length",
        "C.Curve.SubPaths(1) Get Closed",
        "C.Curve.SubPaths(1) CurveInfo GetCurveInfo",
    };
    EXPECT_EQ(reading.Corel().CallTexts(), expected);
    // The document and selection range fetched in the constructor were temporaries, released at
    // the end of that statement, so a count above 2 means the reader kept something.
    EXPECT_EQ(reading.Corel().LiveReferences(), 2) << "only the test's own application and shape";
}

TEST(AppendCurveContoursTest, SubPathsWithoutARealPositiveLengthAreDroppedUnread) {
    TDrawingCurve curve = TDrawingPathBuilder()
                              .MoveTo(0, 0)
                              .LineTo(1, 0)
                              .MoveTo(0, 1)
                              .LineTo(1, 1)
                              .MoveTo(0, 2)
                              .LineTo(1, 2)
                              .MoveTo(0, 3)
                              .LineTo(1, 3)
                              .MoveTo(0, 4)
                              .LineTo(1, 4)
                              .Build();
    const double lengths[] = {0, -2, kNaN, kInf};
    // Overwrites the lengths of the first four sub-paths; the fifth keeps the one from the builder
    // and is the sole survivor, recognised by its start at (0, 4).
    for (std::size_t i = 0; i < 4; ++i)
        curve.SubPaths[i].Length = lengths[i];
    TCurveReading reading(curve);
    const std::vector<TContour> contours = reading.Read();
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].Points.front(), (P{0, 4}));
    // Length being the single member read proves that the check comes before Closed and the curve
    // info, so a dropped sub-path costs one call.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(" + std::to_string(i) + ")"),
                  (std::vector<std::string>{"Length"}))
            << "sub-path " << i;
}

// The square has a usable length of its own, as the test above shows by keeping it, so the scale
// alone causes the drop. A negative scale is covered as well as the two in the name.
TEST(AppendCurveContoursTest, ScaleOfZeroOrNaNDropsEverySubPath) {
    for (double scale : {0.0, -1.0, kNaN}) {
        TCurveReading reading(SquareCurve(0, 0, 10));
        EXPECT_TRUE(reading.Read(scale).empty()) << scale;
    }
}

TEST(AppendCurveContoursTest, BrokenCurveInfoFallsBackToTheSegments) {
    struct TCase {
        const char* Name;
        std::vector<TDrawingCurveElement> Elements;
    };
    // Positions far from the segments' own, so a wrongly used array shows.
    const std::vector<TCase> cases = {
        {"no array", {}},
        {"one element", {{100, 100, 0}}},
        {"first element not a start", {{100, 100, 1}, {200, 100, 1}}},
        {"a second start", {{100, 100, 0}, {200, 100, 1}, {100, 100, 0}}},
        {"a lone cubic end", {{100, 100, 0}, {200, 100, 2}}},
        {"a control point not followed by 3, 2", {{100, 100, 0}, {150, 150, 3}, {200, 100, 1}}},
    };
    for (const TCase& c : cases) {
        TDrawingCurve curve = TDrawingPathBuilder().MoveTo(0, 0).LineTo(4, 0).LineTo(4, 3).Build();
        // Swaps the array and leaves the segments and length intact, so the length check still
        // passes and the 4 by 3 corner can come from the segments alone.
        curve.SubPaths[0].CurveInfo = EncodeCurveInfo(c.Elements);
        TCurveReading reading(curve);
        const std::vector<TContour> contours = reading.Read();
        ASSERT_EQ(contours.size(), 1u) << c.Name;
        EXPECT_EQ(contours[0].Points, (std::vector<P>{{0, 0}, {4, 0}, {4, 3}})) << c.Name;
        // The array is tried first and the walk follows within the same read; Length and Closed
        // are not asked for again.
        const std::vector<std::string> expected = {"Length", "Closed", "GetCurveInfo", "Segments",
                                                   "StartNode"};
        EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1)"), expected) << c.Name;
    }
}

TEST(AppendCurveContoursTest, SegmentWalkReadsEachSegmentInOrder) {
    TDrawingCurve curve = TDrawingPathBuilder().MoveTo(0, 0).LineTo(4, 0).Build();
    // An empty array sends the reader to the walk.
    curve.SubPaths[0].CurveInfo.clear();
    TCurveReading reading(curve);
    reading.Read();
    // The end node is read before the type, and a straight segment costs nothing after Type. The
    // start node is read once, ahead of the loop over segments.
    const std::vector<std::string> expected = {
        "C.Curve.SubPaths(1) Get Segments",
        "C.Curve.SubPaths(1).Segments Get Count",
        "C.Curve.SubPaths(1) Get StartNode",
        "C.Curve.SubPaths(1).StartNode Get PositionX",
        "C.Curve.SubPaths(1).StartNode Get PositionY",
        "C.Curve.SubPaths(1).Segments GetIndexed Item(1)",
        "C.Curve.SubPaths(1).Segments(1) Get EndNode",
        "C.Curve.SubPaths(1).Segments(1).EndNode Get PositionX",
        "C.Curve.SubPaths(1).Segments(1).EndNode Get PositionY",
        "C.Curve.SubPaths(1).Segments(1) Get Type",
    };
    const std::vector<std::string> texts = reading.Corel().CallTexts();
    // Guards the iterator arithmetic below: with fewer than ten recorded calls, texts.end() minus
    // ten would point before the beginning. Just the tail is compared, as the calls leading up to
    // the walk are checked in other tests.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(texts.end() - static_cast<long>(expected.size()), texts.end()),
        expected);
}

TEST(AppendCurveContoursTest, OnlyTypeOneSegmentsAreCubics) {
    TDrawingSubPath subPath;
    subPath.Start = {0, 0};
    // Control points far off the chord on every segment; only the Type 1 one bends.
    subPath.Segments = {
        {0, {5, 50}, {5, 50}, {10, 0}},
        {5, {15, 50}, {15, 50}, {20, 0}},
        {1, {25, 50}, {25, 50}, {30, 0}},
    };
    // Set by hand because the builder is not used here; a sub-path without a positive length would
    // be dropped before its segments were looked at.
    subPath.Length = 30;
    TCurveReading reading(TDrawingCurve{{subPath}});
    const std::vector<TContour> contours = reading.Read();
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<P>& points = contours[0].Points;
    // Three straight segments would give exactly 4 points: the start and three ends. More than 4
    // shows that the last one was flattened as a curve, while points 1 and 2 show that types 0 and
    // 5 went straight to their ends.
    ASSERT_GT(points.size(), 4u);
    EXPECT_EQ(points[0], (P{0, 0}));
    EXPECT_EQ(points[1], (P{10, 0}));
    EXPECT_EQ(points[2], (P{20, 0}));
    EXPECT_EQ(points.back(), (P{30, 0}));
    // Control points are fetched for the cubic and for no other segment, which spares four calls
    // on a straight one.
    EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1).Segments(1)"),
              (std::vector<std::string>{"EndNode", "Type"}));
    EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1).Segments(3)"),
              (std::vector<std::string>{"EndNode", "Type", "StartingControlPointX",
                                        "StartingControlPointY", "EndingControlPointX",
                                        "EndingControlPointY"}));
}

TEST(AppendCurveContoursTest, MapsPositionsAndLengthsIntoMillimetres) {
    for (bool throughSegments : {false, true}) {
        TDrawingCurve curve = TDrawingPathBuilder().MoveTo(3, 4).LineTo(5, 4).Build();
        // Deliberately unlike the 2 units between the points, to tell a length taken from the peer
        // from one measured.
        curve.SubPaths[0].Length = 7;
        if (throughSegments)
            curve.SubPaths[0].CurveInfo.clear();
        TCurveReading reading(curve);
        const std::vector<TContour> contours = reading.Read(2, 10, -5);
        ASSERT_EQ(contours.size(), 1u);
        // Scale comes before offset: x is 3 × 2 + 10 = 16 and 5 × 2 + 10 = 20, y is 4 × 2 - 5 = 3.
        // The length is scaled but not offset, 7 × 2 = 14, and the bounds are those of the mapped
        // points.
        EXPECT_EQ(contours[0].Points, (std::vector<P>{{16, 3}, {20, 3}})) << throughSegments;
        EXPECT_EQ(contours[0].LengthMm, 14) << "the peer's Length, not the 4 mm of the points";
        EXPECT_EQ(contours[0].Bounds, (TBoundsMm{16, 3, 20, 3}));
    }
}

TEST(AppendCurveContoursTest, ClosedComesFromThePeerAndAddsNoPoint) {
    TDrawingCurve curve = TDrawingPathBuilder()
                              .MoveTo(0, 0)
                              .LineTo(4, 0)
                              .LineTo(4, 4)
                              .MoveTo(10, 0)
                              .LineTo(14, 0)
                              .LineTo(10, 0)
                              .Build();
    curve.SubPaths[0].Closed = true; // open figure the peer calls closed
    TCurveReading reading(curve);
    const std::vector<TContour> contours = reading.Read();
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0].Closed);
    EXPECT_EQ(contours[0].Points, (std::vector<P>{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_FALSE(contours[1].Closed) << "never derived from the points";
    // The second figure returns to its start at (10, 0), and that repeated point is kept although
    // the contour stays open.
    EXPECT_EQ(contours[1].Points.size(), 3u);
}

TEST(AppendCurveContoursTest, NoSegmentsAndNoArrayDropsTheSubPath) {
    TDrawingSubPath subPath;
    subPath.Length = 5;
    TCurveReading reading(TDrawingCurve{{subPath}});
    EXPECT_TRUE(reading.Read().empty());
    // A segment count of 0 ends the walk before StartNode is requested.
    EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1)"),
              (std::vector<std::string>{"Length", "Closed", "GetCurveInfo", "Segments"}));
    EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1).Segments"),
              (std::vector<std::string>{"Count"}));
}

TEST(AppendCurveContoursTest, FewerThanTwoPointsDropsTheSubPath) {
    TDrawingCurve curve = LineCurve(0, 0, 4, 0);
    curve.SubPaths[0].CurveInfo.clear();
    TCurveReading reading(curve);
    // A peer claiming a negative number of segments leaves only the start node.
    reading.Corel().FailWhen(
        [](const TStandinCall& Call) {
            return Call.Class == TStandinObjectClass::Segments && Call.Member == "Count";
        },
        TStandinFault::Returning([] { return TAutomationValue::Int32(-1); }));
    // Unlike 0, a count of -1 gets past the empty check: the start node is read, no segment
    // follows, and the single point is too few for a contour.
    EXPECT_TRUE(reading.Read().empty());
    EXPECT_EQ(reading.MembersOf("C.Curve.SubPaths(1).StartNode"),
              (std::vector<std::string>{"PositionX", "PositionY"}));
}

TEST(AppendCurveContoursTest, NonFinitePositionsDropTheSubPath) {
    for (bool throughSegments : {false, true}) {
        TDrawingCurve curve = TDrawingPathBuilder()
                                  .MoveTo(0, 0)
                                  .CubicTo(kNaN, 1, 2, 1, 3, 0)
                                  .MoveTo(0, 5)
                                  .LineTo(kInf, 5)
                                  .MoveTo(0, 9)
                                  .LineTo(3, 9)
                                  .Build();
        // A finite length lets both broken sub-paths through the length check, so their positions
        // must be what drops them. The first has its NaN in a control point, the second an
        // infinite end.
        curve.SubPaths[0].Length = 3;
        curve.SubPaths[1].Length = 3;
        if (throughSegments)
            for (TDrawingSubPath& subPath : curve.SubPaths)
                subPath.CurveInfo.clear();
        TCurveReading reading(curve);
        const std::vector<TContour> contours = reading.Read();
        ASSERT_EQ(contours.size(), 1u) << throughSegments;
        EXPECT_EQ(contours[0].Points.front(), (P{0, 9}));
    }
    // Finite positions can also become infinite through the mapping, so the check has to hold for
    // the mapped points.
    TCurveReading offset(SquareCurve(0, 0, 1));
    EXPECT_TRUE(offset.Read(1, kInf, 0).empty());
}

TEST(AppendCurveContoursTest, BothWaysOfReadingGiveTheSameContours) {
    const TDrawingCurve curve = TDrawingPathBuilder()
                                    .MoveTo(0, 0)
                                    .LineTo(20, 0)
                                    .CubicTo(30, 0, 30, 15, 20, 15)
                                    .CubicTo(10, 15, 0, 30, 0, 15)
                                    .Close()
                                    .MoveTo(5, 5)
                                    .CubicTo(6, 8, 9, 8, 10, 5)
                                    .Build();
    // Same geometry without the arrays, so the two readers differ in the road taken and in nothing
    // else.
    TDrawingCurve walked = curve;
    for (TDrawingSubPath& subPath : walked.SubPaths)
        subPath.CurveInfo.clear();
    TCurveReading fast(curve);
    TCurveReading slow(walked);
    const std::vector<TContour> expected = fast.Read(2.5, 1, -1);
    // Without this check, two empty results would compare equal and the test would pass for
    // nothing.
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ(slow.Read(2.5, 1, -1), expected);
}

TEST(AppendCurveContoursTest, ContoursBeforeAFailureStay) {
    TCurveReading reading(
        TDrawingPathBuilder().MoveTo(0, 0).LineTo(1, 0).MoveTo(0, 1).LineTo(1, 1).Build());
    // The 2 selects the second read of Closed, which belongs to the second sub-path; the first has
    // been appended by then.
    reading.Corel().FailMember("Closed", TStandinFault::Automation("meşgul"), 2);
    // Held outside the call so that it can be inspected after the throw. The reader does not roll
    // back, so a caller that catches the error finds the earlier contours still in its vector.
    std::vector<TContour> contours;
    TAutomationObject application = reading.Corel().Connect("CorelDRAW.Application");
    TAutomationObject shape = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 1);
    EXPECT_THROW(AppendCurveContours(shape->Get("Curve"), contours, 1, 0, 0), EAutomationError);
    EXPECT_EQ(contours.size(), 1u);
}

} // namespace
} // namespace kandilor
