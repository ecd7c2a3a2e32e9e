// The preview as GDI draws it: the box rendered into a memory bitmap and
// compared, pixel by pixel, with the drawing plan of the window's state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>

#include "preview/PreviewPlan.h"
#include "tests/native/support/ContourBuilders.h"
#include "tests/windows/ui/FormFixture.h"
#include "tests/windows/ui/PreviewCapture.h"

namespace kandilor::test {
namespace {

using PreviewPaint = FormFixture;

std::string Describe(const RECT& Rect) {
    return "(" + std::to_string(Rect.left) + ", " + std::to_string(Rect.top) + ", " +
           std::to_string(Rect.right) + ", " + std::to_string(Rect.bottom) + ")";
}

// Planned for the capture's own size, so that the plan's coordinates can be looked up in the
// capture as they are.
TPreviewPlan PlanOf(const TCalculatorForm& Form, const TCapture& Capture) {
    return PlanPreview(Form.Selection(), Form.Layout(), Form.HasLayout(), Form.Mode(),
                       Capture.Width, Capture.Height, "Segoe UI");
}

// Every vertex of every line (the last one of a line is not drawn by GDI)
// carries its pen's colour, every dot's centre the dots' colour.
void ExpectPlanDrawn(const TPreviewPlan& Plan, const TCapture& Capture, int& Lines, int& Dots) {
    // Set anew on each call, so a test can pass the same counters for several captures.
    Lines = 0;
    Dots = 0;
    for (const TDrawOp& op : Plan) {
        if (const auto* line = std::get_if<TPolylineOp>(&op)) {
            ++Lines;
            // Written as i + 1 < size because size() - 1 would wrap round to a huge number for a
            // line without points.
            for (std::size_t i = 0; i + 1 < line->Points.size(); ++i)
                EXPECT_EQ(Capture.At(line->Points[i].X, line->Points[i].Y), line->Pen.Color)
                    << "line " << Lines << " point " << line->Points[i];
        }
        if (const auto* dot = std::get_if<TEllipseOp>(&op)) {
            ++Dots;
            EXPECT_EQ(Capture.At(dot->Box.Left + 2, dot->Box.Top + 2), kLedColor)
                << "dot at " << dot->Box;
        }
    }
}

// The corners are checked first: once they are known to be background, whatever differs from it
// further in can be measured as the text.
TEST_F(PreviewPaint, WithNothingReadShowsTheBackgroundAndThePlaceholderCentred) {
    const TCapture capture = CaptureWindow(Form->Host().Control("DrawingPreview"));
    ASSERT_GT(capture.Width, 100);
    ASSERT_GT(capture.Height, 100);
    for (const auto& [x, y] : {std::pair{0, 0},
                               {capture.Width - 1, 0},
                               {0, capture.Height - 1},
                               {capture.Width - 1, capture.Height - 1}})
        EXPECT_EQ(capture.At(x, y), kPreviewBackground);

    // The text is drawn in its colour, on one line, in the middle both ways.
    EXPECT_GT(capture.Count(kPlaceholderColor), 0);
    // Nothing but the text should differ from the background, so this box is the text's extent,
    // blended edge pixels included.
    const RECT text = capture.BoxOfAllBut(kPreviewBackground);
    EXPECT_NEAR((text.left + text.right) / 2.0, capture.Width / 2.0, 2.0) << Describe(text);
    EXPECT_NEAR((text.top + text.bottom) / 2.0, capture.Height / 2.0, 4.0) << Describe(text);
    // Under 20 pixels high but over 150 wide: the text has not wrapped onto a second line.
    EXPECT_LT(text.bottom - text.top, 20) << Describe(text);
    EXPECT_GT(text.right - text.left, 150) << Describe(text);
}

TEST_F(PreviewPaint, DrawsOutlinesAndModuleDotsAtThePlansPixels) {
    TCorelSelection selection = SquareLetterSelection("Tabela", 1200, 300);
    // An open path is drawn like the letters although the layout leaves it out.
    selection.Drawing.push_back({OpenPath({{0, 400}, {600, 500}, {1200, 400}}, 1300)});
    ReadThrough(selection);
    ASSERT_TRUE(Form->HasLayout());

    const TCapture capture = CaptureWindow(Form->Host().Control("DrawingPreview"));
    int lines = 0, dots = 0;
    ExpectPlanDrawn(PlanOf(*Form, capture), capture, lines, dots);
    // One line for the letter's outline and one for the open path added above.
    EXPECT_EQ(lines, 2);
    // The layout counts its modules by itself, so this ties the dots in the plan to that count,
    // while ExpectPlanDrawn ties them to the pixels.
    EXPECT_EQ(dots, Form->Layout().Modules);
    EXPECT_GT(capture.Count(kOutlineColor), 0);
    EXPECT_EQ(capture.Count(kPlaceholderColor), 0);
    EXPECT_EQ(capture.At(1, 1), kPreviewBackground);
}

// The same selection is drawn under two profiles, and the line count and colours tell the pictures
// apart. Each needs its own capture and plan, because picking a profile changes the form's state.
TEST_F(PreviewPaint, DrawsOneLinePerStripRowAndPathsAloneInTheirOwnColour) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));

    PickProfile(*Form, 3);
    ASSERT_TRUE(Form->HasLayout());
    TCapture capture = CaptureWindow(Form->Host().Control("DrawingPreview"));
    int lines = 0, dots = 0;
    ExpectPlanDrawn(PlanOf(*Form, capture), capture, lines, dots);
    // The letter's outline, plus one line for each run of the layout: three runs would give 4
    // lines.
    EXPECT_EQ(lines, 1 + static_cast<int>(Form->Layout().Runs.size()));
    EXPECT_EQ(dots, 0);

    PickProfile(*Form, 4);
    capture = CaptureWindow(Form->Host().Control("DrawingPreview"));
    ExpectPlanDrawn(PlanOf(*Form, capture), capture, lines, dots);
    EXPECT_EQ(lines, 1);
    // The single line left is not in the outline's colour, and the next check finds the LEDs'
    // colour in the picture instead.
    EXPECT_EQ(capture.Count(kOutlineColor), 0);
    EXPECT_GT(capture.Count(kLedColor), 0);
}

