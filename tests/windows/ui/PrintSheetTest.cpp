// Printing the estimate sheet: the preview's menu or Ctrl+P asks for the
// sheet's heading, then for a printer in the system's print dialog, then
// prints every page. Under Wine a PostScript printer of the test's own
// writes to a file (TestPrinter.h), so the whole path runs as a user takes
// it (the menu and the dialogs answered with the keyboard through the
// system's input queue) and what reached the paper is read back: the job's
// name, its pages and paper, and every glyph drawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "drawing/DrawingModelFile.h"
#include "estimate/Estimate.h"
#include "estimate/SupplyPlan.h"
#include "preview/SheetContent.h"
#include "preview/SheetLayout.h"
#include "preview/win32/SheetGdi.h"
#include "standin/StandinCorel.h"
#include "tests/windows/ui/DialogWatcher.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/GuiObjects.h"
#include "tests/windows/ui/KeyChord.h"
#include "tests/windows/ui/MessageBoxWatcher.h"
#include "tests/windows/ui/PopupMenuWatcher.h"
#include "tests/windows/ui/TestPrinter.h"
#include "ui/ControlTable.h"
#include "ui/win32/SheetPrinting.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr double kA4Width = 595.2756; // points
constexpr double kA4Height = 841.8898;

// --- Where the page lands on paper -------------------------------------------

// The page's four edges on the paper, in device pixels from the paper's
// corner, as PlaceSheetOnPaper puts them.
struct TPageOnPaper {
    double Left, Top, Right, Bottom;
};

TPageOnPaper PageOnPaper(const TPrinterPaper& Paper, const TSheetPlacement& Placement) {
    // Logical units are device pixels across and ScaleY pixels down.
    return TPageOnPaper{
        static_cast<double>(Paper.OffsetX + Placement.OriginX),
        Paper.OffsetY + Placement.OriginY * Placement.ScaleY,
        Paper.OffsetX + Placement.OriginX + kA4Width * Placement.PixelsPerPoint,
        Paper.OffsetY +
            (Placement.OriginY + kA4Height * Placement.PixelsPerPoint) * Placement.ScaleY,
    };
}

TEST(SheetPlacement, APageLandsPointForPointOnA4AndFitsCentredOnOtherPaper) {
    struct TCase {
        const char* Paper;
        TPrinterPaper Caps;
        double Scale; // of the A4 page: 1 on A4
    };
    const TCase cases[] = {
        {"A4 at 300 dpi", {300, 300, 2480, 3508, 75, 75}, 1},
        {"A4 at 600 dpi, rounded down", {600, 600, 4958, 7015, 100, 120}, 1},
        {"A4 without margins", {300, 300, 2480, 3508, 0, 0}, 1},
        {"A4 from a driver that counts whole points (72 dpi)", {72, 72, 595, 842, 12, 12}, 1},
        {"Letter at 300 dpi", {300, 300, 2550, 3300, 75, 75}, 3300 / (kA4Height / 72 * 300)},
        {"A5 at 300 dpi", {300, 300, 1748, 2480, 50, 50}, 1748 / (kA4Width / 72 * 300)},
        {"A3 at 300 dpi", {300, 300, 3508, 4961, 75, 75}, 4961 / (kA4Height / 72 * 300)},
        {"A4 landscape at 300 dpi", {300, 300, 3508, 2480, 75, 75}, 2480 / (kA4Height / 72 * 300)},
        {"A4 at 600 by 300 dpi", {600, 300, 4961, 3508, 150, 75}, 1},
        {"Letter at 300 by 600 dpi",
         {300, 600, 2550, 6600, 75, 150},
         3300 / (kA4Height / 72 * 300)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Paper);
        const TSheetPlacement placement = PlaceSheetOnPaper(c.Caps);
        EXPECT_NEAR(placement.ScaleY, static_cast<double>(c.Caps.DpiY) / c.Caps.DpiX, 1e-12);
        EXPECT_NEAR(placement.PixelsPerPoint, c.Caps.DpiX / 72.0 * c.Scale, 1e-9);
        const TPageOnPaper page = PageOnPaper(c.Caps, placement);
        const double paperHeight = c.Caps.Height;
        if (c.Scale == 1) {
            // Where the points belong: the page's corner on the paper's, to
            // the pixel the driver's own rounding of A4 leaves.
            EXPECT_NEAR(page.Left, 0, 1);
            EXPECT_NEAR(page.Top, 0, 1);
        } else {
            // Whole on the paper, centred, touching two opposite edges.
            EXPECT_GE(page.Left, -0.5);
            EXPECT_GE(page.Top, -0.5);
            EXPECT_LE(page.Right, c.Caps.Width + 0.5);
            EXPECT_LE(page.Bottom, paperHeight + 0.5);
            EXPECT_NEAR(page.Left, c.Caps.Width - page.Right, 1);
            EXPECT_NEAR(page.Top, paperHeight - page.Bottom, 1.5);
            EXPECT_TRUE(std::abs(page.Left) <= 1 || std::abs(page.Top) <= 1.5)
                << "the page could be larger";
        }
    }
}

