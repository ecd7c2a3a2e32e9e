#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderFixtures.h"

namespace kandilor {
namespace {

using P = TPointMm;
using test::LineCurve;
using test::ReaderError;
using test::ReadOutcome;
using test::SquareCurve;
using test::TReadOutcome;

// One document holding the given selection. In the default unit, millimetres, the coordinates
// given are the ones expected back: a square placed at (20, 0) is read as starting at (20, 0).
TDrawingModel Drawing(std::vector<TDrawingShape> Selection,
                      std::int32_t Unit = kCorelUnitMillimetre) {
    return DrawingModel(DrawingDocument("Tabela.cdr", Unit, std::move(Selection)));
}

TCorelSelection Read(const TDrawingModel& Model) {
    TStandinCorel corel(Model);
    TCorelSelection selection = ReadCorelSelection(corel);
    EXPECT_EQ(corel.LiveReferences(), 0);
    EXPECT_TRUE(corel.RefusedWrites().empty());
    return selection;
}

// Two closed squares and an open line, built anew on each call, so a caller may move the result
// away or wrap it in a group.
std::vector<TDrawingShape> ThreeCurves() {
    return {DrawingCurveShape("A", SquareCurve(0, 0, 10)),
            DrawingCurveShape("B", SquareCurve(20, 0, 10)),
            DrawingCurveShape("C", LineCurve(0, 30, 30, 30))};
}

TEST(ReadCorelSelectionTest, GroupsGiveTheirMembersAsShapesOfTheirOwn) {
    const TCorelSelection separate = Read(Drawing(ThreeCurves()));
    const TCorelSelection grouped = Read(Drawing({DrawingGroup("G", ThreeCurves())}));
    ASSERT_EQ(separate.Drawing.size(), 3u);
    EXPECT_EQ(separate.SkippedShapes, 0);
    // Compares whole selections, so document name, contours, order and skip count must all be the
    // same with and without the group.
    EXPECT_EQ(grouped, separate);
    EXPECT_EQ(separate.DocumentName, "Tabela.cdr");
    // Index 1 is the second shape and [0] its first contour. B starts at (20, 0), which A and C do
    // not, so this also fixes the order.
    EXPECT_EQ(separate.Drawing[1][0].Points.front(), (P{20, 0}));
}

// A long read tells how far it has come: once the count is known, then
// after every selected shape, groups counted as one.
TEST(ReadCorelSelectionTest, ReportsTheSelectedShapesReadSoFar) {
    struct TRecorder final : ISelectionReadProgress {
        void ShapesRead(std::int32_t Done, std::int32_t Total) override {
            Reports.emplace_back(Done, Total);
        }
        std::vector<std::pair<std::int32_t, std::int32_t>> Reports;
    } recorder;
    std::vector<TDrawingShape> shapes = ThreeCurves();
    shapes.push_back(DrawingGroup("G", ThreeCurves()));
    TStandinCorel corel(Drawing(std::move(shapes)));
    // Read takes no progress receiver, so this test calls the reader itself and repeats the
    // reference check below.
    const TCorelSelection selection = ReadCorelSelection(corel, &recorder);
    EXPECT_EQ(selection.Drawing.size(), 6u);
    // Four selected shapes give six drawn ones. The group G moves the count from 3 to 4 in a
    // single step although it adds three shapes, and the total stays 4 throughout.
    EXPECT_EQ(recorder.Reports, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                    {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(corel.LiveReferences(), 0);
}

// Each line starts at the X of its expected place in the result, 1 to 4. A walk that left groups
// for later would deliver D, with X = 4, first.
TEST(ReadCorelSelectionTest, NestedGroupsAreWalkedDepthFirst) {
    const TCorelSelection selection = Read(Drawing(
        {DrawingGroup("G1", {DrawingCurveShape("A", LineCurve(1, 0, 2, 0)),
                             DrawingGroup("G2", {DrawingCurveShape("B", LineCurve(2, 0, 3, 0))}),
                             DrawingCurveShape("C", LineCurve(3, 0, 4, 0))}),
         DrawingCurveShape("D", LineCurve(4, 0, 5, 0))}));
    // An assertion that stops the test, because the loop below indexes four shapes.
    ASSERT_EQ(selection.Drawing.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(selection.Drawing[i][0].Points.front().X, static_cast<double>(i + 1));
}

TEST(ReadCorelSelectionTest, CountsSkippedLeavesButNeverGroups) {
    struct TCase {
        const char* Name;
        std::vector<TDrawingShape> Selection;
        // Shapes is the number expected in the drawing, Skipped the number of leaves that gave
        // nothing. A group counts in neither.
        std::size_t Shapes;
        std::int32_t Skipped;
    };
    // The line is drawn 5 long but reports a length of 0, so it is the reported Length that
    // decides whether a sub-path is dropped, not its points.
    TDrawingCurve zeroLength = LineCurve(0, 0, 5, 0);
    zeroLength.SubPaths[0].Length = 0;
    // Built with an empty curve and then reset, so the shape has no Curve object at all, which is
    // a different state from a curve without sub-paths.
    TDrawingShape noCurve = DrawingCurveShape("N", {});
    noCurve.Curve.reset();
    // Each case keeps at least one readable shape, because a selection that yields none ends in a
    // reader error and would have no counts to compare.
    const std::vector<TCase> cases = {
        {"a group with a bitmap and a curve",
         {DrawingGroup("G", {DrawingPlainShape("B", kCorelShapeBitmap),
                             DrawingCurveShape("A", SquareCurve(0, 0, 1))})},
         1,
         1},
        {"an empty group",
         {DrawingGroup("G", {}), DrawingCurveShape("A", SquareCurve(0, 0, 1))},
         1,
         0},
        {"a guideline",
         {DrawingPlainShape("H", kCorelShapeGuideline),
          DrawingCurveShape("A", SquareCurve(0, 0, 1))},
         1,
         1},
        {"only zero-length sub-paths",
         {DrawingCurveShape("Z", zeroLength), DrawingCurveShape("A", SquareCurve(0, 0, 1))},
         1,
         1},
        {"a curve shape without a curve",
         {noCurve, DrawingCurveShape("A", SquareCurve(0, 0, 1))},
         1,
         1},
        {"rectangle, ellipse, polygon and OLE object through their display curve",
         {DrawingOutlineShape("R", kCorelShapeRectangle, SquareCurve(0, 0, 1)),
          DrawingOutlineShape("E", kCorelShapeEllipse, SquareCurve(0, 0, 1)),
          DrawingOutlineShape("P", kCorelShapePolygon, SquareCurve(0, 0, 1)),
          DrawingOutlineShape("O", kCorelShapeOleObject, SquareCurve(0, 0, 1))},
         4,
         0},
        {"a curve-typed shape is read through Curve, not DisplayCurve",
         {[] {
             // With DisplayCurve removed, a reader that used it for this type would find nothing
             // and count the shape as skipped; the expected 1 and 0 hold only if Curve is read.
             TDrawingShape shape = DrawingCurveShape("A", SquareCurve(0, 0, 1));
             shape.DisplayCurve.reset();
             return shape;
         }()},
         1,
         0},
    };
    for (const TCase& c : cases) {
        const TCorelSelection selection = Read(Drawing(c.Selection));
        EXPECT_EQ(selection.Drawing.size(), c.Shapes) << c.Name;
        EXPECT_EQ(selection.SkippedShapes, c.Skipped) << c.Name;
    }
}

TEST(ReadCorelSelectionTest, ReportsWhyNothingCouldBeRead) {
    struct TCase {
        const char* Name;
        TDrawingModel Model;
        TReadOutcome Expected;
    };
    // A model without documents, unlike the next one, which has an open document with an empty
    // selection. The two must give different messages.
    TDrawingModel noDocument;
    TDrawingModel nothingSelected = Drawing({});
    // The last two cases share a message although their skip counts would differ: two leaves are
    // skipped in one and none in the other. What matters is that no contour was found.
    const std::vector<TCase> cases = {
        {"no document", noDocument, ReaderError("CorelDRAW’da bir çizim açın.")},
        {"nothing selected", nothingSelected,
         ReaderError("CorelDRAW’da ölçülecek harfleri veya yolları seçin.")},
        {"only bitmaps and guidelines",
         Drawing({DrawingPlainShape("B", kCorelShapeBitmap),
                  DrawingGroup("G", {DrawingPlainShape("H", kCorelShapeGuideline)})}),
         ReaderError("Seçimde ölçülebilen vektör yolu bulunamadı. Gerekirse metnin bir kopyasını "
                     "CorelDRAW’da Ctrl+Q ile eğriye dönüştürün.")},
        {"only an empty group", Drawing({DrawingGroup("G", {})}),
         ReaderError("Seçimde ölçülebilen vektör yolu bulunamadı. Gerekirse metnin bir kopyasını "
                     "CorelDRAW’da Ctrl+Q ile eğriye dönüştürün.")},
    };
    for (const TCase& c : cases) {
        TStandinCorel corel(c.Model);
        EXPECT_EQ(ReadOutcome(corel), c.Expected) << c.Name;
        // Here the reader leaves by an exception, so the references must have been released while
        // the stack unwound.
        EXPECT_EQ(corel.LiveReferences(), 0) << c.Name;
    }
}

TEST(ReadCorelSelectionTest, NoDocumentIsToldEvenThoughCorelDrawWasReached) {
    TStandinCorel corel(TDrawingModel{});
    EXPECT_EQ(ReadOutcome(corel), ReaderError("CorelDRAW’da bir çizim açın."));
    // The full list of calls, not a part of it: once the document count is 0, the reader must ask
    // for nothing more, neither the active document nor its selection.
    EXPECT_EQ(corel.CallTexts(), (std::vector<std::string>{"Connect CorelDRAW.Application",
                                                           "Application Get Documents",
                                                           "Application.Documents Get Count"}));
}

TEST(ReadCorelSelectionTest, ConnectionFailureKeepsTheSystemsText) {
    TStandinCorel corel(Drawing(ThreeCurves()));
    // Call 1 is the connection itself. Its failure becomes a reader error, the reader's own advice
    // followed by the system's text, whereas automation errors later in the read keep their kind.
    corel.FailCall(
        1, TStandinFault::Automation("Geçersiz sınıf dizesi, ProgID: \"CorelDRAW.Application\"",
                                     kCoEClassString));
    const TReadOutcome outcome = ReadOutcome(corel);
    EXPECT_EQ(outcome,
              ReaderError("CorelDRAW bağlantısı kurulamadı. CorelDRAW’da çizimi açıp nesneleri "
                          "seçin ve tekrar deneyin. Geçersiz sınıf dizesi, ProgID: "
                          "\"CorelDRAW.Application\""));
    // The failed connection is logged as a call too, and nothing may follow it.
    EXPECT_EQ(corel.Calls().size(), 1u);
}

TEST(ReadCorelSelectionTest, ScaleComesFromCorelDrawsUnitConversion) {
    const TCorelSelection selection =
        Read(Drawing({DrawingCurveShape("A", LineCurve(1, 2, 3, 2))}, kCorelUnitInch));
    ASSERT_EQ(selection.Drawing.size(), 1u);
    const TContour& contour = selection.Drawing[0][0];
    ASSERT_EQ(contour.Points.size(), 2u);
    // One inch is 25.4 mm, so (1, 2) becomes (25.4, 50.8), X = 3 becomes 76.2, and the length of 2
    // becomes 50.8.
    EXPECT_DOUBLE_EQ(contour.Points[0].X, 25.4);
    EXPECT_DOUBLE_EQ(contour.Points[0].Y, 50.8);
    EXPECT_DOUBLE_EQ(contour.Points[1].X, 76.2);
    EXPECT_DOUBLE_EQ(contour.LengthMm, 50.8);
}

TEST(ReadCorelSelectionTest, FailingLeafIsSkippedAndTheWalkGoesOn) {
    TDrawingModel model = Drawing(
        {DrawingCurveShape("A", SquareCurve(0, 0, 1)),
         DrawingCurveShape(
             "F",
             TDrawingPathBuilder().MoveTo(0, 0).LineTo(1, 0).MoveTo(0, 1).LineTo(1, 1).Build()),
         DrawingCurveShape("C", SquareCurve(5, 5, 1))});
    TStandinCorel corel(model);
    // F's second sub-path fails after its first became a contour: F gives nothing.
    corel.FailWhen([](const TStandinCall& Call) { return Call.Object == "F.Curve.SubPaths(2)"; },
                   TStandinFault::Automation("Uzak yordam çağrısı başarısız oldu."));
    const TReadOutcome outcome = ReadOutcome(corel);
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;
    // A and C remain. F counts as one skipped shape however many of its sub-paths were read, and
    // its first contour must not stay behind in the drawing.
    ASSERT_EQ(outcome.Selection.Drawing.size(), 2u);
    EXPECT_EQ(outcome.Selection.SkippedShapes, 1);
    EXPECT_EQ(outcome.Selection.Drawing[1][0].Points.front(), (P{5, 5}));
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(ReadCorelSelectionTest, ConversionErrorInsideALeafEndsTheRead) {
    TStandinCorel corel(Drawing(ThreeCurves()));
    // The call succeeds but hands back text where a number is needed, so the failure lies in
    // converting the value. Such an error is not treated as an unreadable leaf, even though it
    // arises inside one.
    corel.FailMember("Length",
                     TStandinFault::Returning([] { return TAutomationValue::String("uzun"); }), 2);
    const TReadOutcome outcome = ReadOutcome(corel);
    EXPECT_EQ(outcome, (TReadOutcome{TReadOutcome::TKind::ConversionError, {}, "Type mismatch."}));
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(ReadCorelSelectionTest, AutomationErrorOutsideALeafEndsTheRead) {
    for (const char* member :
         {"Type", "Shapes", "Name", "Unit", "ConvertUnits", "SelectionRange"}) {
        // A group is selected so that the walk asks for Shapes as well as Type.
        TStandinCorel corel(Drawing({DrawingGroup("G", ThreeCurves())}));
        corel.FailMember(member, TStandinFault::Automation(std::string(member) + " okunamadı"));
        // The message carries the member's name, which shows that the planted error arrived
        // unchanged and was not replaced by one of the reader's own texts.
        EXPECT_EQ(ReadOutcome(corel), (TReadOutcome{TReadOutcome::TKind::AutomationError,
                                                    {},
                                                    std::string(member) + " okunamadı"}))
            << member;
        EXPECT_EQ(corel.LiveReferences(), 0) << member;
    }
}

// A text shape of a document in centimetres, converted on a temporary page.
TDrawingModel TextDrawing(double ShapeWidth, double ShapeLeft, double CopyWidth, double CopyLeft,
                          std::int32_t TemporaryUnit, std::size_t CopiesOnPage = 1) {
    // The copy's line is 10 units long whatever CopyWidth says, so a test can tell a scale taken
    // from the reported width from one taken from the points.
    TDrawingShape copy =
        DrawingTextCopy("TK", CopyWidth, CopyLeft, 0, LineCurve(CopyLeft, 0, CopyLeft + 10, 0));
    TDrawingConversion conversion = DrawingConversion(TemporaryUnit, copy);
    // Starts at 1 because the conversion already holds the first copy; a count of 2 adds one more.
    for (std::size_t i = 1; i < CopiesOnPage; ++i)
        conversion.PageShapes.push_back(copy);
    return Drawing({DrawingTextShape("T", ShapeWidth, ShapeLeft, 0, conversion)},
                   kCorelUnitCentimetre);
}

TEST(ReadCorelSelectionTest, TextCopyIsScaledToTheShapesWidthAndPlace) {
    // Scale 10: T is 4 cm wide at 3 cm; its copy is 80 wide at 50, so s = 0.5
    // and OffsetX = 30 - 25 = 5; the copy's left edge lands at 30 mm.
    TStandinCorel corel(TextDrawing(4, 3, 80, 50, kCorelUnitMillimetre));
    const TReadOutcome outcome = ReadOutcome(corel);
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;
    const TContour& contour = outcome.Selection.Drawing.at(0).at(0);
    // X = 50 gives 50 * 0.5 + 5 = 30 and X = 60 gives 35; the length of 10 becomes 5. The factor
    // 0.5 is exact in binary, so plain equality will do.
    EXPECT_EQ(contour.Points, (std::vector<P>{{30, 0}, {35, 0}}));
    EXPECT_EQ(contour.LengthMm, 5);
    ASSERT_EQ(corel.TemporaryDocuments().size(), 1u);
    EXPECT_TRUE(corel.TemporaryDocuments()[0].Closed);
    // The document must be marked as not dirty before it is closed, so the order of those two
    // calls matters.
    EXPECT_FALSE(corel.TemporaryDocuments()[0].ClosedWhileDirty);
    EXPECT_TRUE(corel.RefusedWrites().empty());
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(ReadCorelSelectionTest, CopyWithoutWidthKeepsItsOwnUnitConversion) {
    // The temporary document is in inches: s = 25.4; OffsetX = 3 * 10 - 2 * 25.4.
    TStandinCorel corel(TextDrawing(4, 3, 0, 2, kCorelUnitInch));
    const TReadOutcome outcome = ReadOutcome(corel);
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;
    const TContour& contour = outcome.Selection.Drawing.at(0).at(0);
    ASSERT_EQ(contour.Points.size(), 2u);
    EXPECT_DOUBLE_EQ(contour.Points[0].X, 30);
    // The line ends at 12 inches: 12 * 25.4 - 20.8 = 284, which is 30 + 254.
    EXPECT_DOUBLE_EQ(contour.Points[1].X, 30 + 254);
    EXPECT_DOUBLE_EQ(contour.LengthMm, 254);
    // A copy width of 0 cannot serve as a divisor, so the scale comes from the temporary
    // document's unit, and the shape's own width is of no use.
    const std::vector<std::string> texts = corel.CallTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "T Get SizeWidth"), 0)
        << "the shape's width is only read when the copy has one";
}

TEST(ReadCorelSelectionTest, TextWhosePageHoldsTwoShapesIsSkippedAndClosed) {
    TDrawingModel model = TextDrawing(4, 3, 80, 50, kCorelUnitMillimetre, 2);
    // A plain curve after the text, so that the read has something to deliver and shows that it
    // went on.
    model.Documents[0].Selection.push_back(DrawingCurveShape("A", SquareCurve(0, 0, 1)));
    TStandinCorel corel(model);
    const TReadOutcome outcome = ReadOutcome(corel);
    ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << outcome;
    EXPECT_EQ(outcome.Selection.Drawing.size(), 1u);
    EXPECT_EQ(outcome.Selection.SkippedShapes, 1);
    const std::vector<std::string> texts = corel.CallTexts();
    // The calls must follow one another without a gap: after the count of 2, neither shape on the
    // page is touched and the cleanup comes at once.
    const std::vector<std::string> temporary = {
        "T Call CreateDocumentFrom(bool true)",
        "T.CreateDocumentFrom Get ActivePage",
        "T.CreateDocumentFrom.ActivePage Get Shapes",
        "T.CreateDocumentFrom.ActivePage.Shapes Get Count",
        "T.CreateDocumentFrom Put Dirty = bool false",
        "T.CreateDocumentFrom CallNoResult Close()",
    };
    EXPECT_NE(std::search(texts.begin(), texts.end(), temporary.begin(), temporary.end()),
              texts.end());
    EXPECT_TRUE(corel.TemporaryDocuments().at(0).Closed);
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(ReadCorelSelectionTest, FailedConversionStillClosesTheTemporaryDocument) {
    // Dirty is part of the cleanup itself: when setting it fails, Close must still be called, and
    // the text counts as skipped.
    for (const char* member : {"ActivePage", "Unit", "SizeWidth", "LeftX", "ConvertToCurves",
                               "Curve", "Length", "Dirty"}) {
        TDrawingModel model = TextDrawing(4, 3, 80, 50, kCorelUnitMillimetre);
        model.Documents[0].Selection.push_back(DrawingCurveShape("A", SquareCurve(0, 0, 1)));
        TStandinCorel corel(model);
        // Only calls inside the temporary document fail (or the text shape's own).
        corel.FailWhen(
            [member](const TStandinCall& Call) {
                // Without this condition a failing Unit would also hit the user's document and end
                // the read, and a failing Curve or Length would also take the trailing curve A.
                return Call.Member == member && (Call.InTemporaryDocument || Call.Object == "T");
            },
            TStandinFault::Automation("Dönüştürme başarısız"));
        const TReadOutcome outcome = ReadOutcome(corel);
        ASSERT_EQ(outcome.Kind, TReadOutcome::TKind::Selection) << member << ": " << outcome;
        EXPECT_EQ(outcome.Selection.Drawing.size(), 1u) << member;
        EXPECT_EQ(outcome.Selection.SkippedShapes, 1) << member;
        ASSERT_EQ(corel.TemporaryDocuments().size(), 1u) << member;
        EXPECT_TRUE(corel.TemporaryDocuments()[0].Closed) << member;
        const std::vector<std::string> texts = corel.CallTexts();
        // Failed calls are logged as well, so the Dirty line is expected even when Dirty is the
        // member that fails. Item(2) is curve A, counted from 1: the temporary document must be
        // closed before the reader fetches it.
        const std::vector<std::string> cleanup = {
            "T.CreateDocumentFrom Put Dirty = bool false",
            "T.CreateDocumentFrom CallNoResult Close()",
            "Application.ActiveDocument.SelectionRange GetIndexed Item(2)",
        };
        EXPECT_NE(std::search(texts.begin(), texts.end(), cleanup.begin(), cleanup.end()),
                  texts.end())
            << member << ": not dirty, closed, and only then the next shape";
        EXPECT_EQ(corel.LiveReferences(), 0) << member;
    }
}

} // namespace
} // namespace kandilor
