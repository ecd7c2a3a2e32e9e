/*
 * Checks that SVG text and files turn into the right shapes, measured in the document's unit with
 * y pointing up. Small drawings go through Load, which wraps markup in a millimetre page, while
 * larger ones are fixture files read by LoadSvgDocument. Rules with many variants are tables of
 * cases fed to parameterized tests. Failures show up in two places: an element that cannot be read
 * leaves an Unread placeholder in Shapes and an entry in Skipped, while a fault of the whole
 * document is thrown as ESvgError. Reasons are compared word for word, so rewording a message in
 * the loader means changing it here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "tests/native/svg/SvgTestSupport.h"

namespace kandilor {
namespace {

using std::numbers::pi;
using test::FixturePath;
using test::MillimetreSvg;

// On the default page a point at SVG height y ends up at 100 - y, so the tests that use this
// helper give their expected values y up: markup at (10, 5) is expected at (10, 95).
TSvgDocument Load(const std::string& Body, int Width = 100, int Height = 100) {
    return ParseSvgDocument(MillimetreSvg(Body, Width, Height), "test.svg");
}

// The first sub-path's nodes of the only shape.
std::vector<TSvgPoint> Nodes(const TSvgDocument& Document) {
    // This expectation does not stop the function, and a helper that returns a value cannot use
    // ASSERT. The at() calls below therefore matter: on an empty document they throw, which
    // GoogleTest reports as a failure, instead of reading past the end.
    EXPECT_EQ(Document.Shapes.size(), 1u);
    return SvgSubPathNodes(Document.Shapes.at(0).Curve.SubPaths.at(0));
}

// The tolerance is absolute and applies to x and y separately, not to the distance between the
// points. Both points go into the message because one failing coordinate alone rarely tells where
// the shape went.
void ExpectNear(const TSvgPoint& Actual, const TSvgPoint& Expected, double Tolerance = 1e-9) {
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << Actual << " vs " << Expected;
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << Actual << " vs " << Expected;
}

// ---- units, page and viewBox ----

struct TUnitCase {
    const char* File;
    std::int32_t Unit;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to describe the parameter,
// so a failing case is named by its file and not by a dump of the struct's bytes.
void PrintTo(const TUnitCase& Case, std::ostream* Out) {
    *Out << Case.File;
}

class SvgUnits : public testing::TestWithParam<TUnitCase> {};

// One drawing written in five units: the same millimetres once the
// document's unit is applied.
TEST_P(SvgUnits, GiveTheSameMillimetreGeometry) {
    // The fixture is loaded by path, yet the name expected below is the bare file name, so the
    // directory has to be dropped on the way.
    const TSvgDocument document = LoadSvgDocument(FixturePath(GetParam().File));
    EXPECT_EQ(document.Name, GetParam().File);
    EXPECT_EQ(document.Unit, GetParam().Unit);
    // A unit without a known factor becomes 0 here, which makes the page checks below fail with 0
    // against 254 instead of throwing on an empty optional.
    const double mm = CorelMillimetresPerUnit(document.Unit).value_or(0.0);
    EXPECT_NEAR(document.PageWidth * mm, 254, 1e-9);
    EXPECT_NEAR(document.PageHeight * mm, 127, 1e-9);
    ASSERT_EQ(document.Shapes.size(), 2u);

    const TSvgShape& square = document.Shapes[0];
    EXPECT_EQ(square.Type, shRectangle);
    const std::vector<TSvgPoint> corners = SvgSubPathNodes(square.Curve.SubPaths.at(0));
    // Five nodes for four corners, because a closed sub-path lists its start again at the end. On
    // a page 127 high the top edge at 114.3 lies 12.7 below the page top, and the side is 76.2 -
    // 25.4 = 50.8.
    const std::vector<TSvgPoint> expected = {
        {25.4, 114.3}, {76.2, 114.3}, {76.2, 63.5}, {25.4, 63.5}, {25.4, 114.3}};
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        ExpectNear(TSvgPoint{corners[i].X * mm, corners[i].Y * mm}, expected[i]);
    }
    EXPECT_NEAR(SvgSubPathLength(square.Curve.SubPaths[0]) * mm, 4 * 50.8, 1e-9);

    const TSvgShape& circle = document.Shapes[1];
    EXPECT_EQ(circle.Type, shEllipse);
    const TSvgSubPath& ring = circle.Curve.SubPaths.at(0);
    EXPECT_TRUE(ring.Closed);
    // Cubics can only approximate a circle, so the length gets a relative tolerance of one
    // millionth, about 0.00016 mm on a circumference of 159.6 mm. The square above is exact up to
    // rounding and is held to 1e-9.
    EXPECT_NEAR(SvgSubPathLength(ring) * mm, 2 * pi * 25.4, 1e-6 * 2 * pi * 25.4);
    const TSvgBounds box = *SvgCurveBounds(circle.Curve);
    // The box is 177.8 - 127 = 50.8 wide and equally high, the diameter of the circle whose radius
    // of 25.4 was used for the length. Its looser tolerance again leaves room for the
    // approximation.
    ExpectNear(TSvgPoint{box.Left * mm, box.Bottom * mm}, TSvgPoint{127, 38.1}, 1e-5);
    ExpectNear(TSvgPoint{box.Right * mm, box.Top * mm}, TSvgPoint{177.8, 88.9}, 1e-5);
}

// The px and viewBox fixtures are expected to report millimetres: pixels do not survive as a
// document unit, they are converted.
INSTANTIATE_TEST_SUITE_P(Fixtures, SvgUnits,
                         testing::Values(TUnitCase{"svg-units-mm.svg", kCorelUnitMillimetre},
                                         TUnitCase{"svg-units-cm.svg", kCorelUnitCentimetre},
                                         TUnitCase{"svg-units-in.svg", kCorelUnitInch},
                                         TUnitCase{"svg-units-pt.svg", kCorelUnitPoint},
                                         TUnitCase{"svg-units-px.svg", kCorelUnitMillimetre},
                                         TUnitCase{"svg-units-viewbox.svg", kCorelUnitMillimetre}));

struct TPageCase {
    const char* Root;
    std::int32_t Unit;
    double Width;
    double Height;
};

void PrintTo(const TPageCase& Case, std::ostream* Out) {
    *Out << Case.Root;
}

class SvgPage : public testing::TestWithParam<TPageCase> {};

// The root is closed at once and draws nothing, so the result depends on its attributes alone.
TEST_P(SvgPage, TakesUnitAndSizeFromTheRoot) {
    const TSvgDocument document = ParseSvgDocument(
        std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + GetParam().Root + "/>", "a.svg");
    EXPECT_EQ(document.Unit, GetParam().Unit);
    EXPECT_DOUBLE_EQ(document.PageWidth, GetParam().Width);
    EXPECT_DOUBLE_EQ(document.PageHeight, GetParam().Height);
}

// The width picks the document's unit and the height is converted into it: 10in by 254mm gives
// inches and 10 x 10, because 254 / 25.4 = 10, and 72pt by 1in gives 72 x 72 points. Plain numbers
// are pixels at 96 to the inch, so 96 becomes 25.4 mm; 6pc is also one inch and is reported in
// millimetres. A size of 100% says nothing absolute, so the viewBox supplies the pixels instead.
INSTANTIATE_TEST_SUITE_P(
    Roots, SvgPage,
    testing::Values(TPageCase{"width='10in' height='254mm'", kCorelUnitInch, 10, 10},
                    TPageCase{"width='72pt' height='1in'", kCorelUnitPoint, 72, 72},
                    TPageCase{"width='96' height='48'", kCorelUnitMillimetre, 25.4, 12.7},
                    TPageCase{"width='6pc' height='6pc'", kCorelUnitMillimetre, 25.4, 25.4},
                    TPageCase{"viewBox='0 0 96 192'", kCorelUnitMillimetre, 25.4, 50.8},
                    TPageCase{"width='100%' height='100%' viewBox='0 0 96 96'",
                              kCorelUnitMillimetre, 25.4, 25.4},
                    TPageCase{"width='2cm' height='30mm'", kCorelUnitCentimetre, 2, 3}));

struct TAspectCase {
    const char* Aspect;
    TSvgBounds Expected; // the square 0 0 100 100 on a 200 x 100 mm page
};

void PrintTo(const TAspectCase& Case, std::ostream* Out) {
    *Out << Case.Aspect;
}

class SvgViewBox : public testing::TestWithParam<TAspectCase> {};

// The rectangle fills the viewBox exactly, so its bounds show directly where the viewBox lands on
// the page.
TEST_P(SvgViewBox, FitsAsPreserveAspectRatioSays) {
    const TSvgDocument document = ParseSvgDocument(
        std::string("<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='100mm' "
                    "viewBox='0 0 100 100' preserveAspectRatio='") +
            GetParam().Aspect + "'><rect width='100' height='100'/></svg>",
        "a.svg");
    ASSERT_EQ(document.Shapes.size(), 1u);
    // Exact comparison works here because the scales involved are 1 and 2, which bring in no
    // rounding.
    EXPECT_EQ(*SvgCurveBounds(document.Shapes[0].Curve), GetParam().Expected);
}

// Bounds are left, bottom, right, top. Meet takes the smaller of the scales 2 and 1, so the square
// stays 100 wide and xMax pushes it to 100..200. Slice takes the larger one, making it 200 x 200
// on a page 100 high: YMin keeps the tops together and the rest hangs down to -100, YMax keeps the
// bottoms together and it rises to 200. With none each axis has its own scale and the square
// becomes 200 x 100.
INSTANTIATE_TEST_SUITE_P(Aspects, SvgViewBox,
                         testing::Values(TAspectCase{"", {50, 0, 150, 100}},
                                         TAspectCase{"xMinYMin", {0, 0, 100, 100}},
                                         TAspectCase{"xMaxYMax meet", {100, 0, 200, 100}},
                                         TAspectCase{"none", {0, 0, 200, 100}},
                                         TAspectCase{"xMidYMin slice", {0, -100, 200, 100}},
                                         TAspectCase{"xMidYMax slice", {0, 0, 200, 200}}));

// Both axes scale by 0.5 after the origin is subtracted. The corner (150, 110) becomes ((150 + 50)
// / 2, (110 - 10) / 2) = (100, 50) with y down, which is (100, 0) with y up; the viewBox's own
// origin lands on the top left of the page.
TEST(SvgViewBox, OffsetOriginMovesTheDrawing) {
    const TSvgDocument document =
        ParseSvgDocument("<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='50mm' "
                         "viewBox='-50 10 200 100'><path d='M -50 10 L 150 110'/></svg>",
                         "a.svg");
    const std::vector<TSvgPoint> nodes = Nodes(document);
    ExpectNear(nodes[0], TSvgPoint{0, 50});
    ExpectNear(nodes[1], TSvgPoint{100, 0});
}

// ---- transforms and the y flip ----

struct TTransformCase {
    const char* Markup; // draws M 10 5 L 0 0 somewhere
    TSvgPoint Start;    // where (10, 5) lands, y up on a 100 mm page
};

void PrintTo(const TTransformCase& Case, std::ostream* Out) {
    *Out << Case.Markup;
}

class SvgTransforms : public testing::TestWithParam<TTransformCase> {};

TEST_P(SvgTransforms, MapPointsIntoTheDocument) {
    const TSvgDocument document = Load(GetParam().Markup);
    // This has to come first: a skipped element still leaves a placeholder in Shapes, and the
    // lookups below would then fail with a less telling message than the skip itself.
    ASSERT_EQ(document.Skipped.size(), 0u);
    TSvgShape shape = document.Shapes.at(0);
    while (shape.Type == shGroup) {
        // The member lives inside the shape that is being overwritten. Copying it into a temporary
        // first keeps the source alive while the assignment replaces the old Members.
        shape = TSvgShape(shape.Members.at(0));
    }
    ExpectNear(shape.Curve.SubPaths.at(0).Start, GetParam().Start, 1e-12);
}

// Each result is the mapped point with y taken from 100. rotate(90) sends (10, 5) to (-5, 10),
// hence (-5, 90). The matrix gives x = 1*10 + 3*5 + 5 = 30 and y = 2*10 + 4*5 + 6 = 46, hence 54.
// In a list the rightmost transform acts first: scale then translate gives 20 + 10 = 30. Nested
// elements work from the inside out: (10, 6), then (20, 12), then (25, 12), hence 88.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SvgTransforms,
    testing::Values(
        TTransformCase{"<path d='M10 5 L0 0'/>", {10, 95}},
        TTransformCase{"<path transform='translate(5 7)' d='M10 5 L0 0'/>", {15, 88}},
        TTransformCase{"<path transform='translate(5)' d='M10 5 L0 0'/>", {15, 95}},
        TTransformCase{"<path transform='scale(2 3)' d='M10 5 L0 0'/>", {20, 85}},
        TTransformCase{"<path transform='scale(2)' d='M10 5 L0 0'/>", {20, 90}},
        TTransformCase{"<path transform='rotate(90)' d='M10 5 L0 0'/>", {-5, 90}},
        TTransformCase{"<path transform='rotate(-90 10 10)' d='M10 5 L0 0'/>", {5, 90}},
        TTransformCase{"<path transform='skewX(45)' d='M10 5 L0 0'/>", {15, 95}},
        TTransformCase{"<path transform='skewY(45)' d='M10 5 L0 0'/>", {10, 85}},
        TTransformCase{"<path transform='matrix(1 2 3 4 5 6)' d='M10 5 L0 0'/>", {30, 54}},
        TTransformCase{"<path transform='translate(10,0) scale(2)' d='M10 5 L0 0'/>", {30, 90}},
        TTransformCase{"<g transform='translate(5 0)'><g transform='scale(2)'>"
                       "<path transform='translate(0 1)' d='M10 5 L0 0'/></g></g>",
                       {25, 88}}));

// rotate takes one or three numbers, so two are refused, and so is the missing bracket. The scale
// by 0 parses but flattens the drawing. In c the combined matrix is still finite and only the
// mapped points are too far out, whereas in e the product 1e200 * 1e200 already overflows, so the
// transform itself is blamed.
TEST(SvgTransforms, BadOrSingularTransformsSkipTheElement) {
    const TSvgDocument document =
        Load("<path id='a' transform='rotate(1 2)' d='M0 0 L1 1'/>"
             "<path id='b' transform='scale(0 1)' d='M0 0 L1 1'/>"
             "<path id='c' transform='translate(1e308) scale(1e308)' d='M0 0 L1 1'/>"
             "<path id='d' transform='translate(1' d='M0 0 L1 1'/>"
             "<path id='e' transform='scale(1e200) scale(1e200)' d='M0 0 L1 1'/>");
    // Shapes itself is not empty, since skipped elements keep their place there as placeholders;
    // ReadShapes leaves those out.
    EXPECT_TRUE(test::ReadShapes(document.Shapes).empty());
    EXPECT_EQ(document.Skipped, (std::vector<TSvgSkippedElement>{
                                    {"path", "a", "geçersiz transform değeri", 1},
                                    {"path", "b", "dönüşüm tekil: çizim bir çizgiye iner", 1},
                                    {"path", "c", "koordinatlar sınırın dışında", 1},
                                    {"path", "d", "geçersiz transform değeri", 1},
                                    {"path", "e", "geçersiz transform değeri", 1}}));
}

// ---- shapes, types and the selection ----

TEST(SvgShapes, EditorFileGivesTheTopLevelShapesInOrder) {
    // The entries are compared as one list of type and name, so a wrong order, a missing shape and
    // an extra one all fail the same comparison.
    const TSvgDocument document = LoadSvgDocument(FixturePath("svg-shapes.svg"));
    std::vector<std::pair<TSvgShapeType, std::string>> top;
    for (const TSvgShape& shape : test::ReadShapes(document.Shapes)) {
        top.emplace_back(shape.Type, shape.Name);
    }
    // The layer dissolves; the group keeps its members, nested group included.
    EXPECT_EQ(top, (std::vector<std::pair<TSvgShapeType, std::string>>{{shGroup, "grup"},
                                                                       {shCurve, "kirik"},
                                                                       {shPolygon, "cokgen"},
                                                                       {shRectangle, "dortgen"},
                                                                       {shRectangle, "yuvarlak"},
                                                                       {shEllipse, "daire"},
                                                                       {shEllipse, "elips"},
                                                                       {shBitmap, "resim"},
                                                                       {shText, "yazi"},
                                                                       {shCurve, "kopya"},
                                                                       {shCurve, ""}}));
    // Direct indexing is possible because the group comes first in the file, ahead of the elements
    // that are skipped and leave placeholders among the shapes.
    const TSvgShape& group = document.Shapes[0];
    ASSERT_EQ(group.Members.size(), 2u);
    EXPECT_EQ(group.Members[0].Type, shCurve);
    EXPECT_EQ(group.Members[1].Type, shGroup);
    EXPECT_EQ(group.Members[1].Members.at(0).Name, "cizgi");
    // The layer's transform still applies: the triangle starts at (10, 20) in
    // SVG terms, 180 up from the bottom of a 200 mm page.
    ExpectNear(group.Members[0].Curve.SubPaths.at(0).Start, TSvgPoint{10, 180});

    // The bitmap is in this list and also among the shapes above: it keeps its place in the
    // drawing, and the entry only says that it has no path to measure. The other three do not
    // appear above at all. The last field is the line of the element in the file.
    EXPECT_EQ(document.Skipped, (std::vector<TSvgSkippedElement>{
                                    {"image", "resim", "bitmap: ölçülecek vektör yolu yok", 29},
                                    {"foreignObject", "yabanci", "desteklenmeyen öğe", 34},
                                    {"path", "bos", "çizilecek bir şey yok", 37},
                                    {"path", "bozuk", "geçersiz yol verisi, karakter 11", 38}}));
}

// The corners run from the image's own top left through top right and bottom right to bottom left.
// The translated top left is (11, 22) with y down, so 78 with y up, and the lower edge is at 22 +
// 40 = 62, so 38.
TEST(SvgShapes, BitmapCornersFollowTheImage) {
    const TSvgDocument document =
        Load("<image x='10' y='20' width='30' height='40' transform='translate(1 2)' "
             "href='a.png'/>");
    ASSERT_EQ(document.Shapes.size(), 1u);
    EXPECT_EQ(document.Shapes[0].Type, shBitmap);
    EXPECT_TRUE(document.Shapes[0].Curve.SubPaths.empty());
    EXPECT_EQ(document.Shapes[0].Bitmap.Corners,
              (std::array<TSvgPoint, 4>{{{11, 78}, {41, 78}, {41, 38}, {11, 38}}}));
}

TEST(SvgShapes, ClosedShapesEndOnTheirStart) {
    const TSvgDocument document = Load("<rect x='10' y='10' width='20' height='30'/>"
                                       "<polygon points='0,0 10,0 10,10 0,0'/>"
                                       "<polygon points='0,0 10,0 10,10'/>"
                                       "<polyline points='0,0 10,0 10,10 0,0'/>"
                                       "<circle cx='50' cy='50' r='20'/>"
                                       "<ellipse cx='50' cy='50' rx='20' ry='5'/>"
                                       "<rect x='10' y='10' width='20' height='30' rx='10'/>");
    ASSERT_EQ(document.Shapes.size(), 7u);
    // Lines expected in the first four shapes. A polygon that repeats its first point and one that
    // does not both end with three lines, so the closing line is added only where it is needed.
    // The remaining shapes have curves, and their segment count is left open because it depends on
    // the approximation.
    const std::vector<std::size_t> lineCounts = {4, 3, 3, 3};
    for (std::size_t i = 0; i < document.Shapes.size(); ++i) {
        const TSvgSubPath& subPath = document.Shapes[i].Curve.SubPaths.at(0);
        // Index 3 is the polyline. It returns to its start, but that alone does not make it
        // closed.
        EXPECT_EQ(subPath.Closed, i != 3) << i;
        // Compared without a tolerance: the last segment must end on the very same numbers as the
        // start, or the outline would have a gap too small to see.
        EXPECT_EQ(subPath.Segments.back().End, subPath.Start) << i;
        if (i < lineCounts.size()) {
            EXPECT_EQ(subPath.Segments.size(), lineCounts[i]) << i;
        }
    }
    // A rounded rectangle whose radius uses up the short sides entirely: two
    // straight sides of 10 and a full circle of radius 10.
    const TSvgSubPath& rounded = document.Shapes[6].Curve.SubPaths[0];
    // The rectangle is 20 x 30 and the radius 10 uses up its width, leaving 30 - 20 = 10 on each
    // long side. The expected length is 20 + 62.83 = 82.83.
    EXPECT_NEAR(SvgSubPathLength(rounded), 2 * 10 + 2 * pi * 10, 1e-6 * 80);
    EXPECT_NEAR(SvgSubPathLength(document.Shapes[4].Curve.SubPaths[0]), 2 * pi * 20,
                1e-6 * 2 * pi * 20);
}

TEST(SvgShapes, RectangleRadiiFollowSvgRules) {
    // ry borrows rx; rx is clamped to half the width.
    const TSvgDocument document = Load("<rect width='40' height='20' rx='5'/>"
                                       "<rect width='40' height='20' rx='30' ry='auto'/>");
    ASSERT_EQ(document.Shapes.size(), 2u);
    // Length of one quarter circle of radius 5. Such corners shorten each side by 10, which leaves
    // straight parts of 30 and 10 in a 40 x 20 rectangle.
    const double quarter = pi * 5 / 2;
    const double length = 2 * 30 + 2 * 10 + 4 * quarter;
    EXPECT_NEAR(SvgSubPathLength(document.Shapes[0].Curve.SubPaths[0]), length, 1e-6 * length);
    // rx 20 (clamped), ry 20 borrowed then clamped to 10: a stadium of two
    // half ellipses 20 x 10 and no straight side left.
    const TSvgSubPath& stadium = document.Shapes[1].Curve.SubPaths[0];
    // A side whose two corners meet must vanish; a line of zero length left in its place would
    // fail here.
    for (const TSvgSegment& segment : stadium.Segments) {
        EXPECT_EQ(segment.Type, sgCubic);
    }
    // Clamping the radii must not change the outer size: 40 wide, and 20 high below the page top
    // at 100.
    EXPECT_EQ(*SvgCurveBounds(document.Shapes[1].Curve), (TSvgBounds{0, 80, 40, 100}));
}

// Ignored content leaves neither a placeholder nor an entry, unlike content that cannot be read.
// The style value with blanks around its colon must still count as display none, and an element of
// another namespace takes its SVG children with it.
TEST(SvgShapes, HiddenAndNonGraphicContentIsIgnoredNotSkipped) {
    const TSvgDocument document =
        Load("<defs><path d='M0 0 L1 1'/></defs><title>t</title><desc>d</desc>"
             "<g style='display : none'><path d='M0 0 L1 1'/></g>"
             "<path display='none' d='M0 0 L1 1'/><g/>"
             "<x:thing xmlns:x='urn:other'><path d='M0 0 L1 1'/></x:thing>");
    EXPECT_TRUE(document.Shapes.empty());
    EXPECT_TRUE(document.Skipped.empty());
}

// In the first document the prefix s is bound to SVG and the bare path has no namespace, so both
// count, while t:path belongs to another one. That makes two out of three.
TEST(SvgShapes, PrefixedAndUnqualifiedSvgElementsAreRead) {
    // Hand-written files often leave out xmlns; unprefixed names then count as SVG.
    for (const char* xml :
         {"<s:svg xmlns:s='http://www.w3.org/2000/svg' width='10mm' height='10mm'>"
          "<s:path d='M0 0 L1 1'/><path d='M0 0 L1 1'/><t:path xmlns:t='urn:x' d='M0 0 L1 1'/>"
          "</s:svg>",
          "<svg width='10mm' height='10mm'><path d='M0 0 L1 1'/><path d='M0 0 L1 1'/></svg>"}) {
        const TSvgDocument document = ParseSvgDocument(xml, "a.svg");
        EXPECT_EQ(document.Shapes.size(), 2u) << xml;
    }
}

struct TSkipCase {
    const char* Markup;
    const char* Reason;
};

void PrintTo(const TSkipCase& Case, std::ostream* Out) {
    *Out << Case.Markup;
}

class SvgSkips : public testing::TestWithParam<TSkipCase> {};

TEST_P(SvgSkips, NameTheReason) {
    const TSvgDocument document = Load(GetParam().Markup);
    // Its place in the selection holds a placeholder that reads as nothing.
    ASSERT_EQ(document.Shapes.size(), 1u);
    // The placeholder keeps the positions of the shapes after it, so indexes into Shapes still
    // match the order of the drawing.
    EXPECT_TRUE(document.Shapes[0].Unread);
    ASSERT_EQ(document.Skipped.size(), 1u);
    EXPECT_EQ(document.Skipped[0].Reason, GetParam().Reason);
}

// Neighbouring cases mark the borders between reasons. 1e10 is a valid number beyond the
// coordinate limit, while 1e999 does not fit a double and is bad path data; its first digit has
// offset 8, and the message counts from 1, so it says 9. A width of -1 is an error, but 0 is valid
// and draws nothing. An odd count of coordinates is an error, but a single point merely draws
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SvgSkips,
    testing::Values(TSkipCase{"<path d='M 0 0 L 1e10 0'/>", "koordinatlar sınırın dışında"},
                    TSkipCase{"<path d='M 0 0 L 1e999 0'/>", "geçersiz yol verisi, karakter 9"},
                    TSkipCase{"<rect width='-1' height='5'/>", "geçersiz width değeri"},
                    TSkipCase{"<rect width='0' height='5'/>", "çizilecek bir şey yok"},
                    TSkipCase{"<rect width='1em' height='5'/>", "geçersiz width değeri"},
                    TSkipCase{"<circle r='0'/>", "çizilecek bir şey yok"},
                    TSkipCase{"<polyline points='1 2 3'/>", "geçersiz points değeri"},
                    TSkipCase{"<polygon points='1 2'/>", "çizilecek bir şey yok"},
                    TSkipCase{"<image width='5'/>", "resmin genişliği ve yüksekliği verilmemiş"},
                    TSkipCase{"<text x='1' y='2'>  </text>", "çizilecek bir şey yok"},
                    TSkipCase{"<text font-size='big'>A</text>", "geçersiz font-size değeri"},
                    TSkipCase{"<text><textPath href='#p'>A</textPath></text>",
                              "desteklenmeyen öğe: textPath"},
                    TSkipCase{"<text>中</text>", "yazı tipinde glifi olmayan karakterler "
                                                 "çizilmedi: “中” (U+4E2D)"},
                    TSkipCase{"<blink/>", "desteklenmeyen öğe"}));

// ---- text elements ----

TEST(SvgTextElements, SpansCollapseWhiteSpaceAndKeepPositions) {
    // The spans break where a character gets its own position or the style changes. White space is
    // collapsed over the whole text, not within each span: the line break and blanks before "Ab"
    // vanish, and so do the blanks at the very end.
    const TSvgDocument document =
        Load("<text x='10 20' y='30' font-size='12pt' font-family='Serif'>\n"
             "   Ab  <tspan font-weight='bold' dy='2'>c\td</tspan>  e  </text>");
    ASSERT_EQ(document.Shapes.size(), 1u);
    const std::vector<TSvgTextSpan>& spans = document.Shapes[0].Text.Spans;
    ASSERT_EQ(spans.size(), 4u);
    // x lists position characters one by one: "A" at 10, "b" at 20.
    EXPECT_EQ(spans[0].Content, "A");
    EXPECT_TRUE(spans[0].HasX && spans[0].HasY);
    EXPECT_EQ(spans[0].X, 10);
    EXPECT_EQ(spans[0].Y, 30);
    // Of the two blanks before the tspan one remains, and it belongs to the outer text. A y list
    // with a single value positions only the first character, hence no y here.
    EXPECT_EQ(spans[1].Content, "b ");
    EXPECT_TRUE(spans[1].HasX);
    EXPECT_FALSE(spans[1].HasY);
    EXPECT_EQ(spans[1].X, 20);
    // The tab turns into a single blank. The span has a dy but no x, so it continues where the
    // text before it stopped.
    EXPECT_EQ(spans[2].Content, "c d");
    EXPECT_EQ(spans[2].FontWeight, 700);
    EXPECT_EQ(spans[2].DY, 2);
    EXPECT_FALSE(spans[2].HasX);
    EXPECT_EQ(spans[3].Content, " e");
    // The span contents are simply joined, "A" + "b " + "c d" + " e", so each blank has to be kept
    // by exactly one span.
    EXPECT_EQ(SvgTextContent(document.Shapes[0].Text), "Ab c d e");
    for (const TSvgTextSpan& span : spans) {
        EXPECT_EQ(span.FontFamily, "Serif");
        // 12pt is 12 * 96 / 72 = 16 pixels.
        EXPECT_DOUBLE_EQ(span.FontSize, 16);
    }
}

TEST(SvgTextElements, InheritStyleFromGroupsAndStyleAttributes) {
    const TSvgDocument document =
        Load("<g font-family='A' style='font-size:10px;text-anchor:end' font-weight='300'>"
             "<text x='1' y='2' style='font-family:\"DejaVu Sans\";font-weight:bolder' "
             "font-family='B'>x<tspan font-size='150%' text-anchor='middle' "
             "xml:space='preserve'> y  z</tspan></text></g>");
    ASSERT_EQ(document.Shapes.size(), 1u);
    const TSvgShape& group = document.Shapes[0];
    const std::vector<TSvgTextSpan>& spans = group.Members.at(0).Text.Spans;
    ASSERT_EQ(spans.size(), 2u);
    // The style attribute wins over the font-family attribute on the same element, so B is never
    // seen. The quotes stay part of the stored value.
    EXPECT_EQ(spans[0].FontFamily, "\"DejaVu Sans\"");
    EXPECT_EQ(spans[0].FontSize, 10);
    // bolder is resolved against the inherited weight: from the group's 300 it leads to 400, not
    // to 700.
    EXPECT_EQ(spans[0].FontWeight, 400);
    EXPECT_EQ(spans[0].Anchor, taEnd);
    // xml:space on the tspan switches collapsing off for it, so the leading blank and both inner
    // blanks survive.
    EXPECT_EQ(spans[1].Content, " y  z");
    // A percentage refers to the inherited size, 150% of the group's 10.
    EXPECT_EQ(spans[1].FontSize, 15);
    EXPECT_EQ(spans[1].Anchor, taMiddle);
}

TEST(SvgTextElements, CarryTheirOutlinesAndTransform) {
    const TSvgDocument document = LoadSvgDocument(FixturePath("svg-text.svg"));
    ASSERT_EQ(document.Shapes.size(), 2u);
    const TSvgShape& word = document.Shapes[0];
    EXPECT_EQ(word.Type, shText);
    // The matrix is the plain flip y' = 300 - y, so this element adds no transform of its own to
    // that of the page.
    EXPECT_EQ(word.Text.Transform, (TSvgMatrix{1, 0, 0, -1, 0, 300}));
    EXPECT_EQ(word.Text.Outlines.SubPaths.size(), 2u);
    // Two lines, each a chunk of its own, centred on x = 300.
    const TSvgShape& lines = document.Shapes[1];
    ASSERT_EQ(lines.Text.Spans.size(), 2u);
    // The white space between the lines stays with the first, as SVG keeps it.
    EXPECT_EQ(lines.Text.Spans[0].Content, "İki ");
    EXPECT_EQ(lines.Text.Spans[1].Content, "Satır");
    EXPECT_EQ(lines.Text.Spans[1].FontWeight, 700);
    const TSvgBounds box = *SvgCurveBounds(lines.Text.Outlines);
    // The box measures the drawn outlines, while centring goes by the width the text advances,
    // which includes the space around the glyphs. The tolerance of 3 allows for that difference.
    EXPECT_NEAR((box.Left + box.Right) / 2, 300, 3);
    // With y up these two bounds force the box to reach from below 230 to above 260, which checks
    // that the outlines cover both lines and not just one.
    EXPECT_GT(box.Top, 300 - 40);
    EXPECT_LT(box.Bottom, 300 - 70);
}

// ---- the curve-info array and the segments tell the same story ----

void ExpectCurveInfoMatchesSegments(const TSvgCurve& Curve, const std::string& Where) {
    // Rebuilds the element array by hand from the segments and compares the two: one start
    // element, then three elements for a cubic and one for a line. A line followed by a cubic
    // therefore gives five.
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        const std::vector<TSvgCurveElement> elements = SvgCurveInfo(subPath);
        std::vector<TSvgCurveElement> walked = {{subPath.Start.X, subPath.Start.Y, ceStart}};
        const std::vector<TSvgPoint> nodes = SvgSubPathNodes(subPath);
        // The nodes are indexed up to i + 1 below, so their count has to be right first. A failing
        // ASSERT leaves only this helper, and the calling test goes on with the next curve.
        ASSERT_EQ(nodes.size(), subPath.Segments.size() + 1) << Where;
        for (std::size_t i = 0; i < subPath.Segments.size(); ++i) {
            const TSvgSegment& segment = subPath.Segments[i];
            EXPECT_EQ(SvgSegmentStart(subPath, i), nodes[i]) << Where;
            if (segment.Type == sgCubic) {
                walked.push_back({segment.StartControl.X, segment.StartControl.Y, ceControl});
                walked.push_back({segment.EndControl.X, segment.EndControl.Y, ceControl});
                walked.push_back({nodes[i + 1].X, nodes[i + 1].Y, ceCurveEnd});
            } else {
                walked.push_back({nodes[i + 1].X, nodes[i + 1].Y, ceLineEnd});
            }
        }
        EXPECT_EQ(elements, walked) << Where;
        if (subPath.Closed) {
            EXPECT_EQ(elements.back().X, elements.front().X) << Where;
            EXPECT_EQ(elements.back().Y, elements.front().Y) << Where;
        }
    }
}

TEST(SvgCurveInfo, MatchesTheSegmentWalkInEveryFixture) {
    for (const char* file : {"svg-units-mm.svg", "svg-units-cm.svg", "svg-units-in.svg",
                             "svg-units-pt.svg", "svg-units-px.svg", "svg-units-viewbox.svg",
                             "svg-shapes.svg", "svg-text.svg", "demo-sign.svg"}) {
        const TSvgDocument document = LoadSvgDocument(FixturePath(file));
        // Counts the sub-paths that were visited, because the comparisons would pass without
        // checking anything if a fixture yielded no curves.
        std::size_t curves = 0;
        test::ForEachShape(document.Shapes, [&](const TSvgShape& Shape) {
            ExpectCurveInfoMatchesSegments(Shape.Curve, std::string(file) + " " + Shape.Name);
            ExpectCurveInfoMatchesSegments(Shape.Text.Outlines,
                                           std::string(file) + " " + Shape.Name);
            curves += Shape.Curve.SubPaths.size() + Shape.Text.Outlines.SubPaths.size();
        });
        EXPECT_GT(curves, 0u) << file;
    }
}

// ---- failures ----

std::string ReadError(const std::filesystem::path& File) {
    // Only ESvgError becomes text; another exception escapes and fails the test. The fallback text
    // matches none of the expected messages, so a read that unexpectedly succeeds fails the
    // comparison as well.
    try {
        LoadSvgDocument(File);
    } catch (const ESvgError& Error) {
        return Error.what();
    }
    return "no error";
}

std::string ParseError(const std::string& Xml) {
    try {
        ParseSvgDocument(Xml, "Tabela.svg");
    } catch (const ESvgError& Error) {
        return Error.what();
    }
    return "no error";
}

TEST(SvgFailures, FilesThatCannotBeReadNameFileAndReason) {
    const std::filesystem::path missing = FixturePath("yok.svg");
    EXPECT_EQ(ReadError(missing),
              "SVG dosyası okunamadı: " + missing.string() + ": dosya bulunamadı");
    EXPECT_EQ(ReadError(FixturePath("")),
              "SVG dosyası okunamadı: " + FixturePath("").string() + ": bu bir dosya değil");
    // The device exists and can be opened, so this passes only if the kind of file is checked and
    // not merely whether it can be read.
    EXPECT_EQ(ReadError("/dev/null"), "SVG dosyası okunamadı: /dev/null: bu bir dosya değil");
    // A fault in the XML is reported with the same prefix and full path as a fault of the file
    // system, followed by the line inside the file.
    const std::filesystem::path broken = FixturePath("svg-broken.svg");
    EXPECT_EQ(ReadError(broken), "SVG dosyası okunamadı: " + broken.string() +
                                     ": XML hatası, satır 5: bitiş etiketi açılan etiketle "
                                     "eşleşmiyor");
}

TEST(SvgFailures, DocumentIsNamedAfterTheFile) {
    // The u8 literal makes the path from UTF-8 whatever the platform's narrow encoding is, and the
    // name in the document is expected back as UTF-8.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / u8"kandilor Çiçek Tabela.svg";
    // Overwriting matters because a copy left behind by an aborted run would otherwise make
    // copy_file throw.
    std::filesystem::copy_file(FixturePath("svg-units-mm.svg"), file,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(LoadSvgDocument(file).Name, "kandilor Çiçek Tabela.svg");
    std::filesystem::remove(file);
}

TEST(SvgFailures, OversizedFileIsRefusedBeforeParsing) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kandilor-svg-oversized.svg";
    {
        // The inner block closes the stream, so the byte is written out and the file has its full
        // size before it is read.
        std::ofstream out(file, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kMaxSvgFileBytes));
        out.put(' '); // sparse: one byte past the limit
    }
    EXPECT_EQ(ReadError(file),
              "SVG dosyası okunamadı: " + file.string() + ": dosya çok büyük (en fazla 64 MB)");
    // Reached even when the comparison fails, because EXPECT does not leave the test, so the large
    // file is not left behind.
    std::filesystem::remove(file);
}

struct TFailureCase {
    std::string Xml;
    std::string Message;
};

// Cut to 80 characters because one case consists of a very long run of opening brackets that would
// flood the log.
void PrintTo(const TFailureCase& Case, std::ostream* Out) {
    *Out << Case.Xml.substr(0, 80);
}

class SvgInvalidFiles : public testing::TestWithParam<TFailureCase> {};

TEST_P(SvgInvalidFiles, GiveTheReason) {
    EXPECT_EQ(ParseError(GetParam().Xml),
              "SVG dosyası okunamadı: Tabela.svg: " + GetParam().Message);
}

// An unfinished start tag with a trailing blank: the cases append attributes and then end it with
// "/>" or ">".
const std::string kRoot = "<svg xmlns='http://www.w3.org/2000/svg' ";

// The size attributes of the urn:other root are fine, so only its namespace can be the reason. A
// width alone is not enough without a viewBox. In the last case the root's own bracket brings the
// count to kMaxSvgTags + 1; the run is not valid XML either, so getting the message about the
// count shows that the limit is checked before the syntax is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgInvalidFiles,
    testing::Values(
        TFailureCase{"", "XML hatası, satır 1: belge öğesi yok"},
        TFailureCase{"<?xml version='1.0'?>\n<svg",
                     "XML hatası, satır 2: geçersiz başlangıç etiketi"},
        TFailureCase{"<html><svg/></html>", "kök öğe svg değil"},
        TFailureCase{"<svg xmlns='urn:other' width='1mm' height='1mm'/>", "kök öğe svg değil"},
        TFailureCase{kRoot + "/>", "sayfa boyutu belirlenemiyor: width ve height ya da "
                                   "viewBox gerekli"},
        TFailureCase{kRoot + "width='10mm'/>", "sayfa boyutu belirlenemiyor: width ve height "
                                               "ya da viewBox gerekli"},
        TFailureCase{kRoot + "width='ten' height='1'/>", "geçersiz width değeri"},
        TFailureCase{kRoot + "width='1' height='2em'/>", "geçersiz height değeri"},
        TFailureCase{kRoot + "width='0' height='1'/>", "sayfa boyutu sıfırdan büyük ve "
                                                       "sınırlı olmalı"},
        TFailureCase{kRoot + "width='1e300mm' height='1'/>", "sayfa boyutu sıfırdan büyük ve "
                                                             "sınırlı olmalı"},
        TFailureCase{kRoot + "viewBox='0 0 0 10'/>", "geçersiz viewBox değeri"},
        TFailureCase{kRoot + "viewBox='0 0 10'/>", "geçersiz viewBox değeri"},
        TFailureCase{kRoot + "viewBox='0 0 1 1' preserveAspectRatio='xMidYMed'/>",
                     "geçersiz preserveAspectRatio değeri"},
        TFailureCase{kRoot + "viewBox='0 0 1 1' transform='scale(2)'/>",
                     "kök svg öğesindeki transform desteklenmiyor"},
        TFailureCase{kRoot + "viewBox='0 0 1 1' font-size='-3'/>", "geçersiz font-size değeri"},
        TFailureCase{kRoot + "viewBox='0 0 1 1'>" + std::string(kMaxSvgTags, '<'),
                     "dosyada çok fazla öğe var"}));

TEST(SvgLimits, DeepNestingIsCutAtTheLimit) {
    std::string xml = kRoot + "viewBox='0 0 10 10'>";
    // Far beyond the limit of 256 named in the message, so a reader that recursed once per level
    // would be put under real strain.
    const int depth = 10000;
    for (int i = 0; i < depth; ++i) {
        xml += "<g>";
    }
    xml += "<path d='M0 0 L1 1'/>";
    for (int i = 0; i < depth; ++i) {
        xml += "</g>";
    }
    xml += "<path id='after' d='M0 0 L1 1'/></svg>";
    const TSvgDocument document = ParseSvgDocument(xml, "deep.svg");
    // The group chain down to the limit holds the unread part's placeholder.
    ASSERT_EQ(document.Shapes.size(), 2u);
    // The path after the closing tags must still be found, which shows that the part cut off is
    // passed over as a whole and reading resumes at the right level.
    EXPECT_EQ(document.Shapes[1].Name, "after");
    const TSvgShape* innermost = &document.Shapes[0];
    while (!innermost->Members.empty()) {
        innermost = &innermost->Members[0];
    }
    EXPECT_TRUE(innermost->Unread);
    // One entry stands for everything below the limit; the thousands of groups inside it are not
    // reported one by one.
    EXPECT_EQ(document.Skipped,
              (std::vector<TSvgSkippedElement>{{"g", "", "iç içe geçme sınırı aşıldı (256)", 1}}));
}

TEST(SvgLimits, TooManySegmentsEndTheRead) {
    std::string data = "M0 0";
    // Each step adds four characters, so kMaxSvgSegments + 1 steps and the opening "M0 0" need
    // kMaxSvgSegments * 4 + 8, which fits.
    data.reserve(kMaxSvgSegments * 4 + 16);
    // Runs one step past the limit. The points alternate so that each segment has a length and
    // none could be dropped as empty.
    for (std::size_t i = 0; i <= kMaxSvgSegments; ++i) {
        data += i % 2 == 0 ? " 1 1" : " 0 0";
    }
    // Unlike bad data in a single path, which only skips that element, running out of segments
    // ends the whole read.
    EXPECT_EQ(ParseError(kRoot + "viewBox='0 0 10 10'><path d='" + data + "'/></svg>"),
              "SVG dosyası okunamadı: Tabela.svg: çizim çok büyük (en fazla 1000000 eğri "
              "parçası)");
}

TEST(SvgLimits, TooManyShapesEndTheRead) {
    std::string xml = kRoot + "viewBox='0 0 10 10'>";
    // A group and its path count as two shapes. With the limit of 250000 this makes 125001 pairs
    // or 250002 shapes, while neither the groups nor the paths alone would reach it.
    for (std::size_t i = 0; i < kMaxSvgShapes / 2 + 1; ++i) {
        xml += "<g><path d='M0 0L1 1'/></g>";
    }
    xml += "</svg>";
    EXPECT_EQ(ParseError(xml),
              "SVG dosyası okunamadı: Tabela.svg: çizimde çok fazla nesne var (en fazla 250000)");
}

TEST(SvgLimits, ArcsAndHugeNumbersStayBounded) {
    // A huge arc radius with a tiny tolerance may not explode the piece count.
    const TSvgDocument document = Load("<path d='M0 0 A 6e8 6e8 0 1 1 0.001 0'/>"
                                       "<path d='M 1e308 0 L 0 0'/>");
    ASSERT_TRUE(test::ReadShapes(document.Shapes).empty());
    ASSERT_EQ(document.Skipped.size(), 2u);
    // The end points lie close to the origin, but the large arc swings about 1.2e9 away from them,
    // so the curve itself has to be checked and not just the numbers in the data. In the second
    // path the number fits a double and only the limit stops it.
    EXPECT_EQ(document.Skipped[0].Reason, "koordinatlar sınırın dışında");
    EXPECT_EQ(document.Skipped[1].Reason, "koordinatlar sınırın dışında");
}

} // namespace
} // namespace kandilor
