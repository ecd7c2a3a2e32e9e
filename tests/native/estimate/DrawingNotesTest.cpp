// The notes beside the results, word for word: what they name, how they
// group and cut long lists, and where the copied estimate carries them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/Estimate.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

// Runs a drawing through the real recalculation and returns only the note texts. Both pitches are
// fixed at 10 because the tests using it look at wording, not counts. With the default import
// argument, the notes can come only from the drawing itself.
std::vector<std::string> NotesOf(const TDrawing& drawing, TLedMode mode,
                                 const TImportNotes& import = {}) {
    TCorelSelection selection;
    selection.Drawing = drawing;
    TRecalcInputs inputs(mode, selection);
    inputs.ModulePitchText = "10";
    inputs.RowPitchText = "10";
    const TRecalcResult result = RecalculateResults(inputs);
    return DrawingNoteTexts(result, mode, import, ",");
}

TEST(DrawingNotes, NameWhatTheCountIncludes) {
    // Letters are numbered from 1 in drawing order. In the overlap row, letter 1 reaches y = 50
    // and letters 2 to 5 start at y = 40, so they share a strip 10 high and the run is written
    // 2–5. Letter 6 starts at y = 60, clear of letter 1, but shares x 210 to 220 with letter 5,
    // hence the separate "5 ile 6". The twice-drawn path runs the other way the second time and
    // must still count as a copy.
    const struct {
        const char* Name;
        TDrawing Drawing;
        // The mode picks the wording: in lmPath the copy note speaks of "yol" and says measured,
        // while the lmModule notes in the tests below speak of "harf" and say counted.
        TLedMode Mode;
        // Compared whole, so an extra note fails the row too; an empty list means no note may
        // appear.
        std::vector<std::string> Notes;
    } cases[] = {
        {"a path drawn twice",
         {{OpenPath({{0, 0}, {100, 0}}, 100)}, {OpenPath({{100, 0}, {0, 0}}, 100)}},
         lmPath,
         {"Üst üste kopya: yol 2 = yol 1. Kopyalar da ölçüldü; fazlasını CorelDRAW’da silin."}},
        {"a hole drawn twice",
         {{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(20, 20, 80, 80)}},
         lmModule,
         {"İç boşluğu iki kez çizilmiş harf: 1. Boşluğa da LED yerleşti; fazla kopyayı "
          "CorelDRAW’da silin."}},
        {"one letter over a row of others",
         {{Square(0, 0, 1000, 50)},
          {Square(10, 40, 30, 100)},
          {Square(40, 40, 60, 100)},
          {Square(70, 40, 90, 100)},
          {Square(200, 40, 220, 100)},
          {Square(210, 60, 230, 120)}},
         lmStrip,
         {"Üst üste binen harfler: 1 ile 2–5; 5 ile 6. Ortak kısım iki kez sayıldı; harfleri "
          "CorelDRAW’da Kaynak (Weld) ile birleştirin."}},
        {"holes drawn as shapes of their own",
         {{Square(0, 0, 100, 100)},
          {Square(20, 20, 40, 40)},
          {Square(60, 60, 80, 80)},
          {Square(200, 0, 300, 100)},
          {Square(220, 20, 280, 80)}},
         lmModule,
         {"İç içe harfler: 1 içinde 2, 3; 4 içinde 5. İkisi de dolduruldu; içteki bir iç "
          "boşluksa harfleri CorelDRAW’da Birleştir (Combine) ile tek nesne yapın, değilse "
          "fazlasını silin."}},
        {"nothing to say", {{Square(0, 0, 100, 100)}, {Square(200, 0, 300, 100)}}, lmModule, {}},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share one assertion.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(NotesOf(c.Drawing, c.Mode), c.Notes);
    }
}

TEST(DrawingNotes, LongListsAreCutAndCounted) {
    // Twelve squares each drawn twice: ten named, two counted.
    TDrawing drawing;
    // Each step moves 200 while a square is 100 wide, so neighbours stay 100 apart and cannot add
    // an overlap note: i = 0 covers 0 to 100, i = 1 covers 200 to 300.
    for (int i = 0; i < 12; ++i)
        drawing.push_back({Square(200.0 * i, 0, 200.0 * i + 100, 100),
                           Square(200.0 * i, 0, 200.0 * i + 100, 100)});
    const std::vector<std::string> notes = NotesOf(drawing, lmModule);
    // All pairs must share one note. The assertion is fatal because notes[0] is read next.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Üst üste kopya: harf 2 = harf 1, harf 4 = harf 3, harf 6 = harf 5, "
                        "harf 8 = harf 7, harf 10 = harf 9, harf 12 = harf 11, harf 14 = harf 13, "
                        "harf 16 = harf 15, harf 18 = harf 17, harf 20 = harf 19 … ve 2 tane daha. "
                        "Kopyalar da sayıldı; fazlasını CorelDRAW’da silin.");
}

