#pragma once
// One small plan that every backend draws in the tests, and the pixels any
// correct drawing of it shows: each item in a colour of its own at a place
// of its own, and a text on a background unlike the box's, so a backend
// that leaves out an item, moves it, or ignores a colour the operation
// names is caught by the same probes whichever backend it is.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "preview/PreviewPlan.h"

namespace kandilor::test {

inline constexpr std::int32_t kSampleWidth = 160;
inline constexpr std::int32_t kSampleHeight = 100;

inline constexpr TColor kSampleFill{0xF0, 0xF0, 0xF0};
inline constexpr TColor kSampleInk{0x20, 0x20, 0x90};
inline constexpr TColor kSampleTextBackground{0xFF, 0xD0, 0x40};
inline constexpr TColor kSampleLine{0xC0, 0x10, 0x10};
inline constexpr TColor kSampleOutline{0x10, 0x80, 0x10};
inline constexpr TColor kSampleDotPen{0x80, 0x00, 0xA0};
inline constexpr TColor kSampleDotBrush{0x00, 0xB0, 0xD0};

// The text's spaces keep its background clear of the letters on both sides.
inline constexpr const char* kSampleText = "    Ab    ";
inline constexpr TScreenRect kSampleTextRect{0, 0, 160, 50};

inline TPreviewPlan SamplePlan(const std::string& Family) {
    return {
        TFillRectOp{{0, 0, kSampleWidth, kSampleHeight}, kSampleFill},
        TDrawTextOp{kSampleText, kSampleTextRect, TFontStyle{Family, 20, false}, kSampleInk,
                    kSampleTextBackground, TTextFlags{true, true, true, true}},
        TPolylineOp{{{10, 58}, {150, 58}}, TPenStyle{kSampleLine, 2}},
        TPolylineOp{{{10, 66}, {40, 66}, {40, 94}, {10, 94}, {10, 66}},
                    TPenStyle{kSampleOutline, 1}},
        TEllipseOp{{100, 66, 131, 97}, TPenStyle{kSampleDotPen, 3}, kSampleDotBrush},
    };
}

struct TSampleProbe {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    TColor Color;
    const char* What = "";
};

inline const std::vector<TSampleProbe>& SampleProbes() {
    static const std::vector<TSampleProbe> probes = {
        {2, 2, kSampleFill, "the box's top-left corner"},
        {157, 97, kSampleFill, "the box's bottom-right corner"},
        {54, 25, kSampleTextBackground, "the text's background left of its letters"},
        {106, 25, kSampleTextBackground, "the text's background right of its letters"},
        {4, 25, kSampleFill, "the text's rectangle beyond the text"},
        {80, 58, kSampleLine, "the middle of the thick line"},
        {10, 80, kSampleOutline, "the outline's left side"},
        {40, 80, kSampleOutline, "the outline's right side"},
        {25, 80, kSampleFill, "inside the outline, which is not filled"},
        {115, 81, kSampleDotBrush, "the dot's centre"},
        {100, 81, kSampleDotPen, "the dot's left edge"},
        {130, 81, kSampleDotPen, "the dot's right edge"},
        {70, 80, kSampleFill, "between the outline and the dot"},
    };
    return probes;
}

inline bool Near(TColor A, TColor B, int Tolerance) {
    return std::abs(A.R - B.R) <= Tolerance && std::abs(A.G - B.G) <= Tolerance &&
           std::abs(A.B - B.B) <= Tolerance;
}

// PixelAt(x, y) gives the drawn picture's colour; Tolerance allows for a
// backend's smoothed edges. The letters must show in the text's colour in
// the middle of the text's band.
template <class TPixelAt> void ExpectSampleDrawn(const TPixelAt& PixelAt, int Tolerance) {
    for (const TSampleProbe& probe : SampleProbes()) {
        const TColor seen = PixelAt(probe.X, probe.Y);
        EXPECT_TRUE(Near(seen, probe.Color, Tolerance))
            << probe.What << " at (" << probe.X << ", " << probe.Y << "): " << seen << ", not "
            << probe.Color;
    }
    int inked = 0;
    for (std::int32_t y = 10; y < 40; ++y)
        for (std::int32_t x = 64; x < 96; ++x)
            if (Near(PixelAt(x, y), kSampleInk, Tolerance))
                ++inked;
    EXPECT_GT(inked, 10) << "pixels in the text's colour among its letters";
}

} // namespace kandilor::test