TEST(SheetPlacement, APrinterThatTellsNoPaperIsRefused) {
    const TPrinterPaper papers[] = {
        {0, 300, 2480, 3508, 0, 0},
        {300, 0, 2480, 3508, 0, 0},
        {300, 300, 0, 3508, 0, 0},
        {300, 300, 2480, -1, 0, 0},
    };
    for (const TPrinterPaper& paper : papers)
        EXPECT_THROW(PlaceSheetOnPaper(paper), std::invalid_argument);
}

// --- The job's name ----------------------------------------------------------

TEST(SheetJobName, IsTheSheetsTitleOnOneLineAndCutWhereVeryLong) {
    const std::wstring longName(300, L'x');
    // "𝐀" is a surrogate pair: the cut never splits one.
    const std::wstring pairs = std::wstring(197, L'y') + L"𝐀𝐀𝐀";
    const std::wstring pairsAtTheCut = std::wstring(198, L'y') + L"𝐀𝐀𝐀";
    struct TCase {
        const char* What;
        std::string Title;
        std::wstring Expected;
    };
    const TCase cases[] = {
        {"a title as laid out", "LED tahmini — Tabela", L"LED tahmini — Tabela"},
        {"no drawing read", "LED tahmini", L"LED tahmini"},
        {"line breaks and tabs", "LED tahmini — a\r\nb\tc", L"LED tahmini — a  b c"},
        {"very long", Utf16ToUtf8(longName), std::wstring(199, L'x') + L"…"},
        {"a surrogate pair before the cut", Utf16ToUtf8(pairs), std::wstring(197, L'y') + L"𝐀…"},
        {"a surrogate pair across the cut", Utf16ToUtf8(pairsAtTheCut),
         std::wstring(198, L'y') + L"…"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TSheetDocument document;
        document.Title = c.Title;
        EXPECT_EQ(SheetJobName(document), c.Expected);
    }
}

// --- Printing ----------------------------------------------------------------

TCorelSelection DemoSign() {
    TStandinCorel standin(LoadDrawingModelFile(std::filesystem::path(KANDILOR_DEMO_SIGN_MODEL)));
    TCorelSelection selection = ReadCorelSelection(standin);
    selection.DocumentName = "Tabela";
    return selection;
}

std::string Today() {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return DateText(today.wDay, today.wMonth, today.wYear);
}

// Every text the sheet's pages draw, in drawing order: its own lines, and
// the preview's texts (the letter numbers) where the preview is drawn.
std::string DrawnText(const TSheetDocument& Document) {
    std::string text;
    for (const TSheetPage& page : Document.Pages)
        for (const TSheetOp& op : page.Ops) {
            if (const auto* line = std::get_if<TSheetTextOp>(&op))
                text += line->Text;
            else if (std::holds_alternative<TSheetPreviewOp>(op))
                for (const TDrawOp& drawn : Document.Preview)
                    if (const auto* label = std::get_if<TDrawTextOp>(&drawn))
                        text += label->Text;
        }
    return text;
}

// The sheet as the test printer lays it out on Paper.
TSheetDocument LaidOutOn(const TTestPrinter& Printer, short Paper, const TSheetContent& Content) {
    const TPrinterDc dc = Printer.CreateDc(Paper);
    TGdiSheetMeasure measure(dc.Get(), PlaceSheetOnPaper(PaperOf(dc.Get())).PixelsPerPoint);
    return LayOutSheet(Content, measure);
}

const TSheetHeading kHeading{"Örnek Tabela", "Ayşe Yılmaz", "Cephe harfleri"};

class SheetPrinting : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        ASSERT_NO_THROW(Printer());
        ASSERT_TRUE(Printer().ClearOutput());
        SetForegroundWindow(Form->Handle());
        PumpFor(Form.get(), 100ms);
        ASSERT_EQ(GetForegroundWindow(), Form->Handle());
    }

    // Installed once for the program's run.
    static TTestPrinter& Printer() {
        static TTestPrinter printer;
        return printer;
    }

    void ReadTheDemoSign() {
        SetEditText(Form->Host().Control("VoltageEdit"), "12");
        SetEditText(Form->Host().Control("WattsEdit"), "0,72");
        ReadThrough(DemoSign());
        ASSERT_TRUE(Form->HasLayout()) << TextOf(Form->Host().Control("StatusLabel"));
    }

    // The sheet of the window's last recalculation with Heading, as the
    // window makes it.
    TSheetContent ExpectedContent(const TSheetHeading& Heading) const {
        const TRecalcInputs inputs = InputsAsShown(*Form);
        const TRecalcResult result = RecalculateResults(inputs);
        const auto profile = static_cast<int>(
            SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETCURSEL, 0, 0));
        return SheetContentOf(Form->Selection(), InputTextsOf(inputs, profile), result,
                              BuildEstimate(inputs, result, kDefaultSupplyRatings),
                              inputs.DecimalSeparator, Today(), Heading);
    }

    // Opens the preview's menu with a right-click and chooses its second
    // item; Answer answers the dialogs that follow. The dialogs seen.
    std::vector<TDialogSeen> PrintFromTheMenu(TDialogWatcher::TAnswer Answer) {
        const TDialogWatcher dialogs(std::move(Answer));
        std::vector<TMenuSeen> menus;
        // Under Wine the first menu of a fresh display now and then takes
        // its keys and closes without its command; the item always opens
        // the heading dialog, so the menu is opened again, twice at most,
        // until a dialog comes. Only the last menu's record is checked.
        for (int attempt = 0; attempt < 3 && dialogs.Dialogs().empty(); ++attempt) {
            const TPopupMenuWatcher menu(TPopupMenuWatcher::TAnswer::ChooseSecond);
            RECT preview;
            GetWindowRect(Form->Host().Control("DrawingPreview"), &preview);
            EXPECT_TRUE(SetCursorPos((preview.left + preview.right) / 2,
                                     (preview.top + preview.bottom) / 2));
            INPUT inputs[2]{};
            inputs[0].type = INPUT_MOUSE;
            inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
            inputs[1].type = INPUT_MOUSE;
            inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
            EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
            // The item's dialogs run inside this pump, which returns once
            // the menu's work, the print included, is done.
            PumpUntil(
                Form.get(), [&] { return !menu.Menus().empty(); }, 30s);
            // On a busy machine the chosen item's work can still be queued
            // when the menu has been seen: wait for its first dialog.
            PumpUntil(
                Form.get(), [&] { return !dialogs.Dialogs().empty(); }, 10s);
            menus = menu.Menus();
        }
        EXPECT_THAT(menus, SizeIs(1)) << "the menu did not open";
        for (const TMenuSeen& seen : menus) {
            EXPECT_THAT(seen.Items, ElementsAre(kCopyEstimateMenuText, kPrintSheetMenuText));
            EXPECT_THAT(seen.Enabled, ElementsAre(true, true));
            EXPECT_TRUE(seen.Answered) << "the keys never reached the menu";
        }
        PumpFor(Form.get(), 100ms);
        return dialogs.Dialogs();
    }

    // Ctrl+P struck while Focus has the focus; Answer answers the dialogs,
    // which run inside the pump. The dialogs seen once the first has come
    // and gone, or after a while when none came.
    std::vector<TDialogSeen> PrintByKey(HWND Focus, TDialogWatcher::TAnswer Answer,
                                        std::vector<WORD> Chord = {VK_CONTROL, 'P'}) {
        const TDialogWatcher dialogs(std::move(Answer));
        SetFocus(Focus);
        StrikeChord(Chord);
        PumpUntil(
            Form.get(),
            [&] { return !dialogs.Dialogs().empty() && IsWindowEnabled(Form->Handle()); }, 3s);
        PumpPending(Form.get());
        return dialogs.Dialogs();
    }
};

