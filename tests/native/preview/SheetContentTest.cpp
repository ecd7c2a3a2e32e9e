// What the estimate sheet says of one estimate: the inputs and the summary
// in a customer's words, no method names, the letter table's watts named
// as loads, numbers grouped, letter numbers on the letters themselves.

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/Estimate.h"
#include "preview/SheetContent.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

// An O (a square with a square counter) and a bar 1180 mm long.
TCorelSelection Sign() {
    TCorelSelection selection;
    selection.DocumentName = "Tabela.svg";
    // Each inner list is one letter, and the tests rely on this order: the O is label 0 and table
    // row 1, the bar label 1 and row 2.
    selection.Drawing = {{Square(0, 0, 300, 300), Square(75, 75, 225, 225)},
                         {Square(400, 0, 1580, 300)}};
    return selection;
}

// Keeps the estimate beside the sheet made from it, so a test can take an expected count from the
// estimate instead of fixing it.
struct TSheetRun {
    TSheetContent Content;
    TEstimate Estimate;
};

// Goes the whole way from input texts through recalculation and estimate to the sheet, so a test
// here fails on a change in any of these steps.
TSheetRun SheetOf(const TCorelSelection& Selection, int Profile, const std::string& Separator,
                  const std::vector<double>& Ratings = kDefaultSupplyRatings) {
    TInputTexts texts = StartInputTexts();
    ChooseProfile(texts, Profile);
    // Set after the profile is chosen, so these two values stand whatever that choice puts into
    // the texts.
    texts.Voltage = "12";
    texts.Watts = "0,72";
    TRecalcInputs inputs(ModeForProfileIndex(Profile), Selection);
    SetInputTexts(inputs, texts);
    inputs.DecimalSeparator = Separator;
    const TRecalcResult result = RecalculateResults(inputs);
    TSheetRun run;
    // The estimate has to be built first: SheetContentOf reads run.Estimate, which until then is
    // an empty default.
    run.Estimate = BuildEstimate(inputs, result, Ratings);
    run.Content = SheetContentOf(Selection, texts, result, run.Estimate, Separator, "16.12.2026",
                                 {"Işık Tabela", "", "Cephe"});
    return run;
}

// Gathers the sheet's texts for the search for unwanted words. The heading, the date and the
// labels are not among them, and a text field added to TSheetContent is searched only once it is
// listed here.
std::vector<std::string> EveryText(const TSheetContent& C) {
    std::vector<std::string> texts{C.Title,        C.DocumentName, C.PreviewTitle, C.SelectionText,
                                   C.QuantityText, C.PowerText,    C.StatusText,   C.LettersHeading,
                                   C.LettersNote,  C.PlanHeading,  C.PlanSentence, C.PlanMessage};
    for (const auto* facts : {&C.Inputs, &C.Summary})
        for (const TSheetFact& fact : *facts) {
            texts.push_back(fact.Name);
            texts.push_back(fact.Value);
        }
    for (const auto* table : {&C.Letters, &C.Plan})
        for (const auto& row : table->Rows)
            texts.insert(texts.end(), row.begin(), row.end());
    texts.insert(texts.end(), C.Notes.begin(), C.Notes.end());
    return texts;
}

TEST(SheetContent, SaysWhatWasEstimatedAndWhatToBuy) {
    // With 60 W as the only rating, the text of the supplies to buy is known except for their
    // count.
    const TSheetRun run = SheetOf(Sign(), 1, ",", {60});
    const TSheetContent& c = run.Content;
    EXPECT_EQ(c.Heading, (TSheetHeading{"Işık Tabela", "", "Cephe"}));
    // The voltage and the watts are SheetOf's own; the other values come from the starting texts
    // and profile 1, so a changed default shows up here.
    EXPECT_EQ(c.Inputs, (std::vector<TSheetFact>{{"LED tipi", "Mercekli modül LED · Küçük"},
                                                 {"Modül aralığı", "60 mm"},
                                                 {"Sıra aralığı", "60 mm"},
                                                 {"Ürün voltajı", "12 V DC"},
                                                 {"Tüketim", "0,72 W / modül"},
                                                 {"Kapasite payı", "%20"}}));
    // Stops the test before the plan is dereferenced on the next line.
    ASSERT_TRUE(run.Estimate.Plan);
    const std::size_t supplies = run.Estimate.Plan->Supplies.size();
    ASSERT_EQ(c.Summary.size(), 3u);
    EXPECT_EQ(c.Summary[0].Name, "LED modül");
    EXPECT_EQ(c.Summary[0].Value, c.QuantityText);
    EXPECT_EQ(c.Summary[1].Name, "Toplam yük");
    // The count comes from the plan, so a plan of two supplies expects "2 × 60 W, 12 V DC".
    EXPECT_EQ(c.Summary[2],
              (TSheetFact{"Alınacak trafolar", std::to_string(supplies) + " × 60 W, 12 V DC"}));
}

