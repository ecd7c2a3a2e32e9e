#pragma once
// A memory bitmap to draw on with GDI and read back pixel by pixel: a
// top-down 32-bit DIB section selected into a memory context for the
// picture's lifetime.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "preview/PreviewPlan.h"
#include "preview/win32/GdiColors.h"

namespace kandilor::test {

class TMemoryPicture {
public:
    TMemoryPicture(int Width, int Height)
        : FWidth(Width), FHeight(Height), FDc(CreateMemoryDc(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width;
        info.bmiHeader.biHeight = -Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        FBitmap = TBitmap(CreateDIBSection(FDc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        FBits = static_cast<const std::uint32_t*>(bits);
        FSelected.emplace(SelectInto(FDc.Get(), FBitmap.Get()));
    }

    HDC Dc() const { return FDc.Get(); }
    bool Valid() const { return FBitmap && FBits != nullptr; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Every pixel in Color.
    void Fill(TColor Color) {
        const TBrush brush = CreateSolidBrushOf(Color);
        const RECT all{0, 0, FWidth, FHeight};
        FillRect(FDc.Get(), &all, brush.Get());
    }

    TColor At(int X, int Y) const {
        GdiFlush();
        const std::uint32_t pixel = FBits[Y * FWidth + X];
        return TColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                      static_cast<std::uint8_t>(pixel)};
    }

    // Columns holding a pixel for which Matches(colour) holds, within rows
    // [Top, Bottom), as [first, last + 1); first == Width() when none.
    template <class TMatches>
    std::pair<int, int> ColumnsWhere(const TMatches& Matches, int Top = 0,
                                     std::optional<int> Bottom = std::nullopt) const {
        int first = FWidth, last = -1;
        for (int y = std::max(Top, 0); y < std::min(Bottom.value_or(FHeight), FHeight); ++y)
            for (int x = 0; x < FWidth; ++x)
                if (Matches(At(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last + 1};
    }

    // Columns holding a pixel of Color, as [first, last + 1); empty when none.
    std::pair<int, int> ColumnsOf(TColor Color) const {
        return ColumnsWhere([Color](TColor Seen) { return Seen == Color; });
    }

private:
    int FWidth;
    int FHeight;
    TMemoryDc FDc;
    TBitmap FBitmap;
    const std::uint32_t* FBits = nullptr;
    std::optional<TSelectedObject> FSelected;
};

} // namespace kandilor::test
