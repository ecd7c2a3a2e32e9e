// The window as the user meets it: its start, its controls, the profiles,
// typing, the keyboard, and an unexpected error in a handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "estimate/LedProfiles.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/MessageBoxWatcher.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using CalculatorForm = FormFixture;

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

std::string ComboItemText(HWND Combo, int Index) {
    const auto length = SendMessageW(Combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Combo, CB_GETLBTEXT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Utf16ToUtf8(text);
}

TEST_F(CalculatorForm, StartsWithTheStoredTextsProfileZeroAndOneRecalculation) {
    EXPECT_EQ(ClassOf(Form->Handle()), L"TCalculatorForm");
    EXPECT_EQ(TextOf(Form->Handle()), "Kandilor");

    EXPECT_EQ(TextOf(Form->Host().Control("ModulePitchEdit")), "100");
    EXPECT_EQ(TextOf(Form->Host().Control("RowPitchEdit")), "100");
    EXPECT_EQ(TextOf(Form->Host().Control("VoltageEdit")), "");
    EXPECT_EQ(TextOf(Form->Host().Control("WattsEdit")), "");
    EXPECT_EQ(TextOf(Form->Host().Control("ReserveEdit")), "20");
    wchar_t hint[32] = {};
    ASSERT_TRUE(SendMessageW(Form->Host().Control("VoltageEdit"), EM_GETCUEBANNER,
                             reinterpret_cast<WPARAM>(hint), 32));
    EXPECT_EQ(Utf16ToUtf8(hint), "Örn. 12");

    EXPECT_EQ(SendMessageW(Form->Host().Control("ProfileCombo"), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ComboItemText(Form->Host().Control("ProfileCombo"), 0),
              "3 mercekli modül LED · Büyük");
    EXPECT_EQ(Form->Mode(), lmModule);
    for (HWND control :
         {Form->Host().Control("ModulePitchEdit"), Form->Host().Control("RowPitchEdit"),
          Form->Host().Control("ModulePitchLabel"), Form->Host().Control("RowPitchLabel"),
          Form->Host().Control("ReadSelectionButton")})
        EXPECT_TRUE(IsWindowEnabled(control)) << TextOf(control);
    EXPECT_EQ(TextOf(Form->Host().Control("WattsLabel")), "Tüketim (W/adet)");

    EXPECT_EQ(TextOf(Form->Host().Control("PreviewTitleLabel")), "Yerleşim önizlemesi");
    EXPECT_EQ(TextOf(Form->Host().Control("SelectionLabel")), kPrompt);
    EXPECT_EQ(TextOf(Form->Host().Control("QuantityLabel")), "—");
    EXPECT_EQ(TextOf(Form->Host().Control("StatusLabel")), "");
    EXPECT_EQ(TextOf(Form->Host().Control("PowerResultLabel")), "");
    EXPECT_FALSE(Form->HasLayout());
    EXPECT_FALSE(Form->ReadUnderWay());
    // Only FormCreate's: the controls' starting values changed nothing.
    EXPECT_EQ(Form->RecalculationCount(), 1);
    EXPECT_EQ(GetFocus(), Form->Host().Control("ReadSelectionButton"));
}

// A name the table does not list is a mistake in the code asking, not a
// control that happens to be missing: it is refused rather than answered
// with a null handle that every later call would quietly accept.
TEST_F(CalculatorForm, TheHostRefusesANameTheTableDoesNotList) {
    EXPECT_THROW(Form->Host().Control("ReadButton"), std::invalid_argument);
    EXPECT_THROW(Form->Host().Control(""), std::invalid_argument);
    EXPECT_EQ(Form->Host().EntryOf(Form->Handle()), nullptr);
}

TEST_F(CalculatorForm, MakesEveryControlOfTheTableWithItsKindParentTextAndFont) {
    for (const TControlSpec& entry : CalculatorControls()) {
        SCOPED_TRACE(std::string(entry.Name));
        HWND control = Form->Host().Control(entry.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Form->Host().EntryOf(control), &entry);
        const HWND parent = entry.Parent == CalculatorWindow().Name
                                ? Form->Handle()
                                : Form->Host().Control(entry.Parent);
        EXPECT_EQ(GetParent(control), parent);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        EXPECT_EQ((style & WS_TABSTOP) != 0, entry.TabStop);

        switch (entry.Kind) {
        case TControlKind::Panel:
            EXPECT_EQ(ClassOf(control), L"KandilorPanel");
            break;
        case TControlKind::PaintBox:
            EXPECT_EQ(ClassOf(control), L"KandilorPaintBox");
            break;
        case TControlKind::Label:
            EXPECT_EQ(ClassOf(control), L"Static");
            // Ampersands are shown, never taken as accelerators.
            EXPECT_TRUE(style & SS_NOPREFIX);
            EXPECT_EQ((style & SS_TYPEMASK) == SS_LEFT, entry.WordWrap);
            EXPECT_EQ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP, !entry.WordWrap);
            EXPECT_EQ((style & SS_ENDELLIPSIS) != 0, entry.EndEllipsis);
            break;
        case TControlKind::Button:
            EXPECT_EQ(ClassOf(control), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
            EXPECT_EQ(TextOf(control), entry.Text);
            break;
        case TControlKind::ComboBox:
            EXPECT_EQ(ClassOf(control), L"ComboBox");
            EXPECT_EQ(style & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
            ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0),
                      static_cast<LRESULT>(entry.Items.size()));
            for (std::size_t i = 0; i < entry.Items.size(); ++i)
                EXPECT_EQ(ComboItemText(control, static_cast<int>(i)), entry.Items[i]);
            break;
        case TControlKind::Edit:
            EXPECT_EQ(ClassOf(control), L"Edit");
            break;
        }
        // At start every text is the stored one.
        if (entry.Kind == TControlKind::Label || entry.Kind == TControlKind::Edit) {
            EXPECT_EQ(TextOf(control), entry.Text);
        }

        if (entry.Kind != TControlKind::Panel && entry.Kind != TControlKind::PaintBox) {
            auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            LOGFONTW logFont{};
            ASSERT_TRUE(GetObjectW(font, sizeof logFont, &logFont));
            EXPECT_EQ(Utf16ToUtf8(logFont.lfFaceName), "Segoe UI");
            EXPECT_EQ(logFont.lfHeight, -entry.Font.PixelHeight);
            EXPECT_EQ(logFont.lfWeight, entry.Font.Weight);
        }
    }
}

TEST_F(CalculatorForm, LabelsTakeTheirColoursAndDisabledPitchLabelsAreGreyed) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const auto colourOf = [&](HWND Label, COLORREF& Text, COLORREF& Brush) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(Label), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(Label)));
        LOGBRUSH logBrush{};
        GetObjectW(brush, sizeof logBrush, &logBrush);
        Text = GetTextColor(dc);
        Brush = logBrush.lbColor;
    };
    for (const TControlSpec& entry : CalculatorControls()) {
        if (entry.Kind != TControlKind::Label)
            continue;
        SCOPED_TRACE(std::string(entry.Name));
        COLORREF text = 0, brush = 0;
        colourOf(Form->Host().Control(entry.Name), text, brush);
        EXPECT_EQ(text, RGB(entry.Font.Color.R, entry.Font.Color.G, entry.Font.Color.B));
        EXPECT_EQ(brush, RGB(entry.Background.R, entry.Background.G, entry.Background.B));
    }

    PickProfile(*Form, 4);
    for (HWND label :
         {Form->Host().Control("ModulePitchLabel"), Form->Host().Control("RowPitchLabel")}) {
        COLORREF text = 0, brush = 0;
        colourOf(label, text, brush);
        EXPECT_EQ(text, GetSysColor(COLOR_GRAYTEXT));
        EXPECT_EQ(brush, RGB(0xFF, 0xFF, 0xFF));
    }
    DeleteDC(dc);
}

