// The read's point budget: curves that would flatten into more points than
// the machine should hold end the read with the reader's message, wherever
// they come from (curve-info arrays, the segment walk, a converted text),
// and everything below the budget reads exactly as without one.

#include <gtest/gtest.h>

#include "ReaderFixtures.h"
#include "automation/MemberAccess.h"
#include "corel/CorelCurves.h"
#include "corel/PointBudget.h"

namespace kandilor::test {
namespace {

// One cubic looping through control points 9e8 mm away: it halves all
// the way down, 65,536 points.
TDrawingCurve WildCubic(double X) {
    return TDrawingPathBuilder()
        .MoveTo(X, 0)
        .CubicTo(X + 9e8, 9e8, X - 9e8, 9e8, X + 10, 0)
        .Build();
}

TDrawingModel WildCurves(std::size_t Count, bool WithCurveInfo) {
    std::vector<TDrawingShape> shapes;
    for (std::size_t i = 0; i < Count; ++i) {
        TDrawingCurve curve = WildCubic(static_cast<double>(i) * 20);
        if (!WithCurveInfo)
            curve.SubPaths[0].CurveInfo.clear();
        shapes.push_back(DrawingCurveShape("K" + std::to_string(i), curve));
    }
    return DrawingModel(DrawingDocument("Vahşi.cdr", kCorelUnitMillimetre, std::move(shapes)));
}

TEST(PointBudgetTest, WildCurvesEndTheReadWithItsMessageOnEitherRoad) {
    // 62 such cubics pass four million points; 200 would need 13 million.
    for (const bool curveInfo : {true, false}) {
        TStandinCorel corel(WildCurves(200, curveInfo));
        EXPECT_EQ(ReadOutcome(corel), ReaderError(kTooManyPointsMessage))
            << (curveInfo ? "curve info" : "segment walk");
        EXPECT_EQ(corel.LiveReferences(), 0);
    }
}

TEST(PointBudgetTest, AsManyCurvesAsFitReadUnchanged) {
    // 61 cubics are 61 × 65,537 points, under the budget: read in full.
    TStandinCorel corel(WildCurves(61, true));
    const TReadOutcome outcome = ReadOutcome(corel);
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;
    ASSERT_EQ(outcome.Selection.Drawing.size(), 61u);
    for (const TShape& shape : outcome.Selection.Drawing)
        EXPECT_EQ(shape.at(0).Points.size(), 65537u);
}

TEST(PointBudgetTest, BudgetIsSpentByKeptContoursAndHoldsToThePoint) {
    // A square is 5 points: a budget of exactly 10 takes two, one less fails
    // on the second, and the first contour stays appended as on any error.
    const TDrawingModel model =
        DrawingModel(DrawingDocument("Kare.cdr", kCorelUnitMillimetre,
                                     {DrawingCurveShape("A", TDrawingPathBuilder()
                                                                 .MoveTo(0, 0)
                                                                 .LineTo(1, 0)
                                                                 .LineTo(1, 1)
                                                                 .LineTo(0, 1)
                                                                 .Close()
                                                                 .MoveTo(5, 0)
                                                                 .LineTo(6, 0)
                                                                 .LineTo(6, 1)
                                                                 .LineTo(5, 1)
                                                                 .Close()
                                                                 .Build())}));
    for (const bool curveInfo : {true, false}) {
        TDrawingModel copy = model;
        if (!curveInfo)
            for (TDrawingSubPath& subPath : copy.Documents[0].Selection[0].Curve->SubPaths)
                subPath.CurveInfo.clear();
        TStandinCorel corel(copy);
        TAutomationObject application = corel.Connect(kCorelProgId);
        TAutomationObject document = ToObject(application->Get("ActiveDocument"));
        TAutomationObject range = ToObject(document->Get("SelectionRange"));
        TAutomationObject shape = ToObject(range->GetIndexed("Item", 1));

        TPointBudget exact(10);
        std::vector<TContour> contours;
        AppendCurveContours(shape->Get("Curve"), contours, 1, 0, 0, &exact);
        EXPECT_EQ(contours.size(), 2u);
        EXPECT_EQ(exact.Left(), 0u);

        TPointBudget tight(9);
        contours.clear();
        EXPECT_THROW(AppendCurveContours(shape->Get("Curve"), contours, 1, 0, 0, &tight),
                     ECorelReadLimitError);
        EXPECT_EQ(contours.size(), 1u);
    }
}

TEST(PointBudgetTest, TextPastTheBudgetStillClosesItsTemporaryDocument) {
    TDrawingCurve copyCurve;
    for (int i = 0; i < 100; ++i)
        copyCurve.SubPaths.push_back(WildCubic(i * 20.0).SubPaths[0]);
    TDrawingConversion conversion;
    conversion.Unit = kCorelUnitMillimetre;
    conversion.PageShapes.push_back(DrawingTextCopy("TK", 2000, 0, 0, copyCurve));
    TStandinCorel corel(
        DrawingModel(DrawingDocument("Yazı.cdr", kCorelUnitMillimetre,
                                     {DrawingTextShape("T", 2000, 0, 0, std::move(conversion))})));
    EXPECT_EQ(ReadOutcome(corel), ReaderError(kTooManyPointsMessage));
    ASSERT_EQ(corel.TemporaryDocuments().size(), 1u);
    EXPECT_TRUE(corel.TemporaryDocuments()[0].Closed);
    EXPECT_FALSE(corel.TemporaryDocuments()[0].ClosedWhileDirty);
    EXPECT_EQ(corel.LiveReferences(), 0);
}

} // namespace
} // namespace kandilor::test
