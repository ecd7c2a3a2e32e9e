// Text set as a layout engine sets it, checked against Pango, which shapes
// with HarfBuzz on the faces fontconfig gives it: the same string in the
// same font at the same size must come out as wide, ink and advance.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <pango/pangocairo.h>

#include "svg/SvgModel.h"
#include "svg/SvgText.h"

namespace kandilor {
namespace {

constexpr double kSize = 300; // user units, read as millimetres

TSvgText MakeText(const std::string& Content, const std::string& Family, std::int32_t Weight,
                  TSvgTextAnchor Anchor = taStart) {
    TSvgTextSpan span;
    span.Content = Content;
    span.FontFamily = Family;
    span.FontSize = kSize;
    span.FontWeight = Weight;
    span.Anchor = Anchor;
    span.HasX = true;
    span.HasY = true;
    TSvgText text;
    text.Spans.push_back(span);
    return text;
}

struct TWidths {
    double Advance = 0; // where the pen ends, from where it started
    double Ink = 0;     // the outlines' box
};

// The advance is what text-anchor="end" moves the text by.
TWidths OurWidths(const std::string& Content, const std::string& Family, std::int32_t Weight) {
    const TSvgBounds start =
        *SvgCurveBounds(ConvertTextToCurves(MakeText(Content, Family, Weight)));
    const TSvgBounds end =
        *SvgCurveBounds(ConvertTextToCurves(MakeText(Content, Family, Weight, taEnd)));
    return TWidths{start.Left - end.Left, start.Right - start.Left};
}

template <typename T> using TGObject = std::unique_ptr<T, decltype(&g_object_unref)>;

// Pango's line of the text at the size in pixels, unhinted and unrounded,
// so that its units are ours.
TWidths PangoWidths(const std::string& Content, const std::string& Font) {
    TGObject<PangoFontMap> map(pango_cairo_font_map_new(), &g_object_unref);
    TGObject<PangoContext> context(pango_font_map_create_context(map.get()), &g_object_unref);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context.get(), options.get());
    TGObject<PangoLayout> layout(pango_layout_new(context.get()), &g_object_unref);
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> description(
        pango_font_description_from_string(Font.c_str()), &pango_font_description_free);
    pango_font_description_set_absolute_size(description.get(), kSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), Content.c_str(), -1);
    PangoRectangle ink{};
    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), &ink, &logical);
    return TWidths{static_cast<double>(logical.width) / PANGO_SCALE,
                   static_cast<double>(ink.width) / PANGO_SCALE};
}

struct TPangoCase {
    const char* Text;
    const char* Family; // as the drawing names it
    std::int32_t Weight;
    const char* PangoFont; // the same face, as Pango is asked for it
};

void PrintTo(const TPangoCase& Case, std::ostream* Out) {
    *Out << Case.Text << " in " << Case.Family << " " << Case.Weight;
}

class ShapedAsPangoSetsIt : public testing::TestWithParam<TPangoCase> {};