struct TProfileCase {
    int Index;
    TLedMode Mode;
    const char* ModulePitch;
    const char* RowPitch;
    bool ModulePitchEnabled;
    bool RowPitchEnabled;
    const char* WattsCaption;
};

// Each profile after a voltage, a consumption and a reserve have been typed,
// with a drawing read, so the one recalculation shows in the results.
TEST_F(CalculatorForm, EachProfileSetsModeInputsAndCaptionAndRecalculatesOnceWithItsNewTexts) {
    const TProfileCase cases[] = {
        {0, lmModule, "100", "100", true, true, "Tüketim (W/adet)"},
        {1, lmModule, "60", "60", true, true, "Tüketim (W/adet)"},
        {2, lmModule, "", "", true, true, "Tüketim (W/adet)"},
        {3, lmStrip, "", "80", false, true, "Tüketim (W/m)"},
        {4, lmPath, "", "", false, false, "Tüketim (W/m)"},
    };
    for (const TProfileCase& row : cases) {
        SCOPED_TRACE(row.Index);
        Form = MakeForm();
        ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
        // Start from another profile, so every row is a change.
        PickProfile(*Form, row.Index == 1 ? 2 : 1);
        SetEditText(Form->Host().Control("VoltageEdit"), "12");
        SetEditText(Form->Host().Control("WattsEdit"), "0,72");
        SetEditText(Form->Host().Control("ReserveEdit"), "25");
        const std::int64_t before = Form->RecalculationCount();

        PickProfile(*Form, row.Index);

        EXPECT_EQ(Form->RecalculationCount(), before + 1);
        EXPECT_EQ(Form->Mode(), row.Mode);
        EXPECT_EQ(TextOf(Form->Host().Control("ModulePitchEdit")), row.ModulePitch);
        EXPECT_EQ(TextOf(Form->Host().Control("RowPitchEdit")), row.RowPitch);
        EXPECT_EQ(TextOf(Form->Host().Control("VoltageEdit")), "");
        EXPECT_EQ(TextOf(Form->Host().Control("WattsEdit")), "");
        EXPECT_EQ(TextOf(Form->Host().Control("ReserveEdit")), "25");
        EXPECT_EQ(IsWindowEnabled(Form->Host().Control("ModulePitchEdit")) != FALSE,
                  row.ModulePitchEnabled);
        EXPECT_EQ(IsWindowEnabled(Form->Host().Control("ModulePitchLabel")) != FALSE,
                  row.ModulePitchEnabled);
        EXPECT_EQ(IsWindowEnabled(Form->Host().Control("RowPitchEdit")) != FALSE,
                  row.RowPitchEnabled);
        EXPECT_EQ(IsWindowEnabled(Form->Host().Control("RowPitchLabel")) != FALSE,
                  row.RowPitchEnabled);
        EXPECT_TRUE(IsWindowEnabled(Form->Host().Control("VoltageEdit")));
        EXPECT_TRUE(IsWindowEnabled(Form->Host().Control("WattsEdit")));
        EXPECT_TRUE(IsWindowEnabled(Form->Host().Control("ReserveEdit")));
        EXPECT_EQ(TextOf(Form->Host().Control("WattsLabel")), row.WattsCaption);
        // The one run saw every new text: the window shows the final inputs' results.
        ExpectShows(Expected());
    }
}

