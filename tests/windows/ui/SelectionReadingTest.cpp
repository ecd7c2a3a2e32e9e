// The read button, the worker and its hand-over, seen from the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corel/CorelSelection.h"
#include "preview/PreviewPlan.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/PreviewCapture.h"

namespace kandilor::test {
namespace {

using SelectionReading = FormFixture;

// The preview shows its placeholder: only background and the placeholder's
// text colour and the shades between them.
bool PreviewShowsPlaceholder(HWND Preview) {
    // Judged by colour alone: no outline or LED pixel may appear, yet something other than
    // background must, so a preview left entirely blank does not pass as the placeholder.
    const TCapture capture = CaptureWindow(Preview);
    return capture.Count(kOutlineColor) == 0 && capture.Count(kLedColor) == 0 &&
           capture.BoxOfAllBut(kPreviewBackground).right > 0;
}

TEST_F(SelectionReading, ShowsTheReadingTextWhileRunningAndTheResultsAfter) {
    SetEditText(Form->Host().Control("VoltageEdit"), "12");
    SetEditText(Form->Host().Control("WattsEdit"), "0,72");
    // Holding before the click freezes the read half way, so the state between click and result
    // can be checked without racing the worker.
    Script.Hold();
    Script.ReturnSelection(SquareLetterSelection("Tabela", 1200, 300));

    ClickReadButton(*Form);

    ASSERT_TRUE(Script.WaitStarted(1));
    // WaitStarted runs no messages, so whatever is queued for the window by now is handled here
    // before the labels are read.
    PumpPending(Form.get());
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kReading);
    EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), "—");
    EXPECT_FALSE(IsWindowEnabled(Form->Host().Control("ReadSelectionButton")));
    EXPECT_TRUE(Form->ReadUnderWay());
    EXPECT_FALSE(Form->HasLayout());

    Script.Release();
    // The result reaches the window through its message loop, so the test has to wait for the
    // window's end of the read, not just for the worker's.
    ASSERT_TRUE(WaitReadEnded());

    EXPECT_TRUE(IsWindowEnabled(Form->Host().Control("ReadSelectionButton")));
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")),
              "Tabela  ·  1 vektör nesne  ·  1200,0 × 300,0 mm");
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")), "Harf içi yerleşim tahmini.");
    EXPECT_TRUE(Form->HasLayout());
    ExpectShows(Expected());
    // The worker entered its own single-threaded COM apartment for the read.
    EXPECT_TRUE(Script.AlwaysInApartment());
}

// The name reaches the label as UTF-16: a character outside the Basic
// Multilingual Plane as its pair, a replacement character as it came, and
// the rest of the line behind them.
TEST_F(SelectionReading, DocumentNamesOutsideTheBasicPlaneAndReplacementCharactersShowWhole) {
    // The emoji U+1F600 is one code point in the UTF-8 name but two units in the label: 0x1F600 -
    // 0x10000 = 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00. The bytes EF BF BD
    // are U+FFFD itself. The point before "cdr" also ends the hex escape, which would otherwise
    // swallow the letters c and d.
    ReadThrough(SquareLetterSelection("Tabela \U0001F600 \xEF\xBF\xBD.cdr", 1200, 300));
    EXPECT_EQ(WideTextOf(Form->Host().Control("SelectionLabel")),
              L"Tabela \xD83D\xDE00 \xFFFD.cdr  \u00B7  1 vekt\u00F6r nesne  \u00B7  "
              L"1200,0 \u00D7 300,0 mm");
}

TEST_F(SelectionReading, AFailedReadShowsItsMessageAndThePrompt) {
    // Voltage and watts are filled in, so the empty power result below comes from the missing
    // drawing and not from empty fields.
    SetEditText(Form->Host().Control("VoltageEdit"), "12");
    SetEditText(Form->Host().Control("WattsEdit"), "0,72");
    Script.FailWith("CorelDRAW’da bir çizim açın.");

    ClickReadButton(*Form);
    ASSERT_TRUE(WaitReadEnded());

    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kPrompt);
    EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), "—");
    EXPECT_EQ(TextOf(Form->Host().Control("PowerResultLabel")), "");
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")), "CorelDRAW’da bir çizim açın.");
    EXPECT_FALSE(Form->HasLayout());
    EXPECT_TRUE(Form->Selection().Drawing.empty());
    EXPECT_TRUE(IsWindowEnabled(Form->Host().Control("ReadSelectionButton")));
}

