/*
 * Checks how SVG text becomes curves, with FreeType's own glyph measures and plain geometry as the
 * yardstick. Cases that need a known text build a one-span TSvgText, pass it to
 * ConvertTextToCurves and compare the bounds, winding or segment kinds of the sub-paths; two
 * others load a fixture document and look at the outlines stored with its shapes. Font lookup is
 * pinned by file name through ResolveSvgFontFile, so the suite depends on the fonts installed on
 * the machine. Failures pass through a helper that turns a thrown ESvgError into a comparable
 * string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <type_traits>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "svg/SvgText.h"
#include "svg/SvgTransform.h"
#include "tests/native/svg/SvgTestSupport.h"

namespace kandilor {
namespace {

// X and Y stay at the span's defaults while HasX and HasY mark the position as given.
// ChunksAreAnchoredOnTheirOwn copies this span and changes nothing but X.
TSvgText MakeText(const std::string& Content, double Size = 100, std::int32_t Weight = 700,
                  TSvgTextAnchor Anchor = taStart, const std::string& Family = "DejaVu Sans") {
    TSvgText text;
    TSvgTextSpan span;
    span.Content = Content;
    span.FontFamily = Family;
    span.FontSize = Size;
    span.FontWeight = Weight;
    span.Anchor = Anchor;
    span.HasX = true;
    span.HasY = true;
    text.Spans.push_back(span);
    return text;
}

// A glyph's exact box and advance, straight from FreeType, in font units.
struct TGlyphFacts {
    FT_BBox Box{};
    double Advance = 0;
    double UnitsPerEm = 0;
};

// The glyph is loaded unscaled and unhinted, so box and advance are in font units; callers
// multiply by size / UnitsPerEm to get page lengths.
TGlyphFacts GlyphFacts(const std::string& FontFile, FT_ULong Code) {
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(library, FontFile.c_str(), 0, &face), 0);
    EXPECT_EQ(FT_Load_Char(face, Code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    TGlyphFacts facts;
    // This finds the true extrema of the curves. The cheaper control box would be too large
    // wherever a control point lies outside the outline.
    FT_Outline_Get_BBox(&face->glyph->outline, &facts.Box);
    facts.Advance = static_cast<double>(face->glyph->advance.x);
    facts.UnitsPerEm = face->units_per_EM;
    // The glyph slot belongs to the face, so the figures are copied out first; the face goes
    // before the library that made it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return facts;
}

// Signed area of a closed sub-path, its cubics sampled finely.
double SignedArea(const TSvgSubPath& SubPath) {
    // Shoelace sum: each chord adds the cross product of its ends, and half the total is the area,
    // positive for counter-clockwise with y up. The square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 +
    // 1 + 0 = 2, giving 1. No closing chord is added, so the last segment must end on the start
    // point.
    double area = 0;
    TSvgPoint previous = SubPath.Start;
    TSvgPoint start = SubPath.Start;
    for (const TSvgSegment& segment : SubPath.Segments) {
        // A line needs just its end point, reached at t = 1; a cubic is replaced by 32 chords.
        const int steps = segment.Type == sgCubic ? 32 : 1;
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double u = 1 - t;
            TSvgPoint p = segment.End;
            if (segment.Type == sgCubic) {
                p = {u * u * u * start.X + 3 * u * u * t * segment.StartControl.X +
                         3 * u * t * t * segment.EndControl.X + t * t * t * segment.End.X,
                     u * u * u * start.Y + 3 * u * u * t * segment.StartControl.Y +
                         3 * u * t * t * segment.EndControl.Y + t * t * t * segment.End.Y};
            }
            area += previous.X * p.Y - p.X * previous.Y;
            previous = p;
        }
        // The cubic formula needs the segment's own start for all its samples, so this moves on
        // after the inner loop, while previous follows the chords.
        start = segment.End;
    }
    return area / 2;
}

// The comparisons are strict: boxes sharing an edge are not inside one another, and two equal
// boxes fail both ways round.
bool Inside(const TSvgBounds& Inner, const TSvgBounds& Outer) {
    return Inner.Left > Outer.Left && Inner.Right < Outer.Right && Inner.Bottom > Outer.Bottom &&
           Inner.Top < Outer.Top;
}

// A raised quadratic has one control point both cubic controls agree on.
bool IsRaisedQuadratic(const TSvgPoint& P0, const TSvgSegment& Segment) {
    // Raising a quadratic puts the cubic controls two thirds of the way from each end to its
    // control point, so multiplying by 1.5 undoes it. In one dimension, with ends 0 and 6 and
    // control 3, the cubic controls are 2 and 4; 0 + 1.5 * 2 and 6 + 1.5 * (4 - 6) both give 3.
    const double qx1 = P0.X + 1.5 * (Segment.StartControl.X - P0.X);
    const double qy1 = P0.Y + 1.5 * (Segment.StartControl.Y - P0.Y);
    const double qx2 = Segment.End.X + 1.5 * (Segment.EndControl.X - Segment.End.X);
    const double qy2 = Segment.End.Y + 1.5 * (Segment.EndControl.Y - Segment.End.Y);
    return std::abs(qx1 - qx2) < 1e-9 && std::abs(qy1 - qy2) < 1e-9;
}

TEST(TextToCurves, GlyphWithACounterGivesAnOuterContourAndAHole) {
    const TSvgCurve curve = ConvertTextToCurves(MakeText("O"));
    // An ASSERT, because the sub-paths are indexed below.
    ASSERT_EQ(curve.SubPaths.size(), 2u);
    for (const TSvgSubPath& subPath : curve.SubPaths) {
        EXPECT_TRUE(subPath.Closed);
        // Compared without tolerance: the contour ends exactly where it began, which SignedArea
        // relies on.
        EXPECT_EQ(subPath.Segments.back().End, subPath.Start);
    }
    const TSvgBounds first = *SvgCurveBounds(TSvgCurve{{curve.SubPaths[0]}});
    const TSvgBounds second = *SvgCurveBounds(TSvgCurve{{curve.SubPaths[1]}});
    // Either contour may come first; what counts is that one box lies strictly inside the other.
    const bool firstOuter = Inside(second, first);
    EXPECT_TRUE(firstOuter || Inside(first, second));
    // Outer contour and hole wind opposite ways.
    EXPECT_LT(SignedArea(curve.SubPaths[0]) * SignedArea(curve.SubPaths[1]), 0);
}

// The expected count is the outer contour plus one hole per counter: B has two holes, A, R and O
// one, L none.
TEST(TextToCurves, LettersWithCountersKeepThem) {
    for (const auto& [letter, contours] :
         {std::pair<const char*, std::size_t>{"A", 2}, {"B", 3}, {"R", 2}, {"O", 2}, {"L", 1}}) {
        EXPECT_EQ(ConvertTextToCurves(MakeText(letter)).SubPaths.size(), contours) << letter;
    }
}

// The text element of svg-text.svg stands at (100, 200) on a 300 mm tall
// page with 100 mm type: the outline's box is FreeType's own glyph box,
// scaled and moved there, y up.
TEST(TextToCurves, PlacedWhereTheTextStands) {
    const TSvgDocument document = LoadSvgDocument(test::FixturePath("svg-text.svg"));
    const TSvgShape& word = document.Shapes.at(0);
    const std::string font = ResolveSvgFontFile("DejaVu Sans", 700);
    const TGlyphFacts facts = GlyphFacts(font, 'O');
    const double scale = 100 / facts.UnitsPerEm;
    const TSvgBounds box = *SvgCurveBounds(word.Text.Outlines);
    EXPECT_NEAR(box.Left, 100 + static_cast<double>(facts.Box.xMin) * scale, 1e-9);
    EXPECT_NEAR(box.Right, 100 + static_cast<double>(facts.Box.xMax) * scale, 1e-9);
    // The text stands 200 mm below the top of a 300 mm page, so with y up its baseline is at 300 -
    // 200 = 100, the same number as its x.
    EXPECT_NEAR(box.Bottom, 100 + static_cast<double>(facts.Box.yMin) * scale, 1e-9);
    EXPECT_NEAR(box.Top, 100 + static_cast<double>(facts.Box.yMax) * scale, 1e-9);
    // And it is a capital of sensible size standing on the baseline.
    EXPECT_NEAR(box.Bottom, 100, 3);
    // Fixed limits, independent of the font figures used above, so that a wrong scale shared by
    // both sides would still show.
    EXPECT_GT(box.Top - box.Bottom, 70);
    EXPECT_LT(box.Top - box.Bottom, 80);
}

// Comparing left edges with one another cancels the glyph's side bearing, so what remains is the
// anchor's shift: half the advance for middle, all of it for end.
TEST(TextToCurves, AnchorMovesTheTextByItsAdvance) {
    const TGlyphFacts facts = GlyphFacts(ResolveSvgFontFile("DejaVu Sans", 700), 'O');
    const double advance = facts.Advance * 100 / facts.UnitsPerEm;
    const double start =
        SvgCurveBounds(ConvertTextToCurves(MakeText("O", 100, 700, taStart)))->Left;
    const double middle =
        SvgCurveBounds(ConvertTextToCurves(MakeText("O", 100, 700, taMiddle)))->Left;
    const double end = SvgCurveBounds(ConvertTextToCurves(MakeText("O", 100, 700, taEnd)))->Left;
    EXPECT_NEAR(start - middle, advance / 2, 1e-9);
    EXPECT_NEAR(start - end, advance, 1e-9);
}

TEST(TextToCurves, TransformTurnsTheOutlines) {
    TSvgText upright = MakeText("L");
    TSvgText turned = upright;
    // The letter stands above and to the right of the origin, so a turn the wrong way would put
    // its box on the other side.
    turned.Transform = SvgRotate(90);
    const TSvgBounds a = *SvgCurveBounds(ConvertTextToCurves(upright));
    const TSvgBounds b = *SvgCurveBounds(ConvertTextToCurves(turned));
    // (x, y) -> (-y, x)
    EXPECT_NEAR(b.Left, -a.Top, 1e-9);
    EXPECT_NEAR(b.Right, -a.Bottom, 1e-9);
    EXPECT_NEAR(b.Bottom, a.Left, 1e-9);
    EXPECT_NEAR(b.Top, a.Right, 1e-9);
}

TEST(TextToCurves, ChunksAreAnchoredOnTheirOwn) {
    TSvgText text = MakeText("O", 100, 700, taEnd);
    // A copy, not a reference: the push_back below may move the vector's elements.
    TSvgTextSpan second = text.Spans[0];
    second.X = 500;
    text.Spans.push_back(second);
    const TSvgCurve both = ConvertTextToCurves(text);
    ASSERT_EQ(both.SubPaths.size(), 4u);
    const TSvgBounds first = *SvgCurveBounds(TSvgCurve{{both.SubPaths[0], both.SubPaths[1]}});
    const TSvgBounds last = *SvgCurveBounds(TSvgCurve{{both.SubPaths[2], both.SubPaths[3]}});
    // Each span ends at its own X, so the glyphs lie exactly 500 apart. Anchored as one run, their
    // distance would depend on the advance instead.
    EXPECT_NEAR(last.Left - first.Left, 500, 1e-9);
}

TEST(TextToCurves, TrueTypeQuadraticsAreRaisedAndCffCubicsKept) {
    // Counts the cubics of a curve and how many of them could have come from a quadratic.
    auto raised = [](const TSvgCurve& Curve) {
        std::size_t cubics = 0;
        std::size_t raisedCubics = 0;
        for (const TSvgSubPath& subPath : Curve.SubPaths) {
            for (std::size_t i = 0; i < subPath.Segments.size(); ++i) {
                if (subPath.Segments[i].Type == sgCubic) {
                    ++cubics;
                    // A segment stores its controls and end but not where it begins, so the start
                    // is looked up by index.
                    raisedCubics +=
                        IsRaisedQuadratic(SvgSegmentStart(subPath, i), subPath.Segments[i]) ? 1 : 0;
                }
            }
        }
        return std::make_pair(cubics, raisedCubics);
    };
    const auto [ttfCubics, ttfRaised] = raised(ConvertTextToCurves(MakeText("OS")));
    // Without this, a result with no cubics at all would pass the next comparison as 0 == 0.
    EXPECT_GT(ttfCubics, 0u);
    EXPECT_EQ(ttfRaised, ttfCubics);

    const std::string cff = ResolveSvgFontFile("Nimbus Sans", 700);
    // A missing family falls back to another font instead of failing, so the file's extension
    // tells whether the CFF font was really found.
    if (!cff.ends_with(".otf")) {
        GTEST_SKIP() << "no CFF font installed (fonts-urw-base35)";
    }
    const auto [cffCubics, cffRaised] =
        raised(ConvertTextToCurves(MakeText("OS", 100, 700, taStart, "Nimbus Sans")));
    EXPECT_GT(cffCubics, 0u);
    // One true cubic is enough; some CFF curves may happen to fit a raised quadratic.
    EXPECT_LT(cffRaised, cffCubics);
}

struct TFontCase {
    const char* Families;
    std::int32_t Weight;
    const char* File;
};

// GoogleTest finds this by argument-dependent lookup and names the parameter with it; otherwise it
// would print the struct's raw bytes.
void PrintTo(const TFontCase& Case, std::ostream* Out) {
    *Out << Case.Families << " " << Case.Weight;
}

class TextFonts : public testing::TestWithParam<TFontCase> {};

// Only the file name is compared, since the font directory differs between machines.
TEST_P(TextFonts, ResolveFamilyWeightAndFallback) {
    EXPECT_EQ(std::filesystem::path(ResolveSvgFontFile(GetParam().Families, GetParam().Weight))
                  .filename(),
              GetParam().File);
}

// The cases fix the rules: 600 already takes the bold file and 599 does not, letter case is
// ignored, a family list is tried in order with quotes removed, and an unknown or empty list falls
// back to DejaVu Sans in the weight asked for.
INSTANTIATE_TEST_SUITE_P(Families, TextFonts,
                         testing::Values(TFontCase{"DejaVu Sans", 400, "DejaVuSans.ttf"},
                                         TFontCase{"DejaVu Sans", 700, "DejaVuSans-Bold.ttf"},
                                         TFontCase{"dejavu sans", 600, "DejaVuSans-Bold.ttf"},
                                         TFontCase{"DejaVu Sans", 599, "DejaVuSans.ttf"},
                                         TFontCase{"No Such Family, 'DejaVu Serif'", 400,
                                                   "DejaVuSerif.ttf"},
                                         TFontCase{"No Such Family", 700, "DejaVuSans-Bold.ttf"},
                                         TFontCase{"", 400, "DejaVuSans.ttf"}));

// A conversion that succeeds gives "no error", which matches none of the expected messages; an
// exception of another type escapes and fails the test.
std::string ConversionError(const TSvgText& Text) {
    try {
        ConvertTextToCurves(Text);
    } catch (const ESvgError& Error) {
        return Error.what();
    }
    return "no error";
}

TEST(TextToCurves, FailuresNameTheReason) {
    EXPECT_EQ(ConversionError(MakeText("a中")),
              "Metin eğriye dönüştürülemedi: “中” (U+4E2D) karakteri için yazı tipinde glif yok");
    EXPECT_EQ(ConversionError(MakeText("a\xC3")),
              "Metin eğriye dönüştürülemedi: metin geçerli UTF-8 değil");
    EXPECT_EQ(ConversionError(MakeText("\xED\xA0\x80")), // an encoded surrogate
              "Metin eğriye dönüştürülemedi: metin geçerli UTF-8 değil");
    // One character past the limit. The expected text spells the limit out, so it must follow a
    // change of kMaxTextCharacters.
    EXPECT_EQ(ConversionError(MakeText(std::string(kMaxTextCharacters + 1, 'a'))),
              "Metin eğriye dönüştürülemedi: metin çok uzun (en fazla 10000 karakter)");
}

TEST(TextToCurves, LoaderKeepsWhatTheConversionGives) {
    const TSvgDocument document = LoadSvgDocument(test::FixturePath("svg-text.svg"));
    for (const TSvgShape& shape : document.Shapes) {
        // Compared exactly: converting the loaded text again must repeat the stored outlines to
        // the last bit, so the conversion has to be deterministic.
        EXPECT_EQ(shape.Text.Outlines, ConvertTextToCurves(shape.Text)) << shape.Name;
    }
}

} // namespace
} // namespace kandilor