TEST_F(CalculatorForm, EveryKeystrokeRecalculatesOnce) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    SetEditText(Form->Host().Control("WattsEdit"), "0,72");
    const std::int64_t before = Form->RecalculationCount();

    TypeText(Form->Host().Control("VoltageEdit"), L"12");

    EXPECT_EQ(TextOf(Form->Host().Control("VoltageEdit")), "12");
    EXPECT_EQ(Form->RecalculationCount(), before + 2);
    ExpectShows(Expected());
    EXPECT_THAT(TextOf(Form->Host().Control("PowerResultLabel")), ::testing::StartsWith("Yük "));
}

TEST_F(CalculatorForm, TabWalksTheFocusOrderAndSkipsDisabledInputs) {
    const auto walk = [&] {
        std::vector<std::string> names;
        HWND focus = Form->Host().Control("ReadSelectionButton");
        SetFocus(focus);
        for (int i = 0; i < 8; ++i) {
            PressKey(*Form, GetFocus(), VK_TAB);
            for (const TControlSpec& entry : CalculatorControls())
                if (Form->Host().Control(entry.Name) == GetFocus())
                    names.emplace_back(entry.Name);
        }
        return names;
    };
    EXPECT_THAT(walk(), ::testing::ElementsAre("ProfileCombo", "ModulePitchEdit", "RowPitchEdit",
                                               "VoltageEdit", "WattsEdit", "ReserveEdit",
                                               "ReadSelectionButton", "ProfileCombo"));
    PickProfile(*Form, 4);
    EXPECT_THAT(walk(), ::testing::ElementsAre("ProfileCombo", "VoltageEdit", "WattsEdit",
                                               "ReserveEdit", "ReadSelectionButton", "ProfileCombo",
                                               "VoltageEdit", "WattsEdit"));
}

