// Where the controls stand: the table's rectangles at the starting size, the
// anchors when the window grows, and the whole window at 1.5 times the
// resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/com/Utf16.h"
#include "tests/windows/ui/FormFixture.h"
#include "ui/ControlTable.h"

namespace kandilor::test {
namespace {

using WindowLayout = FormFixture;

TScreenRect ToScreenRect(const RECT& Rect) {
    return TScreenRect{Rect.left, Rect.top, Rect.right, Rect.bottom};
}

TScreenRect Scaled(const TDesignRect& Rect, int Dpi) {
    return TScreenRect{ScaleForDpi(Rect.Left, Dpi), ScaleForDpi(Rect.Top, Dpi),
                       ScaleForDpi(Rect.Left + Rect.Width, Dpi),
                       ScaleForDpi(Rect.Top + Rect.Height, Dpi)};
}

SIZE ClientSize(HWND Window) {
    RECT client;
    GetClientRect(Window, &client);
    return SIZE{client.right, client.bottom};
}

// The outer size that gives a client area of Width x Height at Dpi.
RECT FrameFor(HWND Window, int Width, int Height, int Dpi) {
    RECT frame{0, 0, Width, Height};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE)),
                             static_cast<UINT>(Dpi));
    return frame;
}

void ResizeClient(HWND Window, int Width, int Height, int Dpi) {
    const RECT frame = FrameFor(Window, Width, Height, Dpi);
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// How far the text reaches when drawn unclipped in Font: the measured
// advance, and the last column that gets ink.
struct TTextReach {
    int Advance = 0;
    int InkRight = 0;
    int LineHeight = 0;
};

TTextReach ReachOf(const std::wstring& Text, HFONT Font) {
    TTextReach reach;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldFont = SelectObject(dc, Font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    reach.Advance = extent.right;
    reach.LineHeight = metrics.tmHeight;

    const int width = extent.right + 64;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -metrics.tmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, metrics.tmHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &all, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < metrics.tmHeight; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF)
                reach.InkRight = std::max(reach.InkRight, x + 1);
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return reach;
}

// A self-sizing label stands where the table puts it and holds its whole
// text in its own font: neither the advance nor the ink of its last letter
// is cut.
void ExpectLabelFitsItsText(HWND Label, const TScreenRect& Rect, const TDesignRect& Design,
                            int Dpi) {
    EXPECT_EQ(Rect.Left, ScaleForDpi(Design.Left, Dpi));
    EXPECT_EQ(Rect.Top, ScaleForDpi(Design.Top, Dpi));
    const std::wstring text = WideTextOf(Label);
    const TTextReach reach =
        ReachOf(text, reinterpret_cast<HFONT>(SendMessageW(Label, WM_GETFONT, 0, 0)));
    EXPECT_GE(Rect.Right - Rect.Left, reach.Advance) << Utf16ToUtf8(text);
    EXPECT_GE(Rect.Right - Rect.Left, reach.InkRight) << Utf16ToUtf8(text);
    EXPECT_GE(Rect.Bottom - Rect.Top, reach.LineHeight) << Utf16ToUtf8(text);
}

// Every control stands where the layout function puts it for the window's
// client area, and that is the table's rectangle at Dpi: exactly for the
// controls placed by their own rectangle; a docked panel takes what its
// parent leaves, each edge rounded on its own, so within a pixel.
void ExpectTableAt(const TCalculatorForm& Form, int Dpi) {
    const SIZE client = ClientSize(Form.Handle());
    const std::vector<TControlPlacement> placements = LayoutControls(client.cx, client.cy, Dpi);
    const std::vector<TControlSpec>& controls = CalculatorControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlSpec& entry = controls[i];
        SCOPED_TRACE(std::string(entry.Name));
        HWND control = Form.Control(entry.Name);
        const TScreenRect rect = ToScreenRect(RectInParent(control));
        if (entry.AutoSize) {
            ExpectLabelFitsItsText(control, rect, entry.Rect, Dpi);
            continue;
        }
        EXPECT_EQ(rect, placements[i].Rect);
        const TScreenRect design = Scaled(entry.Rect, Dpi);
        if (entry.Align == TAlign::None) {
            EXPECT_EQ(rect, design);
        } else {
            EXPECT_NEAR(rect.Left, design.Left, 1);
            EXPECT_NEAR(rect.Top, design.Top, 1);
            EXPECT_NEAR(rect.Right, design.Right, 1);
            EXPECT_NEAR(rect.Bottom, design.Bottom, 1);
        }
    }
}