TEST(SheetContent, PlainWordsGroupedNumbersAndLoadsNamedAsLoads) {
    for (const std::string separator : {",", "."}) {
        const TSheetRun run = SheetOf(Sign(), 1, separator);
        const TSheetContent& c = run.Content;
        for (const std::string& text : EveryText(c)) {
            EXPECT_EQ(text.find("Yöntem"), std::string::npos) << text;
            EXPECT_EQ(text.find("ilk uyan"), std::string::npos) << text;
            EXPECT_EQ(text.find("kesin çözüm"), std::string::npos) << text;
        }
        // The first row holds the column names. Only the letters' table is held to the load's name
        // here, not the plan's.
        const auto& header = c.Letters.Rows.front();
        EXPECT_NE(std::find(header.begin(), header.end(), "Yük (W)"), header.end());
        EXPECT_EQ(std::find(header.begin(), header.end(), "Güç (W)"), header.end());
        // The bar's width, grouped by the mark that cannot read as a fraction.
        EXPECT_EQ(c.Letters.Rows[2][2], separator == "," ? "1.180,0" : "1,180.0");
        EXPECT_FALSE(c.PlanSentence.empty());
    }
}

TEST(SheetContent, PathsArePathsInThePlan) {
    TCorelSelection selection;
    selection.DocumentName = "neon.svg";
    // The paths are 1000 mm and 500 mm long, which the summary below adds up to 1,500 m.
    selection.Drawing = {{OpenPath({{0, 0}, {1000, 0}}, 1000)},
                         {OpenPath({{0, 100}, {500, 100}}, 500)}};
    const TSheetRun run = SheetOf(selection, 4, ",");
    ASSERT_FALSE(run.Content.Plan.Rows.empty());
    EXPECT_EQ(run.Content.Plan.Rows.front().back(), "Yollar");
    EXPECT_EQ(run.Content.LettersHeading, "Yollar");
    EXPECT_EQ(run.Content.Summary[0].Name, "Neon / hortum LED");
    EXPECT_EQ(run.Content.Summary[0].Value, "1,500 m");
    // Each path's number halfway along it.
    ASSERT_EQ(run.Content.Labels.size(), 2u);
}

// The sheet's preview is the same plan on every platform: its placeholder
// names no family, and each backend hands its own to InSheetFont, which
// sets only the texts that name none.
TEST(SheetContent, ThePreviewsOwnTextsTakeTheBackendsFont) {
    // An empty selection leaves nothing to lay out, so the preview carries the placeholder text.
    const TSheetRun run = SheetOf(TCorelSelection{}, 0, ",");
    TPreviewPlan plan = run.Content.Preview;
    // Kept as an index because the push_back below may invalidate iterators. If the plan has no
    // text, the index equals the plan's size and the assertion stops the test before std::get.
    const auto placeholder = static_cast<std::size_t>(
        std::find_if(plan.begin(), plan.end(),
                     [](const TDrawOp& Op) { return std::holds_alternative<TDrawTextOp>(Op); }) -
        plan.begin());
    ASSERT_LT(placeholder, plan.size());
    EXPECT_EQ(std::get<TDrawTextOp>(plan[placeholder]).Text, kPreviewPlaceholder);
    EXPECT_EQ(std::get<TDrawTextOp>(plan[placeholder]).Font.Family, kSheetPreviewFontFamily);
    // A text that already names a family, in a font other than those tried below, so replacing it
    // by mistake would show.
    plan.push_back(TDrawTextOp{"1",
                               {10, 10, 30, 30},
                               TFontStyle{"DejaVu Serif", 8, true},
                               {1, 2, 3},
                               {4, 5, 6},
                               TTextFlags{}});

    for (const std::string family : {"DejaVu Sans", "Segoe UI"}) {
        const TPreviewPlan set = InSheetFont(plan, family);
        ASSERT_EQ(set.size(), plan.size());
        for (std::size_t i = 0; i < plan.size(); ++i) {
            // Whole operations are compared, so a changed size, colour or rectangle fails as well;
            // the placeholder's family is the only difference allowed.
            TDrawOp expected = plan[i];
            if (i == placeholder)
                std::get<TDrawTextOp>(expected).Font.Family = family;
            EXPECT_EQ(set[i], expected) << family << ", operation " << i;
        }
    }
}

