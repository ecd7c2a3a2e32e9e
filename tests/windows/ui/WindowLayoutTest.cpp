// Where the controls stand: the table's rectangles at the starting size, the
// anchors when the window grows, and the whole window at 1.5 times the
// resolution.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/LayoutChecks.h"
#include "ui/ControlTable.h"

namespace kandilor::test {
namespace {

using WindowLayout = FormFixture;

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

    EXPECT_EQ(rectOf(Form->Host().Control("HeaderPanel")), (TScreenRect{0, 0, 1250, 91}));
    // The button keeps its distance of 24 from the right edge.
    EXPECT_EQ(rectOf(Form->Host().Control("ReadSelectionButton")),
              (TScreenRect{1024, 10, 1226, 42}));
    EXPECT_EQ(rectOf(Form->Host().Control("BodyPanel")), (TScreenRect{0, 91, 1250, 860}));
    EXPECT_EQ(rectOf(Form->Host().Control("SettingsPanel")), (TScreenRect{20, 18, 311, 749}));
    EXPECT_EQ(rectOf(Form->Host().Control("ContentPanel")), (TScreenRect{327, 18, 1230, 749}));
    EXPECT_EQ(rectOf(Form->Host().Control("ResultsPanel")), (TScreenRect{0, 567, 903, 731}));
    EXPECT_EQ(rectOf(Form->Host().Control("PreviewPanel")), (TScreenRect{0, 0, 903, 553}));
    EXPECT_EQ(rectOf(Form->Host().Control("DrawingPreview")), (TScreenRect{18, 70, 885, 537}));
    EXPECT_EQ(rectOf(Form->Host().Control("SelectionLabel")), (TScreenRect{18, 42, 869, 61}));
    EXPECT_EQ(rectOf(Form->Host().Control("PowerResultLabel")), (TScreenRect{18, 86, 869, 105}));
    EXPECT_EQ(rectOf(Form->Host().Control("StatusLabel")), (TScreenRect{18, 112, 869, 160}));
    // Settings keep their places inside the fixed-width column.
    EXPECT_EQ(rectOf(Form->Host().Control("ReserveEdit")), (TScreenRect{18, 381, 137, 406}));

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
        GetObjectW(reinterpret_cast<HGDIOBJ>(
                       SendMessageW(Form->Host().Control(entry.Name), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -ScaleForDpi(entry.Font.PixelHeight, 144));
    }
    EXPECT_EQ(ToScreenRect(RectInParent(Form->Host().Control("ReadSelectionButton"))),
              (TScreenRect{1236, 15, 1539, 63}));

    MINMAXINFO limits{};
    SendMessageW(Form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 1298);
    EXPECT_EQ(limits.ptMinTrackSize.y, 1035);
}

} // namespace
} // namespace kandilor::test
