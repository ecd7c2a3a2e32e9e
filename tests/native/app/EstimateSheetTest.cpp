// The estimate sheet drawn with cairo and Pango, on content made here: the
// font, the page size, and tables far too long for one page.

#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SheetRead.h"
#include "TempFolder.h"
#include "app/cli/OutputFile.h"
#include "preview/SheetCairo.h"
#include "preview/SheetFiles.h"

namespace kandilor {
namespace {

using test::PdfPages;
using test::PdfWordBoxes;
using test::PdfWords;

TEST(EstimateSheet, TextFindsAGlyphForEveryLetterAndSignOfTheTexts) {
    EXPECT_EQ(SheetMissingGlyphs("ğĞşŞıİöÖüÜçÇ × · — ’ … % “ ”"), 0u);
    // A name in another script falls back to a font that has it.
    EXPECT_EQ(SheetMissingGlyphs("שלט חנות"), 0u);
    // The check itself can fail: nothing draws a private-use character.
    EXPECT_GT(SheetMissingGlyphs("\xEE\x80\x80"), 0u);
}

TSheetContent SmallContent() {
    TSheetContent c;
    c.Title = "LED tahmini";
    c.DocumentName = "Tabela.svg";
    c.Date = "16.12.2026";
    c.PreviewTitle = "Yerleşim önizlemesi";
    c.QuantityText = "24 adet";
    c.LettersHeading = "Harfler";
    c.LettersNote = "Tabloya girecek harf yok.";
    return c;
}

class EstimateSheetFile : public test::TTempFolderTest {};

TEST_F(EstimateSheetFile, PngIsA4At150DotsPerInch) {
    const std::vector<std::string> files = RenderSheetFiles(SmallContent(), TSheetFormat::Png);
    ASSERT_EQ(files.size(), 1u);
    const test::TPngSize size = test::PngSizeOf(files.front());
    EXPECT_EQ(size.Width, 1240u);
    EXPECT_EQ(size.Height, 1754u);
    EXPECT_EQ(size.DotsPerMetreX, 5906u); // 150 / 0.0254
    EXPECT_EQ(size.DotsPerMetreY, 5906u);
}

// 5000 letters and 400 supplies with long lists of letters: the PDF has
// every page the layout made, every letter and supply on them, and no word
// leaves the page's margins.
TEST_F(EstimateSheetFile, CrowdedTablesRunOnToFurtherPagesWithinTheMargins) {
    TSheetContent c = SmallContent();
    c.Heading.Customer = "שלט חנות";
    c.Letters.HasTotals = true;
    c.Letters.Rows.push_back({"No", "Harf", "Adet", "Yük"});
    for (int i = 1; i <= 5000; ++i)
        c.Letters.Rows.push_back(
            {std::to_string(i), "h" + std::to_string(i) + "x", "12", "8,64 W"});
    c.Letters.Rows.push_back({"Toplam", "", "60.000", "43.200,00 W"});
    c.PlanHeading = "Trafo planı (12 V DC, kapasite payı %20): 400 × 150 W = 60.000 W";
    c.PlanSentence = "Bu plan en az sayıda trafoyu seçer.";
    c.Plan.Rows.push_back({"Trafo", "Güç", "Yük", "Harfler"});
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += (i > 1 ? ", " : "") + std::to_string(i);
    for (int i = 1; i <= 400; ++i)
        c.Plan.Rows.push_back({"t" + std::to_string(i) + "t", "150 W", "108,00 W", many});

    const auto pdf = FFolder / "crowded.pdf";
    const std::vector<std::string> files = RenderSheetFiles(c, TSheetFormat::Pdf);
    ASSERT_EQ(files.size(), 1u);
    WriteOutputFile(pdf, files.front());
    const int pages = PdfPages(pdf);
    EXPECT_EQ(pages, static_cast<int>(LayOutSheetForCairo(c).Pages.size()));
    ASSERT_GT(pages, 10);

    const std::string words = PdfWords(pdf);
    for (const std::string& name :
         {std::string("h1x"), std::string("h5000x"), std::string("t1t"), std::string("t400t")})
        EXPECT_NE(words.find(' ' + name + ' '), std::string::npos) << name;
    EXPECT_NE(words.find("Toplam 60.000 43.200,00 W"), std::string::npos);
    EXPECT_NE(words.find("Sayfa " + std::to_string(pages) + " / " + std::to_string(pages)),
              std::string::npos);
    EXPECT_NE(words.find(c.PlanHeading), std::string::npos);

    // A4 with 15 mm margins, in points.
    for (const test::TWordBox& box : PdfWordBoxes(pdf)) {
        EXPECT_GE(box.XMin, 42.0) << box.Word;
        EXPECT_LE(box.XMax, 595.3 - 42.0) << box.Word;
        EXPECT_GE(box.YMin, 42.0) << box.Word;
        EXPECT_LE(box.YMax, 841.9 - 42.0) << box.Word;
    }
}

} // namespace
} // namespace kandilor
