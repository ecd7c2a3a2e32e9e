// Drawings made to hurt: copies that reread the same content, style sheets
// and fonts that multiply the work, and parts hidden or shown in ways a
// careless reader would miss. Each ends in bounded work with a message,
// or reads as the drawing a renderer shows.

#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "svg/SvgStyleSheet.h"
#include "svg/SvgText.h"

namespace kandilor {
namespace {

using test::MillimetreSvg;

// Returns the message of a load that is expected to fail; the tests compare it with what Failed
// builds.
std::string LoadFailure(const std::string& Xml) {
    return test::SvgLoadFailure(Xml);
}

// Builds the full message: the common prefix, the file name the helper loads under, then the
// reason. Reason may be one of the loader's constants or a literal.
std::string Failed(const char* Reason) {
    return std::string(kSvgReadFailedPrefix) + "a.svg: " + Reason;
}

// Twenty levels of a group placing the previous one twice: 2^20 copies of
// Content at the bottom.
std::string DoublingCopies(const std::string& Content) {
    // The groups sit in defs, so nothing is placed until the last use refers to L20. L1 reaches
    // Content 2 times, L2 4 times, L3 8 times, while the text grows by just two use elements a
    // level.
    std::string xml = "<defs><g id='L0'>" + Content + "</g>";
    for (int level = 1; level <= 20; ++level) {
        xml += "<g id='L" + std::to_string(level) + "'><use href='#L" + std::to_string(level - 1) +
               "'/><use href='#L" + std::to_string(level - 1) + "'/></g>";
    }
    return xml + "</defs><use href='#L20'/>";
}

TEST(SvgHostile, CopiesThatRereadTheSameContentEndWithAMessage) {
    // Empty desc elements draw nothing, yet have to be passed over in each copy: 20000 of them
    // times 2^20 copies is about 2 * 10^10 elements. A limit that counted drawn shapes alone would
    // not see this work.
    std::string descs;
    for (int i = 0; i < 20000; ++i)
        descs += "<desc/>";
    EXPECT_EQ(LoadFailure(MillimetreSvg(DoublingCopies(descs + "<path d='M0 0 H1 V1 Z'/>"))),
              Failed(kSvgTooMuchWork));
    // The same idea with a single element: the load is the length of its style attribute, about
    // 200 KB to parse again per copy.
    const std::string style = "fill:red;" + std::string(200000, ' ');
    EXPECT_EQ(LoadFailure(
                  MillimetreSvg(DoublingCopies("<path style='" + style + "' d='M0 0 H1 V1 Z'/>"))),
              Failed(kSvgTooMuchWork));
}

TEST(SvgHostile, RepeatedRulesCostOneRule) {
    TSvgStyleSheet sheet;
    std::string css;
    // 100000 equal rules and one that differs in value alone. Selector and property are the same
    // throughout, so the last rule overrides the ones before it and the sheet can keep a single
    // entry.
    for (int i = 0; i < 100000; ++i)
        css += "*{display:inline}";
    css += "*{display:none}";
    const TSvgStyleSheet::TPassedOver passedOver = sheet.Add(css);
    EXPECT_EQ(passedOver.Hiding, 0u);
    EXPECT_EQ(passedOver.Text, 0u);
    EXPECT_EQ(sheet.Get("display", "path", "", "")->Value, "none");
    // Read after exactly one Get, so the count belongs to that lookup: one check instead of
    // 100001.
    EXPECT_EQ(sheet.Checks(), 1u);
}

TEST(SvgHostile, ManyFontFamiliesSkipTheTextWithTheirReason) {
    std::string spans;
    // The <= is deliberate: it makes one family more than the limit, with names that differ so
    // that none can share a cached font.
    for (std::size_t i = 0; i <= kMaxFontFamilies; ++i)
        spans += "<tspan font-family='Yok" + std::to_string(i) + "'>A</tspan>";
    const TSvgDocument document =
        ParseSvgDocument(MillimetreSvg("<text x='1' y='50'>" + spans + "</text>"), "a.svg");
    // The text is given up as a whole, with one entry and not one per span. The expected reason
    // states the limit as a literal 64, so it does not follow kMaxFontFamilies by itself.
    ASSERT_EQ(document.Skipped.size(), 1u);
    EXPECT_EQ(document.Skipped[0].Reason, std::string(kTextConversionFailedPrefix) +
                                              "çok fazla farklı yazı tipi ailesi (en fazla 64)");
}

TEST(SvgHostile, TextSpansShowAndHideAsARendererDraws) {
    const TSvgDocument plain =
        ParseSvgDocument(MillimetreSvg("<text x='1' y='50' font-size='20'>A</text>"), "a.svg");
    // The sub-path count of a lone "A" serves as the measure, which keeps the test independent of
    // how the font draws the letter.
    const std::size_t letterA = plain.Shapes.at(0).Text.Outlines.SubPaths.size();
    // In each case "A" is the visible letter, and any "B" drawn by mistake would add sub-paths.
    // The second case hides the text but shows a span in it, because a child may override an
    // inherited visibility. Parts hidden by visibility are listed; the span removed by
    // display:none is not, hence its 0.
    struct TCase {
        std::string Body;
        std::size_t Outlines; // sub-paths drawn, compared with "A" alone
        std::size_t Hidden;   // parts listed as hidden
    } const cases[] = {
        {"<text x='1' y='50' font-size='20'>A<tspan visibility='hidden'>BBB</tspan></text>",
         letterA, 1},
        {"<text x='1' y='50' font-size='20' visibility='hidden'>B<tspan "
         "visibility='visible'>A</tspan></text>",
         letterA, 1},
        {"<style>.h{display:none}</style><text x='1' y='50' font-size='20'>A<tspan "
         "class='h'>BBB</tspan></text>",
         letterA, 0},
        {"<style>.h{visibility:hidden}</style><text x='1' y='50' font-size='20'>A<tspan "
         "class='h'>BBB</tspan></text>",
         letterA, 1},
    };
    for (const TCase& c : cases) {
        const TSvgDocument document = ParseSvgDocument(MillimetreSvg(c.Body), "a.svg");
        ASSERT_EQ(test::ReadShapes(document.Shapes).size(), 1u) << c.Body;
        EXPECT_EQ(document.Shapes[0].Text.Outlines.SubPaths.size(), c.Outlines) << c.Body;
        std::size_t hidden = 0;
        // Entries with Counted unset are the ones taken as hidden parts here.
        for (const TSvgSkippedElement& part : document.Skipped)
            hidden += part.Counted ? 0 : 1;
        EXPECT_EQ(hidden, c.Hidden) << c.Body;
    }
}

TEST(SvgHostile, ImportantSheetRulesBeatTheStyleAttribute) {
    const std::string square = "d='M0 0 H5 V5 Z'";
    const TSvgDocument document = ParseSvgDocument(
        MillimetreSvg("<style>rect{display:none !important} path{display:none}</style>"
                      "<rect style='display:inline' width='5' height='5'/>"
                      "<path style='display:inline' " +
                      square + "/>"),
        "a.svg");
    // The important rule removes the rect despite its style attribute, while the ordinary rule for
    // path loses to the attribute. The type check makes sure that the survivor is the path.
    ASSERT_EQ(document.Shapes.size(), 1u);
    EXPECT_EQ(document.Shapes[0].Type, shCurve);
}

TEST(SvgHostile, RulesThatCannotBeReadAreNamed) {
    const TSvgDocument document =
        ParseSvgDocument(MillimetreSvg("<style>g rect{display:none} @media all{rect{display:none}} "
                                       "[id=r]{visibility:hidden} .fine{display:none}</style>"
                                       "<rect width='5' height='5'/>"),
                         "a.svg");
    // One entry stands for the whole sheet and carries the number of rules in its reason. The
    // three are the descendant selector, the @media block and the attribute selector; .fine is
    // read, matches nothing and is not counted.
    ASSERT_EQ(document.Skipped.size(), 1u);
    EXPECT_EQ(document.Skipped[0].Element, "style");
    EXPECT_FALSE(document.Skipped[0].Counted);
    EXPECT_EQ(document.Skipped[0].Reason, std::string("3 ") + kSvgSheetRulesNotRead);
}

TEST(SvgHostile, WhatFollowsTheRootOrHidesItIsNotSilentlyLost) {
    EXPECT_EQ(LoadFailure(MillimetreSvg("<rect width='5' height='5'/>") + "\n<rect width='5'/>"),
              Failed("XML hatası, satır 2: kök öğeden sonra başka öğe var"));
    const std::string hidden = MillimetreSvg("<rect width='5' height='5'/>");
    // The first four characters are "<svg", so the attribute lands directly behind the tag name.
    // This relies on MillimetreSvg starting with the root element and no XML declaration.
    const TSvgDocument document =
        ParseSvgDocument(hidden.substr(0, 4) + " display='none'" + hidden.substr(4), "a.svg");
    EXPECT_TRUE(document.Shapes.empty());
}

TEST(SvgHostile, TextOfNoInkIsNothingToDraw) {
    const TSvgDocument document =
        ParseSvgDocument(MillimetreSvg("<text x='1' y='50'>\u00A0\u00A0\u200B</text>"), "a.svg");
    // No-break and zero-width spaces leave no outline. The reason must be that there is nothing to
    // draw, not that glyphs are missing.
    ASSERT_EQ(document.Skipped.size(), 1u);
    EXPECT_EQ(document.Skipped[0].Reason, kSvgSkipNothingToDraw);
}

} // namespace
} // namespace kandilor
