// The window at the resolution of the Wine prefix it runs in, checked on what
// the screen shows: every control at the table's place scaled, every font
// scaled, no text cut or covering another, the preview's pens and dots grown
// with the resolution, the sheet's heading dialog scaled as the window is.
// CTest runs this suite once per scale (100 to 200 %), each in a Wine prefix
// of its own whose resolution KANDILOR_EXPECTED_DPI names;
// KANDILOR_SCREENSHOT_DIR, when set, receives a picture of the window in each
// state checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "tests/native/support/ContourBuilders.h"
#include "tests/windows/ui/DialogWatcher.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/KeyChord.h"
#include "tests/windows/ui/LayoutChecks.h"
#include "tests/windows/ui/PreviewCapture.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace kandilor::test {
namespace {

using namespace std::chrono_literals;

int ExpectedDpi() {
    const char* value = std::getenv("KANDILOR_EXPECTED_DPI");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 96;
}

class WindowScale : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        Dpi = ExpectedDpi();
        ASSERT_EQ(Form->Dpi(), Dpi) << "the Wine prefix does not run at the expected resolution";
    }

    void SavePicture(const char* State) const {
        const char* folder = std::getenv("KANDILOR_SCREENSHOT_DIR");
        if (folder == nullptr || *folder == '\0')
            return;
        const std::wstring path = Utf8ToUtf16(std::string(folder) + "\\window-" +
                                              std::to_string(Dpi) + "dpi-" + State + ".bmp");
        EXPECT_TRUE(SaveBitmap(CaptureFromScreen(Form->Handle()), path));
    }

    // A drawing read, a voltage and a consumption typed: every result label
    // holds text.
    void ReadAndType() {
        TCorelSelection selection = SquareLetterSelection("Tabela.cdr", 1200, 300);
        selection.Drawing.push_back({OpenPath({{0, 400}, {600, 520}, {1200, 400}}, 1300)});
        selection.SkippedShapes = 1;
        ReadThrough(selection);
        SetEditText(Form->Host().Control("VoltageEdit"), "12");
        SetEditText(Form->Host().Control("WattsEdit"), "0,72");
        ASSERT_TRUE(Form->HasLayout());
    }

    int Dpi = 96;
};

// Writes Capture into KANDILOR_SCREENSHOT_DIR, when set, as Name at Dpi.
void SavePictureOf(const TCapture& Capture, const char* Name, int Dpi) {
    const char* folder = std::getenv("KANDILOR_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
        return;
    const std::wstring path =
        Utf8ToUtf16(std::string(folder) + "\\" + Name + "-" + std::to_string(Dpi) + "dpi.bmp");
    EXPECT_TRUE(SaveBitmap(Capture, path));
}

HFONT FontOf(HWND Control) {
    return reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0));
}

TEXTMETRICW MetricsOf(HFONT Font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics;
}

SIZE ExtentOf(const std::wstring& Text, HFONT Font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{extent.right, extent.bottom};
}

RECT Offset(RECT Rect, int Dx, int Dy) {
    OffsetRect(&Rect, Dx, Dy);
    return Rect;
}

std::string Describe(const RECT& Rect) {
    return "(" + std::to_string(Rect.left) + ", " + std::to_string(Rect.top) + ", " +
           std::to_string(Rect.right) + ", " + std::to_string(Rect.bottom) + ")";
}

// Where text (or an input showing text) covers its parent: per control, the
// rectangle in the parent's client area.
struct TTextArea {
    std::string Name;
    HWND Parent;
    RECT Rect;
};

