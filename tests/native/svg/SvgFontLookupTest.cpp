#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "svg/SvgFontLookup.h"
#include "svg/SvgText.h"

namespace kandilor {

void PrintTo(const TSvgTextFontSubstitution& Substitution, std::ostream* Out) {
    *Out << Substitution.Requested << " -> " << Substitution.Used
         << (Substitution.MetricCompatible ? " (same metrics)" : "");
}

namespace {

struct TLookupCase {
    const char* Families;
    bool Bold;
    const char* File;
    bool Substituted;
    bool MetricCompatible;
};

void PrintTo(const TLookupCase& Case, std::ostream* Out) {
    *Out << Case.Families << (Case.Bold ? " bold" : "");
}

class FontLookup : public testing::TestWithParam<TLookupCase> {};

TEST_P(FontLookup, FindsTheFaceAsTheSystemDoes) {
    const TLookupCase& c = GetParam();
    const TSvgResolvedFont font = ResolveSvgFont(c.Families, c.Bold);
    EXPECT_EQ(std::filesystem::path(font.File.Path).filename(), c.File);
    EXPECT_EQ(font.Substituted, c.Substituted);
    EXPECT_EQ(font.MetricCompatible, c.MetricCompatible);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FontLookup,
    testing::Values(
        // PostScript names, as Illustrator writes them, name one face.
        TLookupCase{"DejaVuSans-Bold", false, "DejaVuSans-Bold.ttf", false, false},
        TLookupCase{"'LiberationSerif-Bold', serif", false, "LiberationSerif-Bold.ttf", false,
                    false},
        TLookupCase{"NimbusSans-Italic", false, "NimbusSans-Italic.otf", false, false},
        // fontconfig's metric-compatible stand-ins: named, but no loss.
        TLookupCase{"Arial", false, "LiberationSans-Regular.ttf", true, true},
        TLookupCase{"Arial", true, "LiberationSans-Bold.ttf", true, true},
        TLookupCase{"Helvetica, sans-serif", false, "NimbusSans-Regular.otf", true, true},
        TLookupCase{"Times New Roman", false, "LiberationSerif-Regular.ttf", true, true},
        TLookupCase{"Courier New", true, "LiberationMono-Bold.ttf", true, true},
        // Another family stood in: a later one of the list, or DejaVu Sans.
        TLookupCase{"No Such Family, Arial", false, "LiberationSans-Regular.ttf", true, false},
        TLookupCase{"ArialMT", false, "DejaVuSans.ttf", true, false},
        TLookupCase{"Arial Black", true, "DejaVuSans-Bold.ttf", true, false},
        // A family installed as Type 1 too (fonts-urw-base35's .t1 beside
        // its .otf) is read from the face the shaper reads, never the Type 1.
        TLookupCase{"Nimbus Sans Narrow", false, "NimbusSansNarrow-Regular.otf", false, false},
        TLookupCase{"Helvetica Narrow", true, "NimbusSansNarrow-Bold.otf", true, true},
        // Asked for and found, or asked for no font in particular.
        TLookupCase{"liberation sans", false, "LiberationSans-Regular.ttf", false, false},
        TLookupCase{"sans-serif, Arial", false, "DejaVuSans.ttf", false, false}));

// What the conversion reports for a span: nothing for a face found by its
// PostScript name, a stand-in of the same metrics as such, others as a loss.
TEST(FontLookup, SubstitutionsSayWhetherTheMetricsHold) {
    struct TCase {
        const char* Family;
        std::vector<TSvgTextFontSubstitution> Substituted;
    } const cases[] = {
        {"DejaVuSans-Bold", {}},
        {"Arial", {{"Arial", "Liberation Sans", true}}},
        {"Kandilor Yok, Arial", {{"Kandilor Yok", "Liberation Sans", false}}},
        {"Kandilor Yok", {{"Kandilor Yok", "DejaVu Sans", false}}},
    };
    for (const TCase& c : cases) {
        TSvgText text;
        TSvgTextSpan span;
        span.Content = "Tabela";
        span.FontFamily = c.Family;
        span.HasX = true;
        span.HasY = true;
        text.Spans.push_back(span);
        TSvgFontCache fonts;
        EXPECT_EQ(ConvertTextToCurves(text, fonts).SubstitutedFonts, c.Substituted) << c.Family;
    }
}

} // namespace
} // namespace kandilor