TEST_F(SelectionReading, ASuccessfulReadThenAFailedOneClearsTheFirstDrawingAtTheClick) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    ASSERT_TRUE(Form->HasLayout());
    // Both checks are preconditions: had the first read drawn nothing, the later checks for a
    // cleared drawing would pass without proving anything.
    ASSERT_FALSE(PreviewShowsPlaceholder(Form->Host().Control("DrawingPreview")));

    Script.Hold();
    Script.FailWith("CorelDRAW’da ölçülecek harfleri veya yolları seçin.");
    ClickReadButton(*Form);
    // The second read, since the one inside ReadThrough has already been counted.
    ASSERT_TRUE(Script.WaitStarted(2));

    // The worker is still held and its failure not yet known, so whatever is gone here was cleared
    // by the click itself.
    EXPECT_TRUE(Form->Selection().Drawing.empty());
    EXPECT_FALSE(Form->HasLayout());
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kReading);
    EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), "—");
    EXPECT_TRUE(PreviewShowsPlaceholder(Form->Host().Control("DrawingPreview")));

    Script.Release();
    ASSERT_TRUE(WaitReadEnded());
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kPrompt);
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")),
              "CorelDRAW’da ölçülecek harfleri veya yolları seçin.");
    EXPECT_TRUE(PreviewShowsPlaceholder(Form->Host().Control("DrawingPreview")));
}

TEST_F(SelectionReading, APitchTypedDuringTheReadKeepsTheReadingTextAndIsUsedWhenItEnds) {
    Script.Hold();
    Script.ReturnSelection(SquareLetterSelection("Tabela", 1200, 300));
    ClickReadButton(*Form);
    ASSERT_TRUE(Script.WaitStarted(1));

    const std::int64_t before = Form->RecalculationCount();
    SetEditText(Form->Host().Control("ModulePitchEdit"), "");
    TypeText(Form->Host().Control("ModulePitchEdit"), L"50");
    // One recalculation for each change of the text: emptying the field, typing 5 and typing 0.
    // They run during the read as well, but must leave the reading text and the dash in place.
    EXPECT_EQ(Form->RecalculationCount(), before + 3);
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kReading);
    EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), "—");

    Script.Release();
    ASSERT_TRUE(WaitReadEnded());
    // Kept so that the quantity at another pitch can be compared with it below.
    const TRecalcResult withFifty = Expected();
    ExpectShows(withFifty);
    // Not what the old pitch would have given.
    SetEditText(Form->Host().Control("ModulePitchEdit"), "100");
    // A different quantity at 100 shows that the drawing is sensitive to the pitch, so the match
    // at 50 could not have come about with either value.
    EXPECT_NE(TextOf(Form->Host().Control("QuantityLabel")), withFifty.QuantityText);
}

TEST_F(SelectionReading, SkippedShapesOfASuccessfulReadOpenTheStatusAndNoMessageFollows) {
    TCorelSelection selection = SquareLetterSelection("Tabela", 1200, 300);
    // Skipped shapes do not make the read fail: the letter that was read is still laid out, and
    // the count only goes in front of the usual status sentence.
    selection.SkippedShapes = 2;
    ReadThrough(selection);
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")),
              "2 nesne okunamadı. Harf içi yerleşim tahmini.");
}

TEST_F(SelectionReading, ALetterPastedTwiceIsNamedUnderTheSettingsAndNothingElseChanges) {
    TCorelSelection twice = SquareLetterSelection("Tabela", 1200, 300);
    // The copy has exactly the coordinates of the first letter, so letter 2 lies on letter 1. Both
    // stay in the drawing and are counted; the note only points them out.
    twice.Drawing.push_back(twice.Drawing.front());
    ReadThrough(twice);
    EXPECT_EQ(TextOf(Form->Host().Control("NotesLabel")),
              "Üst üste kopya: harf 2 = harf 1. Kopyalar da sayıldı; "
              "fazlasını CorelDRAW’da silin.");
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")), "Harf içi yerleşim tahmini.");
    EXPECT_TRUE(IsWindowVisible(Form->Host().Control("NotesLabel")));

    // A drawing without findings leaves the place empty.
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    // The second read replaces the drawing, and the note about the first must go with it.
    EXPECT_EQ(TextOf(Form->Host().Control("NotesLabel")), "");
}