// Clearing the pitch takes the layout away but not the selection that was read, so the plan keeps
// its one outline and has no dots.
TEST_F(PreviewPaint, AnEmptiedPitchLeavesTheOutlinesWithoutDots) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    SetEditText(Form->Host().Control("ModulePitchEdit"), "");
    ASSERT_FALSE(Form->HasLayout());

    const TCapture capture = CaptureWindow(Form->Host().Control("DrawingPreview"));
    int lines = 0, dots = 0;
    ExpectPlanDrawn(PlanOf(*Form, capture), capture, lines, dots);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(dots, 0);
    // Looks at the whole picture, since ExpectPlanDrawn checks just the points that are in the
    // plan and would miss a stray dot elsewhere.
    EXPECT_EQ(capture.Count(kLedColor), 0);
}

// What the screen gets goes through the off-screen bitmap; it must be the
// same picture.
TEST_F(PreviewPaint, TheBufferedPaintShowsTheSamePictureOnScreen) {
    ReadThrough(SquareLetterSelection("Tabela", 1200, 300));
    // RDW_UPDATENOW has the control paint before the call returns, so the screen holds the current
    // picture when its pixels are read below.
    RedrawWindow(Form->Host().Control("DrawingPreview"), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW);
    const TCapture printed = CaptureWindow(Form->Host().Control("DrawingPreview"));

    HDC screen = GetDC(Form->Host().Control("DrawingPreview"));
    int differing = 0;
    // Samples every seventh pixel both ways, about one in 49, with a GetPixel call for each.
    for (int y = 0; y < printed.Height; y += 7)
        for (int x = 0; x < printed.Width; x += 7) {
            const COLORREF pixel = GetPixel(screen, x, y);
            // A COLORREF keeps red in its lowest byte, the reverse of the capture's order, so the
            // channels are taken out one by one before comparing.
            const TColor shown{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
            if (!(shown == printed.At(x, y)))
                ++differing;
        }
    ReleaseDC(Form->Host().Control("DrawingPreview"), screen);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace kandilor::test
