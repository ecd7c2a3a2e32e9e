#pragma once
// Pictures of windows read back pixel by pixel: the preview box drawn into a
// memory bitmap through WM_PRINTCLIENT, the message the box answers with the
// same drawing as its paint, or any window's client area as it stands on the
// screen.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "preview/PreviewPlan.h"

namespace kandilor::test {

struct TCapture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0x00RRGGBB, rows top to bottom

    TColor At(int X, int Y) const;
    // Pixels of exactly Color.
    int Count(TColor Color) const;
    // The smallest box (right and bottom excluded) around the pixels that
    // differ from Color; empty when none do.
    RECT BoxOfAllBut(TColor Color) const;
};

TCapture CaptureWindow(HWND Window);

// The client area of Window as the screen shows it now: copied from the
// window's device context, so whatever was painted there, stale pixels
// included, is what the capture holds.
TCapture CaptureFromScreen(HWND Window);

// Writes Capture as a 24-bit BMP file; false when the file cannot be written.
bool SaveBitmap(const TCapture& Capture, const std::wstring& Path);

} // namespace kandilor::test