TEST_F(WindowLayout, AtTheStartingSizeEveryControlStandsWhereTheTableSays) {
    ASSERT_EQ(Form->Dpi(), 96) << "the Wine prefix is expected at 96 DPI";
    const SIZE client = ClientSize(Form->Handle());
    EXPECT_EQ(client.cx, 1050);
    EXPECT_EQ(client.cy, 710);
    ExpectTableAt(*Form, 96);

    // Centred on the work area.
    RECT window, work;
    GetWindowRect(Form->Handle(), &window);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((window.left + window.right) / 2.0, (work.left + work.right) / 2.0, 1.0);
    EXPECT_NEAR((window.top + window.bottom) / 2.0, (work.top + work.bottom) / 2.0, 1.0);

    MINMAXINFO limits{};
    SendMessageW(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 865);
    EXPECT_EQ(limits.ptMinTrackSize.y, 690);
}

TEST_F(WindowLayout, WhenTheWindowGrowsTheAnchoredControlsMoveAndStretch) {
    ResizeClient(Form->Handle(), 1250, 860, 96);
    ASSERT_EQ(ClientSize(Form->Handle()).cx, 1250);
    ASSERT_EQ(ClientSize(Form->Handle()).cy, 860);
    const auto rectOf = [&](HWND Control) { return ToScreenRect(RectInParent(Control)); };

    EXPECT_EQ(rectOf(Form->HeaderPanel), (TScreenRect{0, 0, 1250, 91}));
    // The button keeps its distance of 24 from the right edge.
    EXPECT_EQ(rectOf(Form->ReadSelectionButton), (TScreenRect{1024, 10, 1226, 42}));
    EXPECT_EQ(rectOf(Form->BodyPanel), (TScreenRect{0, 91, 1250, 860}));
    EXPECT_EQ(rectOf(Form->SettingsPanel), (TScreenRect{20, 18, 311, 749}));
    EXPECT_EQ(rectOf(Form->ContentPanel), (TScreenRect{327, 18, 1230, 749}));
    EXPECT_EQ(rectOf(Form->ResultsPanel), (TScreenRect{0, 567, 903, 731}));
    EXPECT_EQ(rectOf(Form->PreviewPanel), (TScreenRect{0, 0, 903, 553}));
    EXPECT_EQ(rectOf(Form->DrawingPreview), (TScreenRect{18, 70, 885, 537}));
    EXPECT_EQ(rectOf(Form->SelectionLabel), (TScreenRect{18, 42, 869, 61}));
    EXPECT_EQ(rectOf(Form->PowerResultLabel), (TScreenRect{18, 86, 869, 105}));
    EXPECT_EQ(rectOf(Form->StatusLabel), (TScreenRect{18, 112, 869, 160}));
    // Settings keep their places inside the fixed-width column.
    EXPECT_EQ(rectOf(Form->ReserveEdit), (TScreenRect{18, 381, 137, 406}));

    // And back: the starting layout returns.
    ResizeClient(Form->Handle(), 1050, 710, 96);
    ExpectTableAt(*Form, 96);
}

// Wine keeps one resolution for the whole session, so the change of monitor
// resolution is handed to the window as the system would: WM_DPICHANGED with
// the suggested window rectangle. Wine draws the frame at its own resolution
// whatever the window's, so the suggestion keeps the frame the window has.
TEST_F(WindowLayout, AtOneAndAHalfTimesTheResolutionEverythingScales) {
    RECT outer, inner;
    GetWindowRect(Form->Handle(), &outer);
    GetClientRect(Form->Handle(), &inner);
    const int frameWidth = (outer.right - outer.left) - inner.right;
    const int frameHeight = (outer.bottom - outer.top) - inner.bottom;
    RECT suggested{10, 10, 10 + 1575 + frameWidth, 10 + 1065 + frameHeight};
    SendMessageW(Form->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));

    ASSERT_EQ(Form->Dpi(), 144);
    const SIZE client = ClientSize(Form->Handle());
    ASSERT_EQ(client.cx, 1575);
    ASSERT_EQ(client.cy, 1065);
    ExpectTableAt(*Form, 144);

    for (const TControlSpec& entry : CalculatorControls()) {
        if (entry.Kind == TControlKind::Panel || entry.Kind == TControlKind::PaintBox)
            continue;
        SCOPED_TRACE(std::string(entry.Name));
        LOGFONTW font{};
        GetObjectW(
            reinterpret_cast<HGDIOBJ>(SendMessageW(Form->Control(entry.Name), WM_GETFONT, 0, 0)),
            sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -ScaleForDpi(entry.Font.PixelHeight, 144));
    }
    EXPECT_EQ(ToScreenRect(RectInParent(Form->ReadSelectionButton)),
              (TScreenRect{1236, 15, 1539, 63}));

    MINMAXINFO limits{};
    SendMessageW(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 1298);
    EXPECT_EQ(limits.ptMinTrackSize.y, 1035);
}

} // namespace
} // namespace kandilor::test