// A busy CorelDRAW and a long read are told under the settings while the
// selection line goes on saying the read is under way; the results then
// take the place as ever.
TEST_F(SelectionReading, ABusyCorelDrawAndTheReadsProgressShowUnderTheSettingsUntilTheResults) {
    Script.Hold();
    Script.ReturnSelection(SquareLetterSelection("Tabela", 1200, 300));
    // Runs on the worker before it waits for the release, so both reports are sent while the read
    // is still under way. The later one is expected to stand, with 5250 ms shown as 5 whole
    // seconds.
    Script.ReportFirst([](TReadReports& Reports) {
        Reports.ShapesRead(0, 1500);
        Reports.PeerBusy(5250);
    });
    HWND notes = Form->Host().Control("NotesLabel");

    ClickReadButton(*Form);
    ASSERT_TRUE(Script.WaitStarted(1));
    // Waits for the opening word and not just for any text, because the progress report sent first
    // may be showing for a moment.
    EXPECT_TRUE(PumpUntil(Form.get(), [&] { return TextOf(notes).starts_with("CorelDRAW"); }));
    EXPECT_EQ(TextOf(notes), "CorelDRAW meşgul: açık bir pencereyi kapatın ya da işin bitmesini "
                             "bekleyin. 30 saniyeye kadar bekleniyor (5 sn geçti).");
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kReading);

    Script.Release();
    ASSERT_TRUE(WaitReadEnded());
    // The busy note belongs to the read and must not outlast it.
    EXPECT_EQ(TextOf(notes), "");
    ExpectShows(Expected());
    EXPECT_TRUE(Script.AlwaysWithBusyFilter());
}

TEST_F(SelectionReading, ProgressReportsNameTheShapesReadWithTheUsersGrouping) {
    Script.Hold();
    Script.ReturnSelection(SquareLetterSelection("Tabela", 1200, 300));
    // The read stays held after this report, so no result can take the note's place before it is
    // compared. Both numbers are above 999 to make the grouping point appear.
    Script.ReportFirst([](TReadReports& Reports) { Reports.ShapesRead(1500, 1500); });
    HWND notes = Form->Host().Control("NotesLabel");
    ClickReadButton(*Form);
    ASSERT_TRUE(Script.WaitStarted(1));
    EXPECT_TRUE(PumpUntil(Form.get(), [&] { return !TextOf(notes).empty(); }));
    EXPECT_EQ(TextOf(notes), "Okunan nesne: 1.500 / 1.500");
}

TEST_F(SelectionReading, ClosingTheWindowDuringAReadClosesItAtOnceAndTheWorkersEndTouchesNothing) {
    Script.Hold();
    ClickReadButton(*Form);
    ASSERT_TRUE(Script.WaitStarted(1));
    const HWND window = Form->Handle();

    // SendMessageW returns only after the window has handled the close, so the checks can follow
    // at once. The worker is still held here, which proves that closing does not wait for it.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Form->Handle(), nullptr);
    EXPECT_FALSE(Form->ReadUnderWay());
    // Taken after the close, so any later increase could only come from the worker's end.
    const std::int64_t recalculations = Form->RecalculationCount();

    // Three hold the script at this point: the script itself, the window object's copy and the
    // worker's. A fall to two means the worker has let go while the window object still keeps its
    // copy.
    Script.Release();
    // The worker ends, hands over to nobody and frees itself; the window
    // object still stands and heard nothing.
    ASSERT_TRUE(PumpUntil(nullptr, [&] { return Script.Holders() == 2; }));
    EXPECT_EQ(Form->RecalculationCount(), recalculations);
}

TEST_F(SelectionReading, DestroyingTheWindowObjectDuringAReadDetachesTheWorker) {
    Script.Hold();
    ClickReadButton(*Form);
    ASSERT_TRUE(Script.WaitStarted(1));

    // The destructor has to return while the read is still blocked, as the release comes only on
    // the next line. With the window's copy gone too, the script is the last holder and the count
    // falls to one.
    Form.reset();
    Script.Release();
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return Script.Holders() == 1; }));
}

// No CorelDRAW registered in the Wine prefix: the real COM read fails to
// connect and says so.
TEST(SelectionReadingThroughCom, WithoutCorelDrawTheConnectionMessageStandsAndTheButtonReturns) {
    // ReadSelection is left unset, so the form uses its own read through COM. The fixed separator
    // keeps the form independent of the machine's regional settings.
    TCalculatorFormOptions options;
    options.DecimalSeparator = [] { return std::string(","); };
    TCalculatorForm form(std::move(options));
    ClickReadButton(form);
    ASSERT_TRUE(PumpUntil(&form, [&] {
        return !form.ReadUnderWay() && IsWindowEnabled(form.Host().Control("ReadSelectionButton"));
    }));
    // Only the opening is compared, leaving the text after it free to differ.
    EXPECT_THAT(TextOf(form.Host().Control("StatusLabel")),
                ::testing::StartsWith("CorelDRAW bağlantısı kurulamadı. CorelDRAW’da çizimi açıp "
                                      "nesneleri seçin ve tekrar deneyin. "));
    EXPECT_EQ(TextOf(form.Host().Control("SelectionLabel")), kPrompt);
}

} // namespace
} // namespace kandilor::test
