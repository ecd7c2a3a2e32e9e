#pragma once
// The preview box drawn into a memory bitmap through WM_PRINTCLIENT, the
// message the box answers with the same drawing as its paint, and read back
// pixel by pixel.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/PreviewPlan.h"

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

} // namespace kandilor::test
