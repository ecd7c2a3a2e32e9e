// The estimate sheet's drawing, on content made here: the font, the page
// size, and tables far too long for the page.

#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SheetRead.h"
#include "TempFolder.h"
#include "preview/EstimateSheet.h"
#include "app/cli/OutputFile.h"

namespace kandilor {
namespace {

using test::PdfPages;
using test::PdfWordBoxes;
using test::PdfWords;

TEST(EstimateSheet, FontHasEveryLetterAndSignOfTheTexts) {
    EXPECT_TRUE(SheetFontCovers("ğĞşŞıİöÖüÜçÇ × · — ’ … %"));
    // The check itself can fail: the sheet's font has no Chinese.
    EXPECT_FALSE(SheetFontCovers("灯"));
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
    const test::TPngSize size = test::PngSizeOf(RenderSheet(SmallContent(), TSheetFormat::Png));
    EXPECT_EQ(size.Width, 1240u);
    EXPECT_EQ(size.Height, 1754u);
    EXPECT_EQ(size.DotsPerMetreX, 5906u); // 150 / 0.0254
    EXPECT_EQ(size.DotsPerMetreY, 5906u);
}

// 5000 letters and 400 supplies with long lists of letters: the type
// shrinks to its floor, the rows that do not fit are counted on one line,
// the totals stay, and no word leaves the page's margins.
TEST_F(EstimateSheetFile, CrowdedTablesStayOnOnePageWithinTheMargins) {
    TSheetContent c = SmallContent();
    c.Letters.HasTotals = true;
    c.Letters.RowNoun = "harf";
    c.Letters.Rows.push_back({"No", "Harf", "Adet", "Yük"});
    for (int i = 1; i <= 5000; ++i)
        c.Letters.Rows.push_back(
            {std::to_string(i), "h" + std::to_string(i) + "x", "12", "8,64 W"});
    c.Letters.Rows.push_back({"Toplam", "", "60000", "43200,00 W"});
    c.PlanHeading = "Trafo planı (12 V DC, kapasite payı %20): 400 × 150 W = 60000 W";
    c.PlanMethod = "En iyi yerleşim aranarak.";
    c.Plan.RowNoun = "trafo";
    c.Plan.Rows.push_back({"Trafo", "Güç", "Yük", "Harfler"});
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += (i > 1 ? ", " : "") + std::to_string(i);
    for (int i = 1; i <= 400; ++i)
        c.Plan.Rows.push_back({std::to_string(i), "150 W", "108,00 W", many});

    const auto pdf = FFolder / "crowded.pdf";
    WriteOutputFile(pdf, RenderSheet(c, TSheetFormat::Pdf));
    ASSERT_EQ(PdfPages(pdf), 1);

    const std::string words = PdfWords(pdf);
    std::smatch more;
    ASSERT_TRUE(std::regex_search(words, more, std::regex("… ve (\\d+) harf daha")));
    const std::regex letter("\\bh(\\d+)x\\b");
    std::set<int> shown;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), letter);
         it != std::sregex_iterator(); ++it)
        shown.insert(std::stoi((*it)[1]));
    ASSERT_FALSE(shown.empty());
    // The first letters, in order and none skipped, and the rest counted.
    EXPECT_EQ(*shown.begin(), 1);
    EXPECT_EQ(*shown.rbegin(), static_cast<int>(shown.size()));
    EXPECT_GE(shown.size(), 20u);
    EXPECT_EQ(std::stoi(more[1]) + static_cast<int>(shown.size()), 5000);
    EXPECT_NE(words.find("Toplam 60000 43200,00 W"), std::string::npos);
    EXPECT_TRUE(std::regex_search(words, std::regex("… ve \\d+ trafo daha")));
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