TEST_P(ShapedAsPangoSetsIt, WithinHalfAPercent) {
    const TPangoCase& c = GetParam();
    const TWidths ours = OurWidths(c.Text, c.Family, c.Weight);
    const TWidths pango = PangoWidths(c.Text, c.PangoFont);
    EXPECT_NEAR(ours.Advance, pango.Advance, pango.Advance * 0.005);
    EXPECT_NEAR(ours.Ink, pango.Ink, pango.Ink * 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShapedAsPangoSetsIt,
    testing::Values(
        // Kerning in the GPOS table of an OpenType (CFF) face.
        TPangoCase{"YAVUZ TAVUK", "Nimbus Sans", 400, "Nimbus Sans"},
        TPangoCase{"AVCI TÜRKÜ", "Nimbus Sans", 700, "Nimbus Sans Bold"},
        // A script face, whose kerning also pushes letters apart.
        TPangoCase{"WT PATAVYA", "Z003", 400, "Z003"},
        // Ligatures: fi and ffl drawn as one glyph each.
        TPangoCase{"Şifa fflar", "DejaVu Sans", 400, "DejaVu Sans"},
        // A mark set on its letter; Arabic letters joined, right to left.
        TPangoCase{"Cafe\xCC\x81", "DejaVu Sans", 400, "DejaVu Sans"},
        TPangoCase{"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
                   "DejaVu Sans", 400, "DejaVu Sans"},
        TPangoCase{"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "DejaVu Sans", 700, "DejaVu Sans Bold"},
        // A face named by its PostScript name.
        TPangoCase{"AVATAR YOLU", "DejaVuSans-Bold", 400, "DejaVu Sans Bold"},
        TPangoCase{"AVATAR YOLU", "LiberationSerif-Bold", 400, "Liberation Serif Bold"},
        // Families fontconfig stands a metric-compatible face in for.
        TPangoCase{"YAVUZ TAVUK", "Arial", 400, "Arial"},
        TPangoCase{"YAVUZ TAVUK", "Helvetica", 700, "Helvetica Bold"},
        // A trailing comma ends the family: Pango would read "Roman" as a style.
        TPangoCase{"Tavuk Döner", "Times New Roman", 400, "Times New Roman,"}));

// The flattened sub-paths of a curve: every segment sampled, cubics finely.
std::vector<std::vector<TSvgPoint>> Polygons(const std::vector<TSvgSubPath>& SubPaths) {
    std::vector<std::vector<TSvgPoint>> polygons;
    for (const TSvgSubPath& subPath : SubPaths) {
        std::vector<TSvgPoint> polygon{subPath.Start};
        TSvgPoint start = subPath.Start;
        for (const TSvgSegment& segment : subPath.Segments) {
            const int steps = segment.Type == sgCubic ? 24 : 1;
            for (int i = 1; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                const double u = 1 - t;
                polygon.push_back(
                    segment.Type != sgCubic
                        ? segment.End
                        : TSvgPoint{u * u * u * start.X + 3 * u * u * t * segment.StartControl.X +
                                        3 * u * t * t * segment.EndControl.X +
                                        t * t * t * segment.End.X,
                                    u * u * u * start.Y + 3 * u * u * t * segment.StartControl.Y +
                                        3 * u * t * t * segment.EndControl.Y +
                                        t * t * t * segment.End.Y});
            }
            start = segment.End;
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// Inside the filled area of a glyph: an odd count of its outlines' crossings.
bool Inside(const TSvgPoint& Point, const std::vector<std::vector<TSvgPoint>>& Glyph) {
    bool inside = false;
    for (const std::vector<TSvgPoint>& polygon : Glyph) {
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const TSvgPoint& a = polygon[i];
            const TSvgPoint& b = polygon[j];
            if ((a.Y > Point.Y) != (b.Y > Point.Y) &&
                Point.X < a.X + (Point.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y)) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Two glyphs' areas meet when the outline of one runs inside the other.
bool AreasMeet(const std::vector<std::vector<TSvgPoint>>& A,
               const std::vector<std::vector<TSvgPoint>>& B) {
    for (const auto& [one, other] : {std::pair{&A, &B}, std::pair{&B, &A}}) {
        for (const std::vector<TSvgPoint>& polygon : *one) {
            for (const TSvgPoint& point : polygon) {
                if (Inside(point, *other)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Z003 keeps the swash of its W off the T's bar by kerning the pair apart;
// set at their plain advances the two letters are drawn into each other,
// and the estimate would count their LEDs twice.
TEST(ShapedText, ScriptLettersKernedApartStayApart) {
    const std::size_t w = ConvertTextToCurves(MakeText("W", "Z003", 400)).SubPaths.size();
    const TSvgCurve pair = ConvertTextToCurves(MakeText("WT", "Z003", 400));
    ASSERT_GT(pair.SubPaths.size(), w);
    const std::vector<TSvgSubPath> first(pair.SubPaths.begin(),
                                         pair.SubPaths.begin() + static_cast<std::ptrdiff_t>(w));
    const std::vector<TSvgSubPath> second(pair.SubPaths.begin() + static_cast<std::ptrdiff_t>(w),
                                          pair.SubPaths.end());
    EXPECT_FALSE(AreasMeet(Polygons(first), Polygons(second)));
}

// A right-to-left word stands with its first letter on the right: the
// leftmost glyph drawn is its last letter, placed where the pen starts.
TEST(ShapedText, RightToLeftWordsReadFromTheRight) {
    const std::string alef = "\xD7\x90";
    const std::string bet = "\xD7\x91";
    const TSvgCurve word = ConvertTextToCurves(MakeText(alef + bet, "DejaVu Sans", 400));
    const TSvgCurve last = ConvertTextToCurves(MakeText(bet, "DejaVu Sans", 400));
    ASSERT_GT(word.SubPaths.size(), last.SubPaths.size());
    EXPECT_EQ(std::vector<TSvgSubPath>(word.SubPaths.begin(),
                                       word.SubPaths.begin() +
                                           static_cast<std::ptrdiff_t>(last.SubPaths.size())),
              last.SubPaths);
}

// A letter and a combining accent are the accented letter.
TEST(ShapedText, AMarkSitsOnItsLetter) {
    EXPECT_EQ(ConvertTextToCurves(MakeText("e\xCC\x81", "DejaVu Sans", 400)),
              ConvertTextToCurves(MakeText("\xC3\xA9", "DejaVu Sans", 400)));
}

} // namespace
} // namespace kandilor