// A label's text as the screen shows it is the whole text drawn unclipped
// the way the label draws it (left, top, wrapped at its width when it
// wraps): the same ink, pixel for pixel. A cut letter, a line pushed below
// the bottom or an ellipsis all change the ink.
void ExpectLabelShowsItsWholeText(const TControlSpec& Entry, HWND Label,
                                  std::vector<TTextArea>& Areas) {
    const std::wstring text = WideTextOf(Label);
    if (text.empty() || !IsWindowVisible(Label))
        return;
    RECT client;
    GetClientRect(Label, &client);
    const TColor color = IsWindowEnabled(Label) ? Entry.Font.Color : [] {
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        return TColor{GetRValue(grey), GetGValue(grey), GetBValue(grey)};
    }();
    const UINT flags = DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS | (Entry.WordWrap ? DT_WORDBREAK : 0);
    const TCapture whole =
        RenderText(text, FontOf(Label), color, Entry.Background, flags, client.right);
    const TCapture shown = CaptureFromScreen(Label);
    const RECT wholeInk = whole.BoxOfAllBut(Entry.Background);
    const RECT shownInk = shown.BoxOfAllBut(Entry.Background);
    EXPECT_TRUE(EqualRect(&wholeInk, &shownInk))
        << "whole text's ink " << Describe(wholeInk) << ", shown " << Describe(shownInk)
        << " in a client area of " << client.right << " x " << client.bottom;
    EXPECT_LE(wholeInk.right, client.right);
    EXPECT_LE(wholeInk.bottom, client.bottom);
    const RECT place = RectInParent(Label);
    Areas.push_back(
        {std::string(Entry.Name), GetParent(Label), Offset(shownInk, place.left, place.top)});
}

// An edit box's line, the list's chosen item and the button's caption have
// the height of their font and the width of their longest text.
void ExpectInputHoldsItsText(const TControlSpec& Entry, HWND Control,
                             std::vector<TTextArea>& Areas) {
    const HFONT font = FontOf(Control);
    const TEXTMETRICW metrics = MetricsOf(font);
    RECT text{};
    std::vector<std::wstring> texts;
    switch (Entry.Kind) {
    case TControlKind::Edit: {
        SendMessageW(Control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        texts.push_back(WideTextOf(Control));
        if (!Entry.TextHint.empty())
            texts.push_back(Utf8ToUtf16(Entry.TextHint));
        break;
    }
    case TControlKind::ComboBox: {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(Control, &info));
        text = info.rcItem;
        for (std::string_view item : Entry.Items)
            texts.push_back(Utf8ToUtf16(item));
        break;
    }
    case TControlKind::Button: {
        GetClientRect(Control, &text);
        // The button's edge and focus rectangle take a few pixels inside.
        InflateRect(&text, -3, -3);
        texts.push_back(WideTextOf(Control));
        break;
    }
    default:
        return;
    }
    EXPECT_GE(text.bottom - text.top, metrics.tmHeight) << "text area " << Describe(text);
    for (const std::wstring& line : texts)
        EXPECT_LE(ExtentOf(line, font).cx, text.right - text.left)
            << Utf16ToUtf8(line) << " in " << Describe(text);
    Areas.push_back({std::string(Entry.Name), GetParent(Control), RectInParent(Control)});
}

// No text leaves its parent's client area, and no two texts of one parent
// meet.
void ExpectTextsApart(const std::vector<TTextArea>& Areas) {
    for (std::size_t i = 0; i < Areas.size(); ++i) {
        RECT parent;
        GetClientRect(Areas[i].Parent, &parent);
        RECT inside;
        IntersectRect(&inside, &Areas[i].Rect, &parent);
        EXPECT_TRUE(EqualRect(&inside, &Areas[i].Rect))
            << Areas[i].Name << " " << Describe(Areas[i].Rect) << " leaves its parent "
            << Describe(parent);
        for (std::size_t j = i + 1; j < Areas.size(); ++j) {
            RECT common;
            if (Areas[i].Parent == Areas[j].Parent &&
                IntersectRect(&common, &Areas[i].Rect, &Areas[j].Rect))
                ADD_FAILURE() << Areas[i].Name << " " << Describe(Areas[i].Rect) << " and "
                              << Areas[j].Name << " " << Describe(Areas[j].Rect) << " overlap";
        }
    }
}