// Entries with the same missing family and substitute are merged into one note that lists each
// place; a different missing family starts a new one.
TEST(DrawingNotes, FontsAreNamedOncePerFamilyList) {
    const std::vector<TFontSubstitution> fonts{
        {"Arial Black", "DejaVu Sans", "text", "baslik", 12},
        {"Arial Black", "DejaVu Sans", "tspan", "", 14},
        {"Kandilor Yok", "DejaVu Sans", "text", "alt", 2000}};
    // A single square produces no note of its own, so the result holds the font notes alone.
    EXPECT_EQ(NotesOf({{Square(0, 0, 100, 100)}}, lmModule, {fonts, {}}),
              (std::vector<std::string>{
                  "Yazı tipi yüklü değil: “Arial Black” yerine DejaVu Sans ile ölçüldü (text "
                  "#baslik, satır 12, tspan, satır 14). Yazı tipini kurun ya da metni "
                  "CorelDRAW’da eğriye dönüştürün.",
                  "Yazı tipi yüklü değil: “Kandilor Yok” yerine DejaVu Sans ile ölçüldü (text "
                  "#alt, satır 2000). Yazı tipini kurun ya da metni CorelDRAW’da eğriye "
                  "dönüştürün."}));
}

TEST(DrawingNotes, AFontOfTheSameWidthsIsNamedAsSuch) {
    // The last field marks a substitute with the same widths. Those entries get the milder text
    // saying the result may change very little; the entry with false keeps the advice to install
    // the font or convert the text to curves, although the substitute is the same font.
    const std::vector<TFontSubstitution> fonts{
        {"Arial", "Liberation Sans", "text", "baslik", 3, true},
        {"Arial", "Liberation Sans", "tspan", "", 4, true},
        {"Kandilor Yok", "Liberation Sans", "text", "alt", 9, false}};
    EXPECT_EQ(NotesOf({{Square(0, 0, 100, 100)}}, lmModule, {fonts, {}}),
              (std::vector<std::string>{
                  "Yazı tipi yüklü değil: “Arial” yerine ölçüleri aynı Liberation Sans ile "
                  "ölçüldü (text #baslik, satır 3, tspan, satır 4). Harflerin genişliği aynı, "
                  "biçimi biraz farklı; sonuç çok az değişebilir.",
                  "Yazı tipi yüklü değil: “Kandilor Yok” yerine Liberation Sans ile ölçüldü "
                  "(text #alt, satır 9). Yazı tipini kurun ya da metni CorelDRAW’da eğriye "
                  "dönüştürün."}));
}

TEST(DrawingNotes, TheCopiedEstimateCarriesThemAfterTheFiveTexts) {
    TCorelSelection selection;
    selection.DocumentName = "Kopya";
    // Two identical squares bring out the copy note, and because they coincide the overall size
    // stays 100 by 100.
    selection.Drawing = {{Square(0, 0, 100, 100)}, {Square(0, 0, 100, 100)}};
    TRecalcInputs inputs(lmModule, selection);
    // A pitch of 50 on a 100 wide square fits two by two, four per square, so the doubled square
    // gives the "8 adet" expected below.
    inputs.ModulePitchText = "50";
    inputs.RowPitchText = "50";
    const TRecalcResult result = RecalculateResults(inputs);
    // No voltage, consumption or capacity margin was set, so the fifth text asks for them instead
    // of giving a transformer result.
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    const std::string text = EstimateClipboardText(estimate, result, ",");
    // Only the part before the first "Harfler" is compared; the search is case-sensitive, so "Harf
    // içi" and "harf 2" do not end it early. If the word were absent, substr would return the
    // whole text and the comparison would fail. The note follows the five texts directly, and a
    // blank line closes the block.
    EXPECT_EQ(text.substr(0, text.find("Harfler")),
              "Yerleşim önizlemesi\r\n"
              "Kopya  ·  2 vektör nesne  ·  100,0 × 100,0 mm\r\n"
              "8 adet\r\n"
              "Harf içi yerleşim tahmini.\r\n"
              "Trafo hesabı için voltaj, tüketim ve kapasite payını girin.\r\n"
              "Üst üste kopya: harf 2 = harf 1. Kopyalar da sayıldı; fazlasını CorelDRAW’da "
              "silin.\r\n"
              "\r\n");
}

} // namespace
} // namespace kandilor
