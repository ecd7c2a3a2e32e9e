#include "tests/windows/ui/PreviewCapture.h"

#include <algorithm>
#include <stdexcept>

namespace kandilor::test {

TColor TCapture::At(int X, int Y) const {
    const std::uint32_t pixel = Pixels.at(static_cast<std::size_t>(Y) * Width + X);
    return TColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                  static_cast<std::uint8_t>(pixel)};
}

int TCapture::Count(TColor Color) const {
    const std::uint32_t wanted = (std::uint32_t{Color.R} << 16) | (Color.G << 8) | Color.B;
    return static_cast<int>(std::count_if(Pixels.begin(), Pixels.end(), [&](std::uint32_t Pixel) {
        return (Pixel & 0xFFFFFF) == wanted;
    }));
}

RECT TCapture::BoxOfAllBut(TColor Color) const {
    RECT box{Width, Height, 0, 0};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (!(At(x, y) == Color)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right == 0)
        return RECT{0, 0, 0, 0};
    return box;
}

TCapture CaptureWindow(HWND Window) {
    RECT client;
    GetClientRect(Window, &client);
    TCapture capture;
    capture.Width = client.right;
    capture.Height = client.bottom;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.Width;
    info.bmiHeader.biHeight = -capture.Height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr || bitmap == nullptr || bits == nullptr)
        throw std::runtime_error("no memory bitmap for the capture");
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    capture.Pixels.assign(pixels,
                          pixels + static_cast<std::size_t>(capture.Width) * capture.Height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return capture;
}

} // namespace kandilor::test
