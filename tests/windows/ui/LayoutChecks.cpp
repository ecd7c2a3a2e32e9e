/*
 * Checks a live calculator window against its control table and measures texts by drawing them
 * into memory bitmaps. ExpectTableAt takes the client size from the window itself, computes the
 * placements for it and walks the table once, handing self-sizing labels to a check of their text
 * and comparing the other controls edge by edge. RenderText draws in a similar off-screen way but
 * returns the pixels, for comparison with what a control shows. The checks use EXPECT macros, so
 * one mismatch does not stop the walk.
 */
#include "tests/windows/ui/LayoutChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/windows/ui/FormDriver.h"
#include "ui/ControlTable.h"
#include "win32/Utf16.h"

namespace kandilor::test {

TScreenRect ToScreenRect(const RECT& Rect) {
    return TScreenRect{Rect.left, Rect.top, Rect.right, Rect.bottom};
}

namespace {

// The far edges are scaled from Left + Width and Top + Height, not by adding a scaled size to a
// scaled corner, so rectangles that share an edge in the table still share it after rounding.
TScreenRect Scaled(const TDesignRect& Rect, int Dpi) {
    return TScreenRect{ScaleForDpi(Rect.Left, Dpi), ScaleForDpi(Rect.Top, Dpi),
                       ScaleForDpi(Rect.Left + Rect.Width, Dpi),
                       ScaleForDpi(Rect.Top + Rect.Height, Dpi)};
}

// How far the text reaches when drawn unclipped in Font: the measured
// advance, and the last column that gets ink.
struct TTextReach {
    int Advance = 0;
    int InkRight = 0;
    // The font's full line height from its metrics, whatever letters the text has.
    int LineHeight = 0;
};

TTextReach ReachOf(const std::wstring& Text, HFONT Font) {
    TTextReach reach;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldFont = SelectObject(dc, Font);
    RECT extent{0, 0, 0, 0};
    // DT_CALCRECT only measures and draws nothing; DT_NOPREFIX counts an ampersand as a character
    // instead of an underline mark.
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    reach.Advance = extent.right;
    reach.LineHeight = metrics.tmHeight;

    // Spare columns for ink that overhangs the advance. With an advance of 100 the bitmap is 164
    // wide, and ink in column 102 gives an InkRight of 103.
    const int width = extent.right + 64;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at pixels[y * width]; at 32
    // bits per pixel the rows have no padding.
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
    // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // The mask drops the byte that BI_RGB leaves unused. Any pixel that is not pure white counts
    // as ink, smoothed edges included, and x + 1 turns the column into a width. Text without ink
    // leaves 0.
    for (int y = 0; y < metrics.tmHeight; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF)
                reach.InkRight = std::max(reach.InkRight, x + 1);
    // The old objects go back first, because a bitmap still selected into a DC cannot be deleted.
    // Font stays the caller's.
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

} // namespace

void ExpectTableAt(const TCalculatorForm& Form, int Dpi) {
    const SIZE client = ClientSize(Form.Handle());
    // Placements are matched to the table by index, so both must keep the same order.
    const std::vector<TControlPlacement> placements = LayoutControls(client.cx, client.cy, Dpi);
    const std::vector<TControlSpec>& controls = CalculatorControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlSpec& entry = controls[i];
        SCOPED_TRACE(std::string(entry.Name));
        HWND control = Form.Host().Control(entry.Name);
        const TScreenRect rect = ToScreenRect(RectInParent(control));
        if (entry.AutoSize) {
            // The width of such a label follows its text, so its placement is not compared.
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

TCapture RenderText(const std::wstring& Text, HFONT Font, TColor TextColor, TColor Background,
                    UINT Flags, int Width) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldFont = SelectObject(dc, Font);
    RECT extent{0, 0, Width, 0};
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &extent, Flags | DT_CALCRECT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);

    TCapture capture;
    // Room beyond the measured box, so that ink past it shows too.
    capture.Width = std::max<int>(Width, extent.right) + metrics.tmAveCharWidth * 4;
    // One line more than the measured height, so ink below the last line is captured too.
    capture.Height = extent.bottom + metrics.tmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.Width;
    info.bmiHeader.biHeight = -capture.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH fill = CreateSolidBrush(RGB(Background.R, Background.G, Background.B));
    RECT all{0, 0, capture.Width, capture.Height};
    FillRect(dc, &all, fill);
    // The brush was only passed to FillRect, never selected, so it can go at once.
    DeleteObject(fill);
    SetTextColor(dc, RGB(TextColor.R, TextColor.G, TextColor.B));
    SetBkMode(dc, TRANSPARENT);
    // Lines wrap at Width as in the control, but nothing is clipped there.
    RECT box{0, 0, Width, capture.Height};
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &box, Flags | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // The pixels are copied out here because the memory behind bits goes away with the bitmap.
    capture.Pixels.assign(pixels,
                          pixels + static_cast<std::size_t>(capture.Width) * capture.Height);
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return capture;
}

} // namespace kandilor::test
