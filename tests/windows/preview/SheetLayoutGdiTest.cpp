// The demo sign's sheet laid out with GDI's measure beside the same sheet
// as cairo and Pango lay it out on Linux (kandilor-sheet-texts of the
// native build): one layout, two platforms' fonts, the same texts.
#include <windows.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/DrawingReader.h"
#include "preview/SheetLayout.h"
#include "preview/win32/SheetGdi.h"
#include "tests/native/app/SheetTexts.h"
#include "tests/native/app/SheetTextsInputs.h"
#include "win32/GdiOwners.h"

namespace kandilor {
namespace {

std::string FileText(const char* Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts of each page, in no order: a letter's number goes on its letter
// or below the preview depending on how wide the numbers are set, and the
// order of those differs with the font.
std::map<std::size_t, std::multiset<std::string>>
TextsByPage(const std::vector<test::TSheetTextItem>& Items) {
    std::map<std::size_t, std::multiset<std::string>> pages;
    for (const test::TSheetTextItem& item : Items)
        pages[item.Page].insert(item.Text);
    return pages;
}

bool IsBareNumber(const std::string& Text) {
    return Text.find_first_not_of("0123456789") == std::string::npos;
}

// The texts other than bare numbers (letter numbers, counts), in the order
// the layout set them, with their pages.
std::vector<std::string> WordsInOrder(const std::vector<test::TSheetTextItem>& Items) {
    std::vector<std::string> words;
    for (const test::TSheetTextItem& item : Items)
        if (!IsBareNumber(item.Text))
            words.push_back(std::to_string(item.Page) + ": " + item.Text);
    return words;
}

// The fonts differ (Segoe UI or its fallback here, DejaVu Sans there), so
// columns and right-aligned texts sit elsewhere along their lines; but
// every text is set whole or cut alike, on the same page, and the sheet
// reads in the same order.
TEST(SheetLayoutGdi, SetsTheDemoSheetsTextsAsOnLinux) {
    const std::vector<test::TSheetTextItem> onLinux =
        test::ParseSheetTextLines(FileText(KANDILOR_DEMO_SHEET_TEXTS));
    ASSERT_FALSE(onLinux.empty()) << "no texts in " << KANDILOR_DEMO_SHEET_TEXTS;

    const TSheetContent content =
        test::DemoSheetContent(ReadDrawingSelection(std::string(KANDILOR_DEMO_SIGN_MODEL)));
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    TGdiSheetMeasure measure(dc.Get(), 150.0 / 72.0);
    const TSheetDocument document = LayOutSheet(content, measure);
    const std::vector<test::TSheetTextItem> withGdi = test::SheetTextItems(document);

    EXPECT_EQ(document.Pages.size(), onLinux.back().Page);
    EXPECT_EQ(TextsByPage(withGdi), TextsByPage(onLinux));
    EXPECT_EQ(WordsInOrder(withGdi), WordsInOrder(onLinux));
}

} // namespace
} // namespace kandilor
