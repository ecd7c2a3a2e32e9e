// The preview's menu: a right-click on the preview, or the keyboard's menu
// key, opens "Tahmini kopyala" (and, after it, the sheet's print), which puts
// the estimate of the window's last recalculation on the clipboard as
// Unicode text. The mouse and the keys go
// through the system's input queue (SendInput) as a user's do; the menu,
// which runs a loop of its own, is answered from another thread. The demo
// sign is read through the stand-in CorelDRAW by the real reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drawing/DrawingModelFile.h"
#include "estimate/Estimate.h"
#include "estimate/SupplyPlan.h"
#include "standin/StandinCorel.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/KeyChord.h"
#include "tests/windows/ui/MessageBoxWatcher.h"
#include "tests/windows/ui/PopupMenuWatcher.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the clipboard holds before each copy; a menu item that copies
// nothing leaves it there.
const std::wstring kBefore = L"(the clipboard before the copy)";

// Each step of the clipboard is checked: the test's own writes and reads
// must not be what fails.
void PutOnClipboard(const std::wstring& Text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    const std::size_t bytes = (Text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), Text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        ADD_FAILURE() << "SetClipboardData failed, error " << GetLastError();
        GlobalFree(memory);
    }
    CloseClipboard();
}

// The clipboard's Unicode text, as a program pasting it reads it.
std::string ClipboardText() {
    if (!OpenClipboard(nullptr))
        return "(the clipboard could not be opened)";
    std::string text = "(no Unicode text on the clipboard)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            text = Utf16ToUtf8(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = Text.find("\r\n"); end != std::string::npos;
         end = Text.find("\r\n", start)) {
        lines.push_back(Text.substr(start, end - start));
        start = end + 2;
    }
    if (start < Text.size())
        lines.push_back(Text.substr(start));
    return lines;
}

// Every line feed comes after a carriage return.
bool EndsLinesInCrLf(const std::string& Text) {
    for (std::size_t at = Text.find('\n'); at != std::string::npos; at = Text.find('\n', at + 1))
        if (at == 0 || Text[at - 1] != '\r')
            return false;
    return Text.find('\n') != std::string::npos;
}

TCorelSelection DemoSign() {
    TStandinCorel standin(LoadDrawingModelFile(std::filesystem::path(KANDILOR_DEMO_SIGN_MODEL)));
    return ReadCorelSelection(standin);
}