TEST(SheetContent, LetterNumbersSitOnTheLettersOwnArea) {
    const TCorelSelection selection = Sign();
    const TSheetRun run = SheetOf(selection, 1, ",");
    // The fit is worked out again from the same bounds and preview size, to turn the counter's
    // millimetres into the pixels the labels use.
    const TPreviewFit fit =
        FitPreview(DrawingBounds(selection.Drawing), kSheetPreviewWidth, kSheetPreviewHeight);
    ASSERT_EQ(run.Content.Labels.size(), 2u);
    // The O's number is in its ring, not in its counter, where the middle
    // of its box would put it.
    const TSheetLabel& o = run.Content.Labels[0];
    EXPECT_EQ(o.Text, "1");
    // The drawing's Y runs up and the screen's runs down, so the counter's top-left corner is its
    // smallest X with its largest Y, (75, 225).
    const TScreenPoint holeTopLeft = *fit.MapPoint(75, 225);
    const TScreenPoint holeBottomRight = *fit.MapPoint(225, 75);
    const bool inHole = o.AnchorX > holeTopLeft.X && o.AnchorX < holeBottomRight.X &&
                        o.AnchorY > holeTopLeft.Y && o.AnchorY < holeBottomRight.Y;
    EXPECT_FALSE(inHole) << o.AnchorX << "," << o.AnchorY;
    EXPECT_GE(o.AnchorX, o.Box.Left);
    EXPECT_LE(o.AnchorX, o.Box.Right);
    EXPECT_GE(o.AnchorY, o.Box.Top);
    EXPECT_LE(o.AnchorY, o.Box.Bottom);
    EXPECT_EQ(run.Content.Labels[1].Text, "2");
}

// 3000 squares one inside the other, each a letter lying on all the
// others: every one still gets its number, on its own box, in a moment
// (met with every other letter, the pile took minutes).
TEST(SheetContent, APileOfLettersStillNumbersEachOne) {
    TCorelSelection selection;
    selection.DocumentName = "Yigin.svg";
    constexpr int kLetters = 3000;
    for (int i = 0; i < kLetters; ++i) {
        // The last square is inset by 2999 × 0.005 = 14.995 mm, leaving a side of 0.01 mm. One
        // more letter, or a larger step, would bring the side to zero or below.
        const double inset = i * 0.005;
        selection.Drawing.push_back({Square(inset, inset, 30 - inset, 30 - inset)});
    }
    const TSheetRun run = SheetOf(selection, 1, ",");
    // Both counts must hold before the loop, which takes label i to belong to letter i + 1.
    ASSERT_EQ(run.Estimate.Letters.size(), static_cast<std::size_t>(kLetters));
    ASSERT_EQ(run.Content.Labels.size(), static_cast<std::size_t>(kLetters));
    for (std::size_t i = 0; i < run.Content.Labels.size(); ++i) {
        const TSheetLabel& label = run.Content.Labels[i];
        EXPECT_EQ(label.Text, std::to_string(i + 1));
        EXPECT_GE(label.AnchorX, label.Box.Left) << i;
        // The anchor can be a fraction while the box's edges are whole pixels, so a tiny inner
        // square is given one pixel of slack on the right and at the bottom.
        EXPECT_LE(label.AnchorX, label.Box.Right + 1) << i;
        EXPECT_GE(label.AnchorY, label.Box.Top) << i;
        EXPECT_LE(label.AnchorY, label.Box.Bottom + 1) << i;
    }
}

} // namespace
} // namespace kandilor