// The left button pressed and let go over the middle of Control, after
// the keys already on their way.
void ClickOn(HWND Control) {
    RECT rect;
    GetWindowRect(Control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool IsHeadingDialog(const TDialogSeen& Seen) {
    return Seen.Title == kSheetHeadingTitle;
}

// Types the heading into the heading dialog with the keyboard (the focus
// starts in the first box; Tab moves on; Enter presses "Yazdır…") and
// answers the print dialog with PrintDialogKey: Enter prints, Escape
// cancels.
TDialogWatcher::TAnswer TypeHeadingThen(WORD PrintDialogKey) {
    return [PrintDialogKey](HWND, const TDialogSeen& Seen) {
        if (!IsHeadingDialog(Seen)) {
            StrikeKeys({PrintDialogKey});
            return;
        }
        TypeKeys(Utf8ToUtf16(kHeading.Firm));
        StrikeKeys({VK_TAB});
        TypeKeys(Utf8ToUtf16(kHeading.Customer));
        StrikeKeys({VK_TAB});
        TypeKeys(Utf8ToUtf16(kHeading.Job));
        StrikeKeys({VK_RETURN});
    };
}

// The heading dialog as a user meets it: its title, the three labelled
// boxes, empty, the focus in the first, "Yazdır…" the default button, over
// the window.
void ExpectHeadingDialog(const TDialogSeen& Seen, HWND Owner) {
    EXPECT_EQ(Seen.Title, kSheetHeadingTitle);
    EXPECT_EQ(Seen.Owner, Owner);
    std::vector<std::string> texts;
    std::vector<std::string> classes;
    int firstEdit = 0;
    for (const TDialogControl& control : Seen.Controls) {
        texts.push_back(control.Text);
        classes.push_back(control.Class);
        if (firstEdit == 0 && control.Class == "Edit")
            firstEdit = control.Id;
        if (control.Text == kSheetHeadingPrintButton) {
            EXPECT_TRUE(control.DefaultButton);
        }
        if (control.Text == kSheetHeadingCancelButton) {
            EXPECT_FALSE(control.DefaultButton);
        }
    }
    EXPECT_THAT(texts, ElementsAre(kSheetHeadingFirmLabel, "", kSheetHeadingCustomerLabel, "",
                                   kSheetHeadingJobLabel, "", kSheetHeadingPrintButton,
                                   kSheetHeadingCancelButton));
    EXPECT_THAT(classes, ElementsAre("Static", "Edit", "Static", "Edit", "Static", "Edit", "Button",
                                     "Button"));
    EXPECT_NE(firstEdit, 0);
    EXPECT_EQ(Seen.FocusId, firstEdit) << "the focus is not in the first box";
}

TEST_F(SheetPrinting, ThePrintFunctionPrintsEveryPageOnThePrintersPaperUnderTheSheetsName) {
    ReadTheDemoSign();
    const TSheetContent content = ExpectedContent(kHeading);
    struct TCase {
        const char* Paper;
        short Code;
    };
    for (const TCase& c : {TCase{"A4", DMPAPER_A4}, TCase{"Letter", DMPAPER_LETTER}}) {
        SCOPED_TRACE(c.Paper);
        ASSERT_TRUE(Printer().ClearOutput());
        {
            const TPrinterDc dc = Printer().CreateDc(c.Code);
            ASSERT_EQ(PrintSheet(dc.Get(), content), TPrintOutcome::Printed);
        }
        const TSheetDocument expected = LaidOutOn(Printer(), c.Code, content);
        ASSERT_GE(expected.Pages.size(), 2u) << "the demo sign's letters take a second page";
        const TPostScriptJob job = ReadPostScriptJob(Printer().Output());
        EXPECT_EQ(job.Title, "LED tahmini — Tabela");
        EXPECT_EQ(job.Pages, static_cast<int>(expected.Pages.size()));
        EXPECT_THAT(job.PageSizes, Each(std::string(c.Paper)));
        EXPECT_EQ(job.Text, DrawnText(expected));
        EXPECT_THAT(job.Text, HasSubstr("Ayşe Yılmaz"));
    }
}

// The whole way from the menu: the heading typed, the printer chosen with
// Enter in the system's dialog, which starts on A4 though the printer's
// own paper is Letter.
TEST_F(SheetPrinting, TheMenusSecondItemPrintsTheSheetWithTheHeadingTyped) {
    ReadTheDemoSign();
    const TMessageBoxWatcher boxes;
    const std::vector<TDialogSeen> dialogs = PrintFromTheMenu(TypeHeadingThen(VK_RETURN));
    ASSERT_THAT(dialogs, SizeIs(2));
    ExpectHeadingDialog(dialogs[0], Form->Handle());
    EXPECT_FALSE(IsHeadingDialog(dialogs[1]));
    EXPECT_EQ(dialogs[1].Owner, Form->Handle()) << "the print dialog is not the window's";
    EXPECT_THAT(boxes.Boxes(), IsEmpty());

    const TSheetDocument expected = LaidOutOn(Printer(), DMPAPER_A4, ExpectedContent(kHeading));
    const TPostScriptJob job = ReadPostScriptJob(Printer().Output());
    EXPECT_EQ(job.Title, "LED tahmini — Tabela");
    EXPECT_EQ(job.Pages, static_cast<int>(expected.Pages.size()));
    EXPECT_THAT(job.PageSizes, Each(std::string("A4")));
    EXPECT_EQ(job.Text, DrawnText(expected));
    EXPECT_THAT(job.Text, StartsWith(Today() + "LED tahmini"));
}

// Ctrl+P works from an edit box too, which gets no character of it; each
// way of closing the heading dialog without "Yazdır…" prints nothing and
// shows no print dialog, and the dialog starts empty every time, whatever
// was typed into it before.
TEST_F(SheetPrinting, CtrlPFromAnEditBoxAsksForTheHeadingAndEachCancelPrintsNothing) {
    HWND voltage = Form->Host().Control("VoltageEdit");
    SetEditText(voltage, "12");
    struct TCase {
        const char* Way;
        std::function<void(HWND Dialog)> Close;
    };
    const TCase cases[] = {
        {"Escape", [](HWND) { StrikeKeys({VK_ESCAPE}); }},
        {"Vazgeç pressed with the keyboard",
         [](HWND) {
             StrikeKeys({VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_SPACE});
         }},
        {"Vazgeç clicked", [](HWND Dialog) { ClickOn(GetDlgItem(Dialog, IDCANCEL)); }},
        {"the close box's key, Alt+F4",
         [](HWND) {
             StrikeChord({VK_MENU, VK_F4});
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Way);
        const std::vector<TDialogSeen> dialogs =
            PrintByKey(voltage, [&c](HWND Dialog, const TDialogSeen& Seen) {
                if (!IsHeadingDialog(Seen))
                    return StrikeKeys({VK_ESCAPE});
                TypeKeys(L"Bir firma");
                c.Close(Dialog);
            });
        ASSERT_THAT(dialogs, SizeIs(1)) << "no heading dialog, or a print dialog after it";
        ExpectHeadingDialog(dialogs[0], Form->Handle());
        EXPECT_EQ(Printer().Output(), "");
        EXPECT_EQ(TextOf(voltage), "12");
        EXPECT_EQ(GetFocus(), voltage);
    }
}

// With Shift or Alt held, P is some other key: no dialog opens.
TEST_F(SheetPrinting, CtrlPWithShiftOrAltIsNotThePrintKey) {
    HWND voltage = Form->Host().Control("VoltageEdit");
    for (const std::vector<WORD>& chord : {std::vector<WORD>{VK_CONTROL, VK_SHIFT, 'P'},
                                           std::vector<WORD>{VK_CONTROL, VK_MENU, 'P'}}) {
        const std::vector<TDialogSeen> dialogs = PrintByKey(
            voltage, [](HWND, const TDialogSeen&) { StrikeKeys({VK_ESCAPE}); }, chord);
        EXPECT_THAT(dialogs, IsEmpty());
    }
}

TEST_F(SheetPrinting, CancelInThePrintDialogPrintsNothing) {
    ReadTheDemoSign();
    const TMessageBoxWatcher boxes;
    const std::vector<TDialogSeen> dialogs =
        PrintByKey(Form->Host().Control("ReadSelectionButton"), TypeHeadingThen(VK_ESCAPE));
    ASSERT_THAT(dialogs, SizeIs(2));
    EXPECT_TRUE(IsHeadingDialog(dialogs[0]));
    EXPECT_FALSE(IsHeadingDialog(dialogs[1]));
    EXPECT_EQ(Printer().Output(), "");
    EXPECT_THAT(boxes.Boxes(), IsEmpty());
}

// A printer that fails: the window's error box says so after the Turkish
// lead-in, with the system's words (a device failing, where the printer
// tells nothing more, as Wine's do), and the window goes on working.
TEST_F(SheetPrinting, APrinterThatFailsIsToldInTheWindowsErrorBox) {
    struct TCase {
        const char* Printer;
        std::function<TPrinterDc()> Make;
    };
    // A printer whose port is a folder that is not there fails only as the
    // job ends, the pages drawn.
    const TTestPrinter nowhere(L"Kandilor Test Printer Nowhere",
                               L"Z:\\nonexistent-kandilor-folder\\printed-sheet.ps");
    const TCase cases[] = {
        {"a printer that cannot write its job", [&] { return nowhere.CreateDc(DMPAPER_A4); }},
        // A memory context measures text like a printer's but takes no job.
        {"a context that is no printer's", [] { return TPrinterDc(CreateCompatibleDC(nullptr)); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Printer);
        int asked = 0;
        HWND owner = nullptr;
        Form.reset();
        Form = MakeForm([] { return std::string(","); },
                        [&](HWND Owner) -> std::optional<TPrinterDc> {
                            ++asked;
                            owner = Owner;
                            return c.Make();
                        });
        SetForegroundWindow(Form->Handle());
        PumpFor(Form.get(), 100ms);
        const TMessageBoxWatcher boxes;
        const std::vector<TDialogSeen> dialogs =
            PrintByKey(Form->Host().Control("ProfileCombo"),
                       [](HWND, const TDialogSeen&) { StrikeKeys({VK_RETURN}); });
        PumpUntil(
            Form.get(), [&] { return !boxes.Boxes().empty(); }, 5s);
        EXPECT_THAT(dialogs, SizeIs(1));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(owner, Form->Handle());
        ASSERT_THAT(boxes.Boxes(), SizeIs(1));
        EXPECT_THAT(boxes.Boxes()[0], StartsWith(kPrintSheetFailedMessage));
        EXPECT_GT(boxes.Boxes()[0].size(), std::string(kPrintSheetFailedMessage).size())
            << "the system's words are missing";
        // Still at work: the next change recalculates.
        const std::int64_t before = Form->RecalculationCount();
        SetEditText(Form->Host().Control("ReserveEdit"), "25");
        EXPECT_GT(Form->RecalculationCount(), before);
    }
}

// Print after print, and failure after failure: the printer's contexts,
// the sheet's fonts and the heading dialog's windows all go again.
TEST_F(SheetPrinting, PrintsAndFailedPrintsLeaveNoObjectBehind) {
    ReadTheDemoSign();
    int prints = 0;
    Form.reset();
    Form = MakeForm([] { return std::string(","); },
                    [&](HWND) -> std::optional<TPrinterDc> {
                        // Every other print fails: a memory context takes no job.
                        if (++prints % 2 == 0)
                            return TPrinterDc(CreateCompatibleDC(nullptr));
                        return Printer().CreateDc(DMPAPER_A4);
                    });
    SetForegroundWindow(Form->Handle());
    ReadThrough(DemoSign());
    const TMessageBoxWatcher boxes;
    const auto print = [&] {
        PrintByKey(Form->Host().Control("ReadSelectionButton"),
                   [](HWND, const TDialogSeen&) { StrikeKeys({VK_RETURN}); });
    };
    // Caches fill on first use: the sheet's font family, the spooler's.
    for (int i = 0; i < 4; ++i)
        print();
    const int gdi = GdiObjects();
    const int user = UserObjects();
    for (int i = 0; i < 10; ++i)
        print();
    EXPECT_EQ(prints, 14);
    EXPECT_EQ(boxes.Boxes().size(), 7u);
    EXPECT_EQ(GdiObjects(), gdi);
    EXPECT_EQ(UserObjects(), user);
}

} // namespace
} // namespace kandilor::test
