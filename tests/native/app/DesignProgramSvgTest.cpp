// SVG files as design programs write them (a switch around the drawing,
// symbols and clones placed with use, nested svg viewports, hidden parts)
// read as the same drawing written out flat.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/DrawingReader.h"
#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"

namespace kandilor {
namespace {

const std::string kForms = std::string(KANDILOR_FIXTURES_DIR) + "/svg-forms/";

// Walks both drawings in step, asserting each size before indexing with it. Counts and closed
// flags must match exactly; lengths and coordinates get 1e-9 mm because a position reached through
// transforms rounds differently from one written out directly. An ASSERT here leaves only this
// helper, not the test that called it.
void ExpectSameDrawing(const TCorelSelection& Got, const TCorelSelection& Flat,
                       const std::string& Name) {
    EXPECT_EQ(Got.SkippedShapes, Flat.SkippedShapes) << Name;
    ASSERT_EQ(Got.Drawing.size(), Flat.Drawing.size()) << Name;
    for (std::size_t s = 0; s < Flat.Drawing.size(); ++s) {
        ASSERT_EQ(Got.Drawing[s].size(), Flat.Drawing[s].size()) << Name << " shape " << s;
        for (std::size_t c = 0; c < Flat.Drawing[s].size(); ++c) {
            const TContour& got = Got.Drawing[s][c];
            const TContour& flat = Flat.Drawing[s][c];
            EXPECT_EQ(got.Closed, flat.Closed) << Name;
            EXPECT_NEAR(got.LengthMm, flat.LengthMm, 1e-9) << Name;
            ASSERT_EQ(got.Points.size(), flat.Points.size()) << Name << " shape " << s;
            for (std::size_t p = 0; p < flat.Points.size(); ++p) {
                EXPECT_NEAR(got.Points[p].X, flat.Points[p].X, 1e-9) << Name;
                EXPECT_NEAR(got.Points[p].Y, flat.Points[p].Y, 1e-9) << Name;
            }
        }
    }
}

// The parameter is the base name of a pair of fixtures: "hidden" stands for hidden.svg and
// hidden-flat.svg. A new form needs both files and its name in the list below.
class DesignProgramSvg : public testing::TestWithParam<const char*> {};

TEST_P(DesignProgramSvg, ReadsAsTheSameDrawingWrittenOutFlat) {
    const std::string name = GetParam();
    const TCorelSelection got = ReadDrawingSelection(kForms + name + ".svg");
    const TCorelSelection flat = ReadDrawingSelection(kForms + name + "-flat.svg");
    // Two drawings that both came out empty would compare as equal, so the flat one must hold
    // something before the comparison means anything.
    ASSERT_FALSE(flat.Drawing.empty());
    ExpectSameDrawing(got, flat, name);
}

INSTANTIATE_TEST_SUITE_P(Forms, DesignProgramSvg,
                         testing::Values("switch-illustrator", "symbol-twice", "use-group",
                                         "nested-svg", "hidden"));

// The parametrised test already compares what is drawn from this file; this one adds that the
// branches of the switch not taken are not reported as skipped parts either.
TEST(DesignProgramSvgParts, AlternativesOfASwitchAreNeitherDrawnNorMissed) {
    const TDrawingFile file = LoadDrawingFile(kForms + "switch-illustrator.svg");
    EXPECT_TRUE(file.SkippedParts.empty());
}

// A part can be listed with its line and reason and still stay out of the number of skipped
// shapes; Counted tells the two apart. The line numbers refer to hidden.svg, so adding or removing
// a line in that fixture shifts the expected list.
TEST(DesignProgramSvgParts, HiddenPartsAreListedButNotCounted) {
    const TDrawingFile file = LoadDrawingFile(kForms + "hidden.svg");
    // Collected into one list so that order, repeats and surplus entries are all compared at once,
    // and a failure prints the whole list.
    std::vector<std::pair<std::size_t, std::string>> hidden;
    for (const TSkippedPart& part : file.SkippedParts) {
        EXPECT_FALSE(part.Counted) << part.Line;
        hidden.emplace_back(part.Line, part.Reason);
    }
    // display: none, whether written or from the sheet, is simply not there.
    EXPECT_EQ(hidden, (std::vector<std::pair<std::size_t, std::string>>{
                          {2, std::string("1 ") + kSvgSheetRulesNotRead},
                          {9, "gizli (visibility: hidden)"},
                          {10, "gizli (visibility: hidden)"},
                          {11, "gizli (visibility: hidden)"},
                          {12, "gizli (visibility: hidden)"},
                          {13, "gizli (visibility: collapse)"},
                          {17, "gizli (visibility: hidden)"}}));
    EXPECT_EQ(ReadDrawingSelection(file).SkippedShapes, 0);
}

TEST(DesignProgramSvgParts, ReferencesThatCannotBePlacedAreCountedWithTheirReason) {
    const std::string xml = "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' "
                            "viewBox='0 0 100 100'>\n"
                            "<path id='p' d='M0 0 H10 V10 H0 Z'/>\n"
                            "<use href='harfler.svg#A'/>\n"
                            "<use href='data:image/svg+xml,&lt;svg/&gt;'/>\n"
                            "<use href='#yok'/>\n"
                            "<use/>\n"
                            "<g id='kendi'><use href='#kendi'/></g>\n"
                            "<g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g>\n"
                            "<use href='#p' x='20'/>\n"
                            "</svg>";
    const TSvgDocument document = ParseSvgDocument(xml, "a.svg");
    std::vector<std::pair<std::size_t, std::string>> skipped;
    for (const TSvgSkippedElement& part : document.Skipped) {
        EXPECT_TRUE(part.Counted);
        skipped.emplace_back(part.Line, part.Reason);
    }
    EXPECT_EQ(skipped, (std::vector<std::pair<std::size_t, std::string>>{
                           {3, "başka bir dosyaya başvuruyor; açılmaz"},
                           {4, "başka bir dosyaya başvuruyor; açılmaz"},
                           {5, "başvurulan öğe bulunamadı: #yok"},
                           {6, "başvurusu yok (href)"},
                           {7, "başvuru döngüsü: öğe kendini yerleştiriyor"},
                           {8, "başvuru döngüsü: öğe kendini yerleştiriyor"},
                           {8, "başvuru döngüsü: öğe kendini yerleştiriyor"}}));
    // The one good use is one shape, a copy 20 mm to the right.
    const TSvgShape& copy = document.Shapes.back();
    EXPECT_FALSE(copy.Unread);
    EXPECT_EQ(SvgCurveBounds(copy.Curve)->Left, 20);
}

TEST(DesignProgramSvgParts, CopiesOfCopiesAreRefusedPastTheBudget) {
    // Ten groups, each placing the previous one ten times: 10^10 elements.
    // Nothing to draw at the bottom, so no shape limit helps: the budget of
    // elements placed stops it. (With shapes at the bottom the shape limit
    // may come first; scripts/measure-doors times that case.)
    std::string xml = "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm'>"
                      "<defs><g id='u0'/>";
    // Group u1 places u0 ten times, u2 places u1 ten times and so reaches u0 a hundred times, and
    // the factor of ten repeats up to u10. Only 100 use elements are written inside the groups, so
    // neither the length of the text nor its nesting depth is remarkable; the growth appears when
    // the references are followed.
    for (int level = 1; level <= 10; ++level) {
        xml += "<g id='u" + std::to_string(level) + "'>";
        for (int k = 0; k < 10; ++k)
            xml += "<use href='#u" + std::to_string(level - 1) + "'/>";
        xml += "</g>";
    }
    // Groups inside defs are not drawn by themselves; the use of u10 sets the expansion off. The
    // path after it gives the document something drawable of its own.
    xml += "</defs><use href='#u10'/><path d='M0 0 H1 V1 Z'/></svg>";
    try {
        ParseSvgDocument(xml, "bos.svg");
        FAIL() << "loaded";
    } catch (const ESvgError& error) {
        // The whole message is compared, so being refused for another reason, such as a loop or a
        // missing reference, does not pass. The file name in it is just the one handed to
        // ParseSvgDocument, as the text is parsed from memory.
        EXPECT_EQ(std::string(error.what()),
                  std::string(kSvgReadFailedPrefix) + "bos.svg: " + kSvgTooManyCopies);
    }
}

} // namespace
} // namespace kandilor
