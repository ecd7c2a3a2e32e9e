// SVG drawings served by the stand-in and read by the real reader, end to
// end through the automation seam.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/DrawingReader.h"
#include "standin/StandinCorel.h"
#include "svg/SvgLoader.h"

namespace kandilor {
namespace {

const std::string kFixtures = KANDILOR_FIXTURES_DIR;

// Empties the curve arrays in all three curves a shape may hold, then descends into the shapes of
// its conversion and into its child shapes. Leaving out one level would let nested shapes still be
// read from arrays, and the comparison below would prove less than it claims.
void DropCurveInfo(std::vector<TDrawingShape>& shapes) {
    for (TDrawingShape& shape : shapes) {
        for (auto* curve : {&shape.Curve, &shape.DisplayCurve, &shape.ConvertedCurve})
            if (*curve)
                for (TDrawingSubPath& path : (*curve)->SubPaths)
                    path.CurveInfo.clear();
        if (shape.Conversion)
            DropCurveInfo(shape.Conversion->PageShapes);
        DropCurveInfo(shape.Shapes);
    }
}

TEST(DrawingRead, CurveInfoAndSegmentWalkGiveTheSameContours) {
    for (const char* name :
         {"demo-sign.svg", "svg-shapes.svg", "svg-text.svg", "Tabela.svg", "svg-units-in.svg"}) {
        const std::string file = kFixtures + "/" + name;
        TDrawingModel model = LoadDrawingFile(file).Model;
        TStandinCorel withArrays(model);
        const TCorelSelection fromArrays = ReadCorelSelection(withArrays);

        DropCurveInfo(model.Documents[0].Selection);
        TStandinCorel segmentsOnly(model);
        const TCorelSelection fromSegments = ReadCorelSelection(segmentsOnly);
        EXPECT_EQ(fromArrays, fromSegments) << name;
        // Without this, two readings that both found nothing would count as agreeing.
        EXPECT_FALSE(fromArrays.Drawing.empty()) << name;
    }
}

// The millimetre file is the reference for the others. The tolerance covers conversion: an inch is
// 25.4 mm, and an SVG pixel is 25.4 / 96 = 0.26458… mm, which has no exact binary value.
TEST(DrawingRead, TheSameSquareInEveryUnitReadsTheSameMillimetres) {
    const TCorelSelection mm = ReadDrawingSelection(kFixtures + "/svg-units-mm.svg");
    ASSERT_FALSE(mm.Drawing.empty());
    for (const char* name : {"svg-units-cm.svg", "svg-units-in.svg", "svg-units-pt.svg",
                             "svg-units-px.svg", "svg-units-viewbox.svg"}) {
        const TCorelSelection other = ReadDrawingSelection(kFixtures + "/" + name);
        ASSERT_EQ(other.Drawing.size(), mm.Drawing.size()) << name;
        for (std::size_t s = 0; s < mm.Drawing.size(); ++s) {
            ASSERT_EQ(other.Drawing[s].size(), mm.Drawing[s].size()) << name;
            for (std::size_t c = 0; c < mm.Drawing[s].size(); ++c) {
                const TBoundsMm& a = mm.Drawing[s][c].Bounds;
                const TBoundsMm& b = other.Drawing[s][c].Bounds;
                EXPECT_NEAR(a.Left, b.Left, 1e-9) << name;
                EXPECT_NEAR(a.Bottom, b.Bottom, 1e-9) << name;
                EXPECT_NEAR(a.Right, b.Right, 1e-9) << name;
                EXPECT_NEAR(a.Top, b.Top, 1e-9) << name;
                EXPECT_NEAR(mm.Drawing[s][c].LengthMm, other.Drawing[s][c].LengthMm, 1e-9) << name;
            }
        }
    }
}

TEST(DrawingRead, TextConvertedOnATemporaryDocumentLandsWhereTheTextStands) {
    const std::string file = kFixtures + "/svg-text.svg";
    const TSvgDocument svg = LoadSvgDocument(file);
    const TSvgShape& o = svg.Shapes.at(0);
    ASSERT_EQ(o.Type, shText);
    const std::optional<TSvgBounds> expected = SvgShapeBounds(o);
    ASSERT_TRUE(expected);

    TStandinCorel corel(LoadDrawingFile(file).Model);
    const TCorelSelection selection = ReadCorelSelection(corel);
    ASSERT_GE(selection.Drawing.size(), 1u);
    const TShape& letter = selection.Drawing[0];
    ASSERT_EQ(letter.size(), 2u); // the O's outline and its counter
    TDrawing single{letter};
    const TBoundsMm got = DrawingBounds(single);
    // Flattening keeps the nodes, and the O's extremes are nodes: the box
    // matches to rounding.
    EXPECT_NEAR(got.Left, expected->Left, 1e-6);
    EXPECT_NEAR(got.Bottom, expected->Bottom, 1e-6);
    EXPECT_NEAR(got.Right, expected->Right, 1e-6);
    EXPECT_NEAR(got.Top, expected->Top, 1e-6);
    // The counter cuts the rows: the letter is an O, not a disc.
    const TLedLayout layout = BuildLayout({letter}, lmStrip, 0, 5);
    // A row that crosses the counter is split into a left and a right run with the same Y, next to
    // each other in the list; a filled disc would give one run per row. The Y values can be
    // compared exactly because both runs belong to one row.
    bool cut = false;
    for (std::size_t i = 1; i < layout.Runs.size(); ++i)
        cut = cut || layout.Runs[i].Y == layout.Runs[i - 1].Y;
    EXPECT_TRUE(cut);

    // The temporary documents were closed, unsaved changes dropped.
    EXPECT_EQ(corel.LiveReferences(), 0);
    EXPECT_EQ(corel.TemporaryDocuments().size(), 2u);
}

} // namespace
} // namespace kandilor