void ExpectEveryTextWhole(const TCalculatorForm& Form) {
    std::vector<TTextArea> areas;
    for (const TControlSpec& entry : CalculatorControls()) {
        SCOPED_TRACE(std::string(entry.Name));
        HWND control = Form.Host().Control(entry.Name);
        if (entry.Kind == TControlKind::Label)
            ExpectLabelShowsItsWholeText(entry, control, areas);
        else if (entry.Kind == TControlKind::PaintBox)
            areas.push_back({std::string(entry.Name), GetParent(control), RectInParent(control)});
        else if (entry.Kind != TControlKind::Panel)
            ExpectInputHoldsItsText(entry, control, areas);
    }
    ExpectTextsApart(areas);
}

TEST_F(WindowScale, EveryControlStandsAtTheTablesPlaceScaledWithItsFontScaled) {
    ExpectTableAt(*Form, Dpi);
    for (const TControlSpec& entry : CalculatorControls()) {
        if (entry.Kind == TControlKind::Panel || entry.Kind == TControlKind::PaintBox)
            continue;
        SCOPED_TRACE(std::string(entry.Name));
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(FontOf(Form->Host().Control(entry.Name)), sizeof font, &font));
        EXPECT_EQ(font.lfHeight, -ScaleForDpi(entry.Font.PixelHeight, Dpi));
        EXPECT_EQ(Utf16ToUtf8(font.lfFaceName), entry.Font.Family);
    }
    MINMAXINFO limits{};
    SendMessageW(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, ScaleForDpi(CalculatorWindow().MinWidth, Dpi));
    EXPECT_EQ(limits.ptMinTrackSize.y, ScaleForDpi(CalculatorWindow().MinHeight, Dpi));
}

TEST_F(WindowScale, NoTextIsCutOrCoveredAtStartAndWithResults) {
    PumpFor(Form.get(), 200ms);
    SavePicture("start");
    {
        SCOPED_TRACE("at start");
        ExpectEveryTextWhole(*Form);
    }

    ReadAndType();
    PumpFor(Form.get(), 200ms);
    SavePicture("read");
    {
        SCOPED_TRACE("with results");
        ExpectEveryTextWhole(*Form);
    }

    // The longest captions: the consumption per metre, the neon profile.
    PickProfile(*Form, 4);
    SetEditText(Form->Host().Control("VoltageEdit"), "24");
    SetEditText(Form->Host().Control("WattsEdit"), "9,6");
    PumpFor(Form.get(), 200ms);
    SavePicture("paths");
    SCOPED_TRACE("neon profile");
    ExpectEveryTextWhole(*Form);
}

// The heading dialog before a print (Ctrl+P) at the screen's resolution:
// its font the window's size at that resolution, give or take the pixel a
// font of whole points rounds to, every label, box and button holding its
// text, and none covering another.
TEST_F(WindowScale, TheSheetsHeadingDialogScalesAsTheWindowAndHoldsItsTexts) {
    int checked = 0;
    const TDialogWatcher dialogs([&](HWND Dialog, const TDialogSeen& Seen) {
        SCOPED_TRACE(Seen.Title);
        ++checked;
        LOGFONTW font{};
        const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(Dialog, WM_GETFONT, 0, 0));
        EXPECT_TRUE(GetObjectW(dialogFont, sizeof font, &font));
        EXPECT_NEAR(font.lfHeight, -ScaleForDpi(CalculatorWindow().DefaultFont.PixelHeight, Dpi),
                    1);
        const TEXTMETRICW metrics = MetricsOf(dialogFont);
        std::vector<TTextArea> areas;
        for (const TDialogControl& control : Seen.Controls) {
            SCOPED_TRACE(control.Text);
            HWND window = GetDlgItem(Dialog, control.Id);
            RECT text{};
            if (control.Class == "Edit") {
                SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
            } else {
                GetClientRect(window, &text);
                if (control.Class == "Button")
                    InflateRect(&text, -3, -3);
            }
            EXPECT_GE(text.bottom - text.top, metrics.tmHeight) << "text area " << Describe(text);
            EXPECT_LE(ExtentOf(Utf8ToUtf16(control.Text), dialogFont).cx, text.right - text.left)
                << "text area " << Describe(text);
            areas.push_back({control.Class + " " + control.Text, Dialog, control.Rect});
        }
        ExpectTextsApart(areas);
        SavePictureOf(CaptureFromScreen(Dialog), "heading-dialog", Dpi);
        StrikeKeys({VK_ESCAPE});
    });
    SetFocus(Form->Host().Control("ModulePitchEdit"));
    StrikeChord({VK_CONTROL, 'P'});
    PumpUntil(
        Form.get(), [&] { return checked > 0; }, 10s);
    PumpFor(Form.get(), 200ms);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(dialogs.Dialogs().size(), 1u);
}

