// The estimate sheet's layout, measured by a font of fixed advances: every
// text inside the page's margins, nothing of the tables or the supplies to
// buy left out however long, pages numbered, units kept with their numbers.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "preview/SheetLayout.h"
#include "preview/SheetText.h"

namespace kandilor {
namespace {

constexpr double kMargin = 42.52;

// Every character as wide as 0.6 of the size, bold a little wider: a font
// whose widths the test can work out.
class TFixedMeasure final : public ISheetTextMeasure {
public:
    double TextWidth(std::string_view Text, const TSheetFont& Font) override {
        double characters = 0;
        for (const char c : Text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++characters;
        return characters * Font.Size * (Font.Bold ? 0.66 : 0.6);
    }
};

std::vector<const TSheetTextOp*> TextsOf(const TSheetPage& Page) {
    std::vector<const TSheetTextOp*> texts;
    for (const TSheetOp& op : Page.Ops)
        if (const auto* text = std::get_if<TSheetTextOp>(&op))
            texts.push_back(text);
    return texts;
}

std::vector<std::string> AllTexts(const TSheetDocument& Document) {
    std::vector<std::string> texts;
    for (const TSheetPage& page : Document.Pages)
        for (const TSheetTextOp* text : TextsOf(page))
            texts.push_back(text->Text);
    return texts;
}

TSheetContent PlainContent() {
    TSheetContent c;
    c.Title = "LED tahmini";
    c.DocumentName = "Tabela.svg";
    c.Date = "16.12.2026";
    c.Heading = {"Işık Tabela", "Çorba Evi", "Cephe"};
    c.Inputs = {{"LED tipi", "Mercekli modül LED · Küçük"}, {"Modül aralığı", "60 mm"}};
    c.Summary = {{"LED modül", "27 adet"},
                 {"Toplam yük", "19,44 W"},
                 {"Alınacak trafolar", "1 × 60 W, 12 V DC"}};
    c.PreviewWidth = kSheetPreviewWidth;
    c.PreviewHeight = kSheetPreviewHeight;
    c.PreviewTitle = "Yerleşim önizlemesi";
    c.SelectionText = "Tabela.svg · 3 vektör nesne · 1200,0 × 300,0 mm";
    c.QuantityText = "27 adet";
    c.PowerText = "Yük 19,44 W   ·   Trafo 12 V DC / en az 1,94 A (23,3 W)";
    c.StatusText = "Harf içi yerleşim tahmini.";
    c.LettersHeading = "Harfler";
    c.Letters.HasTotals = true;
    c.Letters.Rows = {{"No", "Nesne", "Modül (adet)"}, {"1", "1", "27"}, {"Toplam", "", "27"}};
    c.PlanHeading = "Trafo planı (12 V DC, kapasite payı %20): 1 × 60 W = 60 W";
    c.PlanSentence = "Bu plan en az sayıda trafoyu seçer.";
    c.Plan.Rows = {{"Trafo", "Güç (W)", "Harfler"}, {"1", "60", "1"}};
    return c;
}

// 5000 letters, 400 supplies each with a list of 300 letters, a summary of
// 60 ratings, names without a space wider than the page.
TSheetContent CrowdedContent() {
    TSheetContent c = PlainContent();
    c.Heading.Firm = std::string(400, 'X');
    c.DocumentName = std::string(300, 'd') + ".svg";
    std::string supplies;
    for (int i = 1; i <= 60; ++i)
        supplies +=
            (i > 1 ? " + " : "") + std::to_string(i) + " × " + std::to_string(i * 10) + " W";
    c.Summary.back().Value = supplies + ", 12 V DC";
    c.Letters.Rows = {{"No", "Nesne", "Genişlik (mm)", "Modül (adet)", "Yük (W)"}};
    for (int i = 1; i <= 5000; ++i)
        c.Letters.Rows.push_back(
            {std::to_string(i), "h" + std::to_string(i) + "x", "12,5", "12", "8,64"});
    c.Letters.Rows.push_back({"Toplam", "", "", "60.000", "43.200,00"});
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += (i > 1 ? ", " : "") + std::to_string(i);
    c.Plan.Rows = {{"Trafo", "Güç (W)", "Yük (W)", "Harfler"}};
    for (int i = 1; i <= 400; ++i)
        c.Plan.Rows.push_back({"t" + std::to_string(i) + "t", "150", "108,00", many});
    c.Notes.assign(3, std::string(900, 'n'));
    return c;
}

// A path carrying 1500 supplies and a supply carrying 3000 letters: rows
// taller than a page. The second sheet's name takes the running head of
// every further page to four lines.
std::vector<TSheetContent> TallRowContents() {
    TSheetContent c = PlainContent();
    std::string supplies;
    for (int i = 1; i <= 1500; ++i)
        supplies += (i > 1 ? ", " : "") + ('s' + std::to_string(i));
    c.Letters.Rows = {{"No", "Nesne", "Uzunluk (m)", "Trafo"},
                      {"1", "1", "200.000,000", supplies},
                      {"Toplam", "", "200.000,000", ""}};
    std::string letters;
    for (int i = 1; i <= 3000; ++i)
        letters += (i > 1 ? ", " : "") + ('h' + std::to_string(i));
    c.Plan.Rows = {{"Trafo", "Güç (W)", "Harfler"}, {"1", "400", letters}, {"2", "60", "h3001"}};
    TSheetContent named = c;
    named.DocumentName = std::string(300, 'd') + ".svg";
    return {c, named};
}

// Supplies to buy of 64 ratings, each set with its count: a summary box
// taller than a page beside what was estimated. Then 300 ratings, taller
// than a page at any width, with a name that lengthens every running head.
std::vector<TSheetContent> TallSummaryContents() {
    std::vector<TSheetContent> contents;
    for (const int ratings : {64, 300}) {
        TSheetContent c = PlainContent();
        std::string supplies;
        for (int i = 0; i < ratings; ++i)
            supplies += (i > 0 ? " + " : "") + std::to_string(1000 + i) + " × 9.999.9" +
                        std::to_string(10 + i % 90) + " W";
        c.Summary.back().Value = supplies + ", 12 V DC";
        if (ratings > 64)
            c.DocumentName = std::string(300, 'd') + ".svg";
        contents.push_back(c);
    }
    return contents;
}

TEST(SheetLayout, EveryTextStaysWithinTheMarginsOfItsPage) {
    TFixedMeasure measure;
    // A heading field of 100000 characters without a space runs on over
    // pages, and what follows it stays on the page it starts on.
    TSheetContent longFirm = PlainContent();
    longFirm.Heading.Firm = std::string(100000, 'X');
    // A drawing model file names its document as it likes: a name of 20000
    // characters, longer than a page, heads no page but the first.
    TSheetContent longName = CrowdedContent();
    longName.DocumentName = std::string(20000, 'd');
    std::vector<TSheetContent> contents{PlainContent(), CrowdedContent(), longFirm, longName};
    for (const TSheetContent& tall : TallRowContents())
        contents.push_back(tall);
    for (const TSheetContent& tall : TallSummaryContents())
        contents.push_back(tall);
    for (const TSheetContent& content : contents) {
        const TSheetDocument document = LayOutSheet(content, measure);
        ASSERT_FALSE(document.Pages.empty());
        for (std::size_t p = 0; p < document.Pages.size(); ++p) {
            for (const TSheetTextOp* text : TextsOf(document.Pages[p])) {
                EXPECT_GE(text->Left, kMargin - 0.01) << text->Text;
                EXPECT_LE(text->Left + text->Width, kSheetPageWidth - kMargin + 0.01) << text->Text;
                EXPECT_GT(text->Baseline, kMargin) << text->Text;
                EXPECT_LT(text->Baseline, kSheetPageHeight - kMargin + 1) << text->Text;
                EXPECT_DOUBLE_EQ(text->Width, measure.TextWidth(text->Text, text->Font));
            }
            // The summary box, the preview's frame and the tables' stripes.
            for (const TSheetOp& op : document.Pages[p].Ops)
                if (const auto* box = std::get_if<TSheetBoxOp>(&op)) {
                    EXPECT_GE(box->Left, kMargin - 0.01) << p;
                    EXPECT_LE(box->Left + box->Width, kSheetPageWidth - kMargin + 0.01) << p;
                    EXPECT_GE(box->Top, kMargin - 0.01) << p;
                    EXPECT_LE(box->Top + box->Height, kSheetPageHeight - kMargin + 0.01) << p;
                }
        }
    }
}

TEST(SheetLayout, LongTablesContinueOnNumberedPagesWithNothingLeftOut) {
    TFixedMeasure measure;
    const TSheetContent content = CrowdedContent();
    const TSheetDocument document = LayOutSheet(content, measure);
    ASSERT_GT(document.Pages.size(), 10u);

    std::map<std::string, int> seen;
    for (const std::string& text : AllTexts(document))
        ++seen[text];
    // Every letter's row and every supply's row, once.
    for (int i = 1; i <= 5000; ++i)
        EXPECT_EQ(seen["h" + std::to_string(i) + "x"], 1) << i;
    for (int i = 1; i <= 400; ++i)
        EXPECT_EQ(seen["t" + std::to_string(i) + "t"], 1) << i;
    EXPECT_EQ(seen["Toplam"], 1);
    EXPECT_EQ(seen["43.200,00"], 1);

    // Each page says which it is, and every page a table runs on to starts
    // with the table's heading and header again.
    // (The long notes run on from the first page before the tables begin.)
    const std::string pages = std::to_string(document.Pages.size());
    bool tablesBegun = false;
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        std::set<std::string> texts;
        for (const TSheetTextOp* text : TextsOf(document.Pages[p]))
            texts.insert(text->Text);
        EXPECT_TRUE(texts.count("Sayfa " + std::to_string(p + 1) + " / " + pages)) << p;
        const bool begins = !tablesBegun && texts.count("Harfler") && texts.count("No");
        tablesBegun = tablesBegun || begins;
        if (!tablesBegun || begins)
            continue;
        const bool letters = texts.count("Harfler (devam)") && texts.count("No");
        const bool plan = texts.count("Trafo planı (devam)") && texts.count("Trafo");
        const bool planStarts = texts.count(content.PlanHeading) && texts.count("Trafo");
        EXPECT_TRUE(letters || plan || planStarts) << p;
    }
}

// A cell too long for a page goes on over the next pages between its
// lines: every supply of the path and every letter of the supply, once and
// in order, and the totals after them.
TEST(SheetLayout, RowsTallerThanAPageRunOnWithNothingLost) {
    TFixedMeasure measure;
    for (const TSheetContent& content : TallRowContents()) {
        const TSheetDocument document = LayOutSheet(content, measure);
        std::vector<std::string> items;
        for (const std::string& text : AllTexts(document)) {
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find(", ", start);
                if (end == std::string::npos)
                    end = text.size();
                const std::string item = text.substr(start, end - start);
                if (item.size() > 1 && (item[0] == 's' || item[0] == 'h') &&
                    item.find_first_not_of("0123456789,", 1) == std::string::npos)
                    items.push_back(item.back() == ',' ? item.substr(0, item.size() - 1) : item);
                start = end + 2;
            }
        }
        std::vector<std::string> expected;
        for (int i = 1; i <= 1500; ++i)
            expected.push_back('s' + std::to_string(i));
        for (int i = 1; i <= 3001; ++i)
            expected.push_back('h' + std::to_string(i));
        EXPECT_EQ(items, expected) << content.DocumentName;
        const std::vector<std::string> texts = AllTexts(document);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Toplam"), 1) << content.DocumentName;
    }
}

// The summary's supplies to buy and the notes are never cut: their words
// are all there, in order, the supplies in the summary's own lines also
// where they run on to another page.
TEST(SheetLayout, SummaryAndNotesAreWhole) {
    TFixedMeasure measure;
    std::vector<TSheetContent> contents = TallSummaryContents();
    contents.push_back(CrowdedContent());
    for (const TSheetContent& summary : contents) {
        std::string joined;
        for (const TSheetPage& page : LayOutSheet(summary, measure).Pages)
            for (const TSheetTextOp* text : TextsOf(page))
                if (text->Font == TSheetFont{11, true, false})
                    joined += text->Text + ' ';
        EXPECT_NE(joined.find(summary.Summary.back().Value), std::string::npos)
            << summary.Summary.back().Value.substr(0, 40);
    }
    const TSheetContent content = CrowdedContent();
    const TSheetDocument document = LayOutSheet(content, measure);
    std::string notes;
    for (const std::string& text : AllTexts(document))
        if (text.find_first_not_of('n') == std::string::npos)
            notes += text;
    EXPECT_EQ(notes.size(), 3 * 900u);
}

TEST(SheetLayout, EveryLetterNumberIsOnTheSheet) {
    TFixedMeasure measure;
    for (const int count : {12, 300, 2000}) {
        TSheetContent content = PlainContent();
        // Letters a pixel wide in a row, too small for their numbers.
        for (int i = 0; i < count; ++i) {
            const int x = 20 + i * 640 / count;
            content.Labels.push_back(
                {x + 0.5, 150.5, TScreenRect{x, 140, x + 1, 160}, std::to_string(i + 1)});
        }
        const TSheetDocument document = LayOutSheet(content, measure);
        std::set<std::string> first;
        for (const TSheetTextOp* text : TextsOf(document.Pages.front()))
            first.insert(text->Text);
        for (int i = 1; i <= count; ++i)
            EXPECT_TRUE(first.count(std::to_string(i))) << count << ": " << i;
    }
}

TEST(SheetText, NeverLeavesAUnitAloneOrALineTooWide) {
    TFixedMeasure fixed;
    TSheetMeasureCache measure(fixed);
    const std::string heading = "Trafo planı (12 V DC, kapasite payı %20): 2 × 150 W + 1 × 60 W = "
                                "360 W";
    const TSheetFont font{10, true, false};
    // From the widest group of words that stay together ("(12 V DC,") up.
    for (double width = 60; width <= 500; width += 7) {
        const std::vector<std::string> lines = WrapSheetText(measure, heading, font, width);
        std::string joined;
        for (const std::string& line : lines) {
            for (const char* lone : {"W", "V", "DC", "×"})
                EXPECT_NE(line.rfind(std::string(lone) + ' ', 0), 0u) << width << ": " << line;
            EXPECT_NE(line, "W") << width;
            EXPECT_NE(line.back(), ' ');
            EXPECT_LE(fixed.TextWidth(line, font), width) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, heading) << width;
    }
    // A word wider than the line is broken between characters, every piece
    // within the width, none lost.
    std::string word;
    for (int i = 0; i < 250; ++i)
        word += "ş";
    const std::vector<std::string> pieces = WrapSheetText(measure, word, font, 100);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(fixed.TextWidth(piece, font), 100);
        joined += piece;
    }
    EXPECT_EQ(joined, word);
    EXPECT_TRUE(WrapSheetText(measure, "", font, 100).empty());
    // The window's own spacing inside a line is kept; spaces at the ends
    // are not.
    EXPECT_EQ(WrapSheetText(measure, " Yük 74,88 W   ·   Trafo ", font, 1000),
              std::vector<std::string>{"Yük 74,88 W   ·   Trafo"});
}

