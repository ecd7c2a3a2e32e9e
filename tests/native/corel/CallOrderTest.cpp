#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderFixtures.h"

namespace kandilor {
namespace {

using P = TPointMm;
using test::ReadOutcome;
using test::RepresentativeModel;
using test::TReadOutcome;

// The whole conversation with CorelDRAW for one drawing that takes every
// road once (see RepresentativeModel), call by call.
TEST(ReaderCallOrderTest, RepresentativeDrawingIsReadInTheKnownOrder) {
    TStandinCorel corel(RepresentativeModel());
    const TReadOutcome outcome = ReadOutcome(corel);
    // Stops here with the outcome printed, since after a failed read the long list below would
    // only differ wherever the reading broke off.
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;

    // Each line is the object's path, the kind of access and the member. The branches show in what
    // follows a call. K's second sub-path goes on from GetCurveInfo to a walk over its segments,
    // where control points are asked only of the first segment; the third is left after its
    // Length. The bitmap is asked only for its Type, and the rectangle gives its DisplayCurve
    // instead of a Curve. The text is measured before ConvertToCurves, and its temporary document
    // gets Dirty = false before Close.
    const std::vector<std::string> expected = {
        "Connect CorelDRAW.Application",
        "Application Get Documents",
        "Application.Documents Get Count",
        "Application Get ActiveDocument",
        "Application.ActiveDocument Get SelectionRange",
        "Application.ActiveDocument.SelectionRange Get Count",
        "Application.ActiveDocument Get Name",
        "Application.ActiveDocument Get Unit",
        "Application Call ConvertUnits(cy 1, i4& 4, i4 3)",
        "Application.ActiveDocument.SelectionRange Get Count",
        // K: a curve of three sub-paths.
        "Application.ActiveDocument.SelectionRange GetIndexed Item(1)",
        "K Get Type",
        "K Get Curve",
        "K.Curve Get SubPaths",
        "K.Curve.SubPaths Get Count",
        "K.Curve.SubPaths GetIndexed Item(1)",
        "K.Curve.SubPaths(1) Get Length",
        "K.Curve.SubPaths(1) Get Closed",
        "K.Curve.SubPaths(1) CurveInfo GetCurveInfo",
        "K.Curve.SubPaths GetIndexed Item(2)",
        "K.Curve.SubPaths(2) Get Length",
        "K.Curve.SubPaths(2) Get Closed",
        "K.Curve.SubPaths(2) CurveInfo GetCurveInfo",
        "K.Curve.SubPaths(2) Get Segments",
        "K.Curve.SubPaths(2).Segments Get Count",
        "K.Curve.SubPaths(2) Get StartNode",
        "K.Curve.SubPaths(2).StartNode Get PositionX",
        "K.Curve.SubPaths(2).StartNode Get PositionY",
        "K.Curve.SubPaths(2).Segments GetIndexed Item(1)",
        "K.Curve.SubPaths(2).Segments(1) Get EndNode",
        "K.Curve.SubPaths(2).Segments(1).EndNode Get PositionX",
        "K.Curve.SubPaths(2).Segments(1).EndNode Get PositionY",
        "K.Curve.SubPaths(2).Segments(1) Get Type",
        "K.Curve.SubPaths(2).Segments(1) Get StartingControlPointX",
        "K.Curve.SubPaths(2).Segments(1) Get StartingControlPointY",
        "K.Curve.SubPaths(2).Segments(1) Get EndingControlPointX",
        "K.Curve.SubPaths(2).Segments(1) Get EndingControlPointY",
        "K.Curve.SubPaths(2).Segments GetIndexed Item(2)",
        "K.Curve.SubPaths(2).Segments(2) Get EndNode",
        "K.Curve.SubPaths(2).Segments(2).EndNode Get PositionX",
        "K.Curve.SubPaths(2).Segments(2).EndNode Get PositionY",
        "K.Curve.SubPaths(2).Segments(2) Get Type",
        "K.Curve.SubPaths GetIndexed Item(3)",
        "K.Curve.SubPaths(3) Get Length",
        // G: a group of a bitmap and a rectangle.
        "Application.ActiveDocument.SelectionRange GetIndexed Item(2)",
        "G Get Type",
        "G Get Shapes",
        "G.Shapes Get Count",
        "G.Shapes GetIndexed Item(1)",
        "B Get Type",
        "G.Shapes GetIndexed Item(2)",
        "R Get Type",
        "R Get DisplayCurve",
        "R.DisplayCurve Get SubPaths",
        "R.DisplayCurve.SubPaths Get Count",
        "R.DisplayCurve.SubPaths GetIndexed Item(1)",
        "R.DisplayCurve.SubPaths(1) Get Length",
        "R.DisplayCurve.SubPaths(1) Get Closed",
        "R.DisplayCurve.SubPaths(1) CurveInfo GetCurveInfo",
        // T: a text converted on a temporary document.
        "Application.ActiveDocument.SelectionRange GetIndexed Item(3)",
        "T Get Type",
        "T Call CreateDocumentFrom(bool true)",
        "T.CreateDocumentFrom Get ActivePage",
        "T.CreateDocumentFrom.ActivePage Get Shapes",
        "T.CreateDocumentFrom.ActivePage.Shapes Get Count",
        "T.CreateDocumentFrom.ActivePage.Shapes GetIndexed Item(1)",
        "T.CreateDocumentFrom Get Unit",
        "Application Call ConvertUnits(cy 1, i4 3, i4 3)",
        "TK Get SizeWidth",
        "T Get SizeWidth",
        "T Get LeftX",
        "TK Get LeftX",
        "T Get BottomY",
        "TK Get BottomY",
        "TK CallNoResult ConvertToCurves()",
        "TK Get Curve",
        "TK.Curve Get SubPaths",
        "TK.Curve.SubPaths Get Count",
        "TK.Curve.SubPaths GetIndexed Item(1)",
        "TK.Curve.SubPaths(1) Get Length",
        "TK.Curve.SubPaths(1) Get Closed",
        "TK.Curve.SubPaths(1) CurveInfo GetCurveInfo",
        "T.CreateDocumentFrom Put Dirty = bool false",
        "T.CreateDocumentFrom CallNoResult Close()",
    };
    // Compares the whole vector, so order and number of calls count as well as their texts.
    EXPECT_EQ(corel.CallTexts(), expected);

    // The texts show the argument kinds; the record keeps them as values too.
    const std::vector<TStandinCall>& calls = corel.Calls();
    // These point into the record and copy nothing, so they hold only while the record stays
    // unchanged.
    std::vector<const TStandinCall*> conversions;
    for (const TStandinCall& call : calls)
        if (call.Member == "ConvertUnits")
            conversions.push_back(&call);
    // One conversion for the selection's document and one for the text's temporary document.
    ASSERT_EQ(conversions.size(), 2u);
    for (const TStandinCall* call : conversions) {
        // An ASSERT, because the lines below index the arguments and must not run past a shorter
        // list.
        ASSERT_EQ(call->Args.size(), 3u);
        // Scaled 10000 is one whole unit, the "cy 1" of the texts, so the answer is the factor for
        // a single unit.
        EXPECT_EQ(call->Args[0], TAutomationArg::Currency(TCurrency{10000}));
        EXPECT_EQ(call->Args[2], TAutomationArg::Int32(3));
    }
    // The selection's document passes its unit by reference, the temporary one by value; the list
    // shows the same as "i4&" and "i4".
    EXPECT_EQ(conversions[0]->Args[1].Kind(), TArgKind::Int32ByRef);
    EXPECT_EQ(conversions[1]->Args[1].Kind(), TArgKind::Int32);
    // A call that went wrong would still appear in the list with its usual text, so the outcome is
    // checked apart from it.
    for (const TStandinCall& call : calls)
        EXPECT_EQ(call.Outcome, TStandinOutcome::Answered) << call.Text();

    EXPECT_TRUE(corel.RefusedWrites().empty());
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(ReaderCallOrderTest, RepresentativeDrawingGivesItsContours) {
    TStandinCorel corel(RepresentativeModel());
    const TCorelSelection selection = ReadCorelSelection(corel);
    EXPECT_EQ(selection.DocumentName, "Tabela.cdr");
    EXPECT_EQ(selection.SkippedShapes, 1) << "the bitmap";
    // K, the rectangle and the text. The group adds no shape of its own; its rectangle stands in
    // its place in the order, and its bitmap is only counted as skipped.
    ASSERT_EQ(selection.Drawing.size(), 3u);

    const TShape& k = selection.Drawing[0];
    ASSERT_EQ(k.size(), 2u) << "the zero-length sub-path is dropped";
    EXPECT_TRUE(k[0].Closed);
    // A closed contour repeats its first point at the end, so front and back are equal. The open
    // one below runs from (50, 50) to (70, 50).
    EXPECT_EQ(k[0].Points.front(), (P{0, 0}));
    EXPECT_EQ(k[0].Points.back(), (P{0, 0}));
    EXPECT_FALSE(k[1].Closed);
    EXPECT_EQ(k[1].Points.front(), (P{50, 50}));
    EXPECT_EQ(k[1].Points.back(), (P{70, 50}));
    EXPECT_EQ(k[1].Bounds.Right, 70);

    const TShape& r = selection.Drawing[1];
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Bounds, (TBoundsMm{200, 0, 230, 30}));
    // The rectangle spans 200 to 230 across and 0 to 30 up, so its outline is 4 × 30 = 120.
    EXPECT_EQ(r[0].LengthMm, 120);

    // The copy's corner (10, 20) lands on the text's own corner: 1 cm, 2 cm.
    const TShape& t = selection.Drawing[2];
    // Three corners give four points, because the closing point is stored too.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Points, (std::vector<P>{{10, 20}, {50, 20}, {30, 40}, {10, 20}}));
    EXPECT_TRUE(t[0].Closed);
}

} // namespace
} // namespace kandilor