POINT CentreOnScreen(HWND Window) {
    RECT rect;
    GetWindowRect(Window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT TopLeftOnScreen(HWND Window) {
    RECT rect;
    GetWindowRect(Window, &rect);
    return POINT{rect.left, rect.top};
}

// The pointer over At, the right button pressed and let go.
void RightClickAt(POINT At) {
    ASSERT_TRUE(SetCursorPos(At.x, At.y));
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

// Another program holding the clipboard open, until the holder goes.
class TClipboardHolder {
public:
    TClipboardHolder() {
        FThread = std::thread([this] {
            FOpened = OpenClipboard(nullptr) != FALSE;
            SetEvent(FHeld);
            WaitForSingleObject(FRelease, INFINITE);
            if (FOpened)
                CloseClipboard();
        });
        WaitForSingleObject(FHeld, INFINITE);
    }
    ~TClipboardHolder() {
        SetEvent(FRelease);
        FThread.join();
        CloseHandle(FHeld);
        CloseHandle(FRelease);
    }
    TClipboardHolder(const TClipboardHolder&) = delete;
    TClipboardHolder& operator=(const TClipboardHolder&) = delete;
    bool Opened() const { return FOpened; }

private:
    HANDLE FHeld = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE FRelease = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool FOpened = false;
    std::thread FThread;
};

class CopyEstimate : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        SetForegroundWindow(Form->Handle());
        PumpFor(Form.get(), 100ms);
        ASSERT_EQ(GetForegroundWindow(), Form->Handle());
        PutOnClipboard(kBefore);
    }

    void TypePowerValues(const char* Voltage = "12") {
        SetEditText(Form->Host().Control("VoltageEdit"), Voltage);
        SetEditText(Form->Host().Control("WattsEdit"), "0,72");
    }

    // The estimate of the window's inputs as they stand, computed here; the
    // window must show the same recalculation.
    std::string ExpectedCopy() {
        const TRecalcInputs inputs = InputsAsShown(*Form);
        const TRecalcResult result = RecalculateResults(inputs);
        ExpectShows(result);
        return EstimateClipboardText(BuildEstimate(inputs, result, kDefaultSupplyRatings), result,
                                     inputs.DecimalSeparator);
    }

    // Opens the menu with Open and lets Answer close it; the menus seen.
    std::vector<TMenuSeen> OpenMenu(TPopupMenuWatcher::TAnswer Answer,
                                    const std::function<void()>& Open,
                                    std::chrono::milliseconds Wait = 15s) {
        const TPopupMenuWatcher watcher(Answer);
        Open();
        PumpUntil(
            Form.get(), [&] { return !watcher.Menus().empty(); }, Wait);
        PumpFor(Form.get(), 50ms);
        return watcher.Menus();
    }

    std::vector<TMenuSeen> CopyBy(const std::function<void()>& Open) {
        std::vector<TMenuSeen> menus = OpenMenu(TPopupMenuWatcher::TAnswer::ChooseFirst, Open);
        EXPECT_EQ(menus.size(), 1u) << "the menu did not open";
        for (const TMenuSeen& menu : menus) {
            EXPECT_THAT(menu.Items, ElementsAre(kCopyEstimateMenuText, kPrintSheetMenuText));
            EXPECT_THAT(menu.Enabled, ElementsAre(true, true));
            EXPECT_TRUE(menu.Answered) << "the keys never reached the menu";
        }
        return menus;
    }
};

TEST_F(CopyEstimate, RightClickOnThePreviewCopiesTheEstimateOfTheDemoSign) {
    TypePowerValues();
    ReadThrough(DemoSign());
    ASSERT_TRUE(Form->HasLayout()) << TextOf(Form->Host().Control("StatusLabel"));
    const TRecalcInputs inputs = InputsAsShown(*Form);
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    ASSERT_GT(estimate.Letters.size(), 1u);
    ASSERT_TRUE(estimate.Plan.has_value()) << estimate.PlanMessage;
    const std::string expected = ExpectedCopy();

    // Elsewhere than on the preview a right-click opens nothing.
    EXPECT_THAT(OpenMenu(
                    TPopupMenuWatcher::TAnswer::Close,
                    [&] { RightClickAt(CentreOnScreen(Form->Host().Control("QuantityLabel"))); },
                    500ms),
                ::testing::IsEmpty());
    // Closed without a choice, the menu copies nothing.
    const POINT click = CentreOnScreen(Form->Host().Control("DrawingPreview"));
    EXPECT_EQ(OpenMenu(TPopupMenuWatcher::TAnswer::Close, [&] { RightClickAt(click); }).size(), 1u);
    EXPECT_EQ(ClipboardText(), Utf16ToUtf8(kBefore));

    const std::vector<TMenuSeen> menus = CopyBy([&] { RightClickAt(click); });
    ASSERT_EQ(menus.size(), 1u);
    // The menu opens where the mouse is.
    EXPECT_EQ(menus[0].Rect.left, click.x);
    EXPECT_EQ(menus[0].Rect.top, click.y);

    const std::string copied = ClipboardText();
    EXPECT_EQ(copied, expected);
    EXPECT_TRUE(EndsLinesInCrLf(copied));
    const std::vector<std::string> lines = Lines(copied);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Yerleşim önizlemesi");
    EXPECT_THAT(lines, Contains(StartsWith("No\t")));
    EXPECT_THAT(lines, Contains(HasSubstr(" × ")));
    EXPECT_THAT(lines, Contains(result.QuantityText));
    EXPECT_THAT(lines, Contains(result.PowerText));
}

// From the keyboard alone: the menu key or Shift+F10, wherever the focus is
// but in an edit box, opens the menu at the preview; Down and Enter copy.
// Each copy is the recalculation of that moment.
TEST_F(CopyEstimate, TheKeyboardOpensTheMenuAtThePreviewAndCopiesTheLastRecalculation) {
    ReadThrough(DemoSign());
    struct TCase {
        const char* Keys;
        std::vector<WORD> Chord;
        HWND Focus;
        const char* Voltage;
    };
    const TCase cases[] = {
        {"Shift+F10 on the read button",
         {VK_SHIFT, VK_F10},
         Form->Host().Control("ReadSelectionButton"),
         "12"},
        {"the menu key on the read button",
         {VK_APPS},
         Form->Host().Control("ReadSelectionButton"),
         "24"},
        {"Shift+F10 on the profile list",
         {VK_SHIFT, VK_F10},
         Form->Host().Control("ProfileCombo"),
         "5"},
    };
    std::vector<std::string> copies;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        TypePowerValues(c.Voltage);
        SetFocus(c.Focus);
        PutOnClipboard(kBefore);
        const std::string expected = ExpectedCopy();

        const std::vector<TMenuSeen> menus = CopyBy([&] { StrikeChord(c.Chord); });
        ASSERT_EQ(menus.size(), 1u);
        const POINT corner = TopLeftOnScreen(Form->Host().Control("DrawingPreview"));
        EXPECT_EQ(menus[0].Rect.left, corner.x);
        EXPECT_EQ(menus[0].Rect.top, corner.y);
        EXPECT_EQ(ClipboardText(), expected);
        copies.push_back(ClipboardText());
        EXPECT_EQ(GetFocus(), c.Focus);
    }
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(std::unique(copies.begin(), copies.end()), copies.end())
        << "two voltages gave the same copy";
}