// The longest run of Color through (X, Y) along one axis.
int RunThrough(const TCapture& Capture, int X, int Y, bool Horizontal, TColor Color) {
    if (!(Capture.At(X, Y) == Color))
        return 0;
    int before = 0, after = 0;
    const int dx = Horizontal ? 1 : 0, dy = Horizontal ? 0 : 1;
    for (int x = X - dx, y = Y - dy; x >= 0 && y >= 0 && Capture.At(x, y) == Color;
         x -= dx, y -= dy)
        ++before;
    for (int x = X + dx, y = Y + dy;
         x < Capture.Width && y < Capture.Height && Capture.At(x, y) == Color; x += dx, y += dy)
        ++after;
    return before + 1 + after;
}

// A module dot is a disc of 5 pixels at 96 DPI, a row line 2 pixels thick
// and an outline 1: each grows with the resolution as the controls do.
TEST_F(WindowScale, ThePreviewsDotsAndLinesGrowWithTheResolution) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    PumpFor(Form.get(), 100ms);
    TCapture capture = CaptureFromScreen(Form->Host().Control("DrawingPreview"));
    TPreviewPlan plan = PlanPreview(Form->Selection(), Form->Layout(), Form->HasLayout(),
                                    Form->Mode(), capture.Width, capture.Height, "Segoe UI");
    int dots = 0;
    for (const TDrawOp& op : plan)
        if (const auto* dot = std::get_if<TEllipseOp>(&op)) {
            ++dots;
            const int x = dot->Box.Left + 2, y = dot->Box.Top + 2;
            const int across = RunThrough(capture, x, y, true, kLedColor);
            const int down = RunThrough(capture, x, y, false, kLedColor);
            EXPECT_GE(across, ScaleForDpi(5, Dpi)) << "dot at " << dot->Box;
            EXPECT_LE(across, ScaleForDpi(5, Dpi) + ScaleForDpi(2, Dpi)) << "dot at " << dot->Box;
            EXPECT_EQ(down, across) << "dot at " << dot->Box;
        }
    EXPECT_GT(dots, 0);

    // The letter's left edge, from its top-left corner down to where it
    // started, at its middle height.
    const auto letter = std::find_if(plan.begin(), plan.end(), [](const TDrawOp& Op) {
        return std::holds_alternative<TPolylineOp>(Op);
    });
    ASSERT_NE(letter, plan.end());
    const std::vector<TScreenPoint>& outline = std::get<TPolylineOp>(*letter).Points;
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(
        RunThrough(capture, outline[0].X, (outline[0].Y + outline[3].Y) / 2, true, kOutlineColor),
        ScaleForDpi(1, Dpi));

    PickProfile(*Form, 3);
    PumpFor(Form.get(), 100ms);
    capture = CaptureFromScreen(Form->Host().Control("DrawingPreview"));
    plan = PlanPreview(Form->Selection(), Form->Layout(), Form->HasLayout(), Form->Mode(),
                       capture.Width, capture.Height, "Segoe UI");
    int rows = 0;
    for (const TDrawOp& op : plan) {
        const auto* row = std::get_if<TPolylineOp>(&op);
        if (row != nullptr && row->Pen.Color == kLedColor) {
            ++rows;
            const int x = (row->Points[0].X + row->Points[1].X) / 2;
            EXPECT_EQ(RunThrough(capture, x, row->Points[0].Y, false, kLedColor),
                      ScaleForDpi(2, Dpi))
                << "row at y " << row->Points[0].Y;
        }
    }
    EXPECT_GT(rows, 0);
}

} // namespace
} // namespace kandilor::test