TEST_F(CalculatorForm, EnterPressesTheReadButtonAndNothingWhileItIsDisabled) {
    Script.Hold();
    PressKey(*Form, Form->Host().Control("VoltageEdit"), VK_RETURN);
    ASSERT_TRUE(Script.WaitStarted(1));
    EXPECT_TRUE(Form->ReadUnderWay());
    EXPECT_FALSE(IsWindowEnabled(Form->Host().Control("ReadSelectionButton")));

    PressKey(*Form, Form->Host().Control("WattsEdit"), VK_RETURN);
    PumpPending(Form.get());
    EXPECT_EQ(Script.Started(), 1);

    Script.Release();
    EXPECT_TRUE(WaitReadEnded());
    EXPECT_EQ(Script.Started(), 1);
}

// Put in front of a control's own window procedure for a test's scope: the
// control refuses every new text, as one that runs out of memory does, so
// SetWindowTextW fails on it.
class TRefusedText {
public:
    explicit TRefusedText(HWND Control) : FControl(Control) {
        if (!SetWindowSubclass(FControl, &Refuse, kId, 0))
            throw std::runtime_error("the control could not be subclassed");
    }
    ~TRefusedText() { RemoveWindowSubclass(FControl, &Refuse, kId); }
    TRefusedText(const TRefusedText&) = delete;
    TRefusedText& operator=(const TRefusedText&) = delete;

private:
    static constexpr UINT_PTR kId = 0x4B41;
    static LRESULT CALLBACK Refuse(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam,
                                   UINT_PTR, DWORD_PTR) {
        if (Message == WM_SETTEXT) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        return DefSubclassProc(Window, Message, WParam, LParam);
    }
    HWND FControl;
};

struct TProfileFailureCase {
    const char* Step;
    const char* Refusing; // the control refusing its text
    int Profile;
};

// A change of profile that fails half-way, once while the mode is applied
// (the consumption label's caption) and once while the inputs are rewritten
// (the consumption box, after both pitches): the error is shown, the failed
// change does not recalculate, and the flag that silences the edits is down
// again, so the next keystroke recalculates.
TEST_F(CalculatorForm, AProfileChangeFailingHalfWayClearsTheFlagAndTheNextEditRecalculates) {
    const TProfileFailureCase cases[] = {
        {"applying the mode", "WattsLabel", 3},
        {"rewriting the inputs", "WattsEdit", 1},
    };
    for (const TProfileFailureCase& row : cases) {
        SCOPED_TRACE(row.Step);
        Form = MakeForm();
        ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
        SetEditText(Form->Host().Control("VoltageEdit"), "12");
        SetEditText(Form->Host().Control("WattsEdit"), "0,72");
        const std::int64_t before = Form->RecalculationCount();
        {
            const TMessageBoxWatcher watcher;
            const TRefusedText refused(Form->Host().Control(row.Refusing));
            PickProfile(*Form, row.Profile);
            EXPECT_EQ(watcher.Boxes().size(), 1u);
        }
        EXPECT_EQ(Form->RecalculationCount(), before);
        EXPECT_FALSE(Form->Updating());

        TypeText(Form->Host().Control("ReserveEdit"), L"5");
        EXPECT_EQ(TextOf(Form->Host().Control("ReserveEdit")), "205");
        EXPECT_EQ(Form->RecalculationCount(), before + 1);
        ExpectShows(Expected());
    }
}

TEST_F(CalculatorForm, AnUnexpectedErrorInAHandlerIsShownTitledKandilorAndTheWindowGoesOn) {
    bool failing = false;
    Form = MakeForm([&failing] {
        if (failing)
            throw std::runtime_error("Bölge ayarları okunamadı.");
        return std::string(",");
    });
    const TMessageBoxWatcher watcher;

    failing = true;
    TypeText(Form->Host().Control("VoltageEdit"), L"1");
    EXPECT_THAT(watcher.Boxes(), ::testing::ElementsAre("Bölge ayarları okunamadı."));

    failing = false;
    const std::int64_t before = Form->RecalculationCount();
    TypeText(Form->Host().Control("VoltageEdit"), L"2");
    PickProfile(*Form, 3);
    EXPECT_EQ(Form->RecalculationCount(), before + 2);
    EXPECT_EQ(TextOf(Form->Host().Control("VoltageEdit")), "");
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    ExpectShows(Expected());
}

} // namespace
} // namespace kandilor::test