// Code points without width (a letter under thousands of accents, runs of
// zero-width spaces) still end lines: none longer than the limit, nothing
// lost, the words' spaces kept.
TEST(SheetText, CharactersWithoutWidthStillEndLines) {
    class TNoWidth final : public ISheetTextMeasure {
    public:
        double TextWidth(std::string_view, const TSheetFont&) override { return 0; }
    } noWidth;
    TSheetMeasureCache measure(noWidth);
    std::string accents = "a";
    for (int i = 0; i < 5000; ++i)
        accents += "\xCC\x81"; // U+0301
    std::string word;
    for (int i = 0; i < 300; ++i)
        word += "\xE2\x80\x8B"; // U+200B
    std::string spaces = word;
    for (int i = 1; i < 40; ++i)
        spaces += ' ' + word;
    for (const std::string& text : {accents, spaces}) {
        const std::vector<std::string> lines = WrapSheetText(measure, text, TSheetFont{}, 100);
        std::string joined;
        for (const std::string& line : lines) {
            std::size_t characters = 0;
            for (const char c : line)
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            EXPECT_LE(characters, kMaxSheetLineCharacters);
            joined += (joined.empty() || text == accents ? "" : " ") + line;
        }
        EXPECT_GT(lines.size(), 1u);
        EXPECT_TRUE(joined == text);
    }
}

TEST(SheetLayout, BrokenUtf8AndLineBreaksInTextsAreRepaired) {
    TFixedMeasure measure;
    TSheetContent content = PlainContent();
    content.DocumentName = "tabela-\xFF.svg";
    content.Heading.Customer = "Çorba\nEvi";
    // Noncharacters, which a PDF's text may not hold: U+FDD0, U+FFFE,
    // U+1FFFF and U+10FFFF; U+FDCF and U+FFFD beside them are characters.
    content.Heading.Job = "\xEF\xB7\x90\xEF\xBF\xBE\xF0\x9F\xBF\xBF\xF4\x8F\xBF\xBF"
                          "\xEF\xB7\x8F\xEF\xBF\xBD";
    const TSheetDocument document = LayOutSheet(content, measure);
    const std::vector<std::string> texts = AllTexts(document);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "tabela-\xEF\xBF\xBD.svg"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Çorba Evi"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xB7\x8F\xEF\xBF\xBD"),
              texts.end());
}

} // namespace
} // namespace kandilor