TEST_F(CopyEstimate, BeforeAnyReadTheCopyHoldsTheTextsAndSaysThereAreNoLetters) {
    TypePowerValues();
    const std::string expected = ExpectedCopy();
    CopyBy([&] { RightClickAt(CentreOnScreen(Form->Host().Control("DrawingPreview"))); });

    const std::string copied = ClipboardText();
    EXPECT_EQ(copied, expected);
    const std::vector<std::string> lines = Lines(copied);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Yerleşim önizlemesi");
    EXPECT_THAT(lines, Contains(kPrompt));
    EXPECT_THAT(lines, Contains(HasSubstr(kNoLettersText)));
}

// After a failed read the status line holds the read's message, and so
// does the copy: it carries the texts the window shows.
TEST_F(CopyEstimate, AfterAFailedReadTheCopyCarriesTheReadsMessage) {
    TypePowerValues();
    const std::string message = "CorelDRAW bağlantısı kurulamadı. Deneme";
    Script.FailWith(message);
    Script.Release();
    ClickReadButton(*Form);
    ASSERT_TRUE(WaitReadEnded());
    ASSERT_EQ(TextOf(Form->Host().Control("StatusLabel")), message);

    CopyBy([&] { RightClickAt(CentreOnScreen(Form->Host().Control("DrawingPreview"))); });
    const std::vector<std::string> lines = Lines(ClipboardText());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], TextOf(Form->Host().Control("PreviewTitleLabel")));
    EXPECT_EQ(lines[1], TextOf(Form->Host().Control("SelectionLabel")));
    EXPECT_EQ(lines[2], TextOf(Form->Host().Control("QuantityLabel")));
    EXPECT_EQ(lines[3], message);
    EXPECT_EQ(lines[4], TextOf(Form->Host().Control("PowerResultLabel")));
}

// The clipboard held by another program: the window says so in its error
// box, the clipboard keeps what it had, and a later copy goes through.
TEST_F(CopyEstimate, AClipboardHeldElsewhereIsReportedAndTheNextCopyGoesThrough) {
    TypePowerValues();
    const POINT click = CentreOnScreen(Form->Host().Control("DrawingPreview"));
    {
        const TClipboardHolder holder;
        ASSERT_TRUE(holder.Opened());
        const TMessageBoxWatcher boxes;
        CopyBy([&] { RightClickAt(click); });
        PumpUntil(
            Form.get(), [&] { return !boxes.Boxes().empty(); }, 5s);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_THAT(boxes.Boxes()[0], StartsWith(kCopyEstimateFailedMessage));
        EXPECT_GT(boxes.Boxes()[0].size(), std::string(kCopyEstimateFailedMessage).size())
            << "the system's words are missing";
    }
    EXPECT_EQ(ClipboardText(), Utf16ToUtf8(kBefore));

    const std::string expected = ExpectedCopy();
    CopyBy([&] { RightClickAt(click); });
    EXPECT_EQ(ClipboardText(), expected);
}

} // namespace
} // namespace kandilor::test
