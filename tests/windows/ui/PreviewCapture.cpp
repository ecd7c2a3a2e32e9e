/*
 * Turns a window's client area into an array of pixels that tests can query or save. Both capture
 * functions take the size from the window, make a memory bitmap of it, get the picture drawn or
 * copied into that bitmap and then read its bits out. The bitmap's GDI objects last only as long
 * as the call; the capture returned owns plain data.
 */
#include "tests/windows/ui/PreviewCapture.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace kandilor::test {

TColor TCapture::At(int X, int Y) const {
    // Pixels run row by row: with Width 100, the point (5, 2) is index 205. An index past the last
    // pixel throws std::out_of_range.
    const std::uint32_t pixel = Pixels.at(static_cast<std::size_t>(Y) * Width + X);
    return TColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                  static_cast<std::uint8_t>(pixel)};
}

int TCapture::Count(TColor Color) const {
    const std::uint32_t wanted = (std::uint32_t{Color.R} << 16) | (Color.G << 8) | Color.B;
    return static_cast<int>(std::count_if(Pixels.begin(), Pixels.end(), [&](std::uint32_t Pixel) {
        // The top byte is no part of the colour, so it is masked off before comparing.
        return (Pixel & 0xFFFFFF) == wanted;
    }));
}

RECT TCapture::BoxOfAllBut(TColor Color) const {
    // Starts inside out, so that the first differing pixel sets all four edges: a lone one at (3,
    // 5) gives {3, 5, 4, 6}.
    RECT box{Width, Height, 0, 0};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (!(At(x, y) == Color)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // Each differing pixel makes right at least 1, so 0 means that none was found.
    if (box.right == 0)
        return RECT{0, 0, 0, 0};
    return box;
}

namespace {

// A top-down 32-bit DIB section of the capture's size selected into a memory
// context; Read copies its pixels into the capture.
class TCaptureBitmap {
public:
    explicit TCaptureBitmap(const TCapture& Capture) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Capture.Width;
        info.bmiHeader.biHeight = -Capture.Height; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        FDc = CreateCompatibleDC(screen);
        FBitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        if (FDc == nullptr || FBitmap == nullptr || FBits == nullptr) {
            // A constructor that throws gets no destructor call, so whatever was made before the
            // failure is released here.
            Free();
            throw std::runtime_error("no memory bitmap for the capture");
        }
        FOld = SelectObject(FDc, FBitmap);
    }
    ~TCaptureBitmap() { Free(); }
    TCaptureBitmap(const TCaptureBitmap&) = delete;
    TCaptureBitmap& operator=(const TCaptureBitmap&) = delete;

    HDC Dc() const { return FDc; }

    void Read(TCapture& Capture) const {
        // GDI may batch drawing calls; they must be carried out before the bits are read directly.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(FBits);
        // At 32 bits a pixel the rows have no padding, so the whole picture is one unbroken run of
        // Width * Height values.
        Capture.Pixels.assign(pixels,
                              pixels + static_cast<std::size_t>(Capture.Width) * Capture.Height);
    }

private:
    // The order matters: a bitmap still selected into a context cannot be deleted, so the old one
    // goes back first. The null checks let this run on a half-built object.
    void Free() {
        if (FOld != nullptr)
            SelectObject(FDc, FOld);
        if (FBitmap != nullptr)
            DeleteObject(FBitmap);
        if (FDc != nullptr)
            DeleteDC(FDc);
    }

    HDC FDc = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    // Memory that belongs to FBitmap: it goes when the bitmap is deleted and is not freed by
    // itself.
    void* FBits = nullptr;
};

TCapture EmptyCaptureOf(HWND Window) {
    RECT client;
    GetClientRect(Window, &client);
    TCapture capture;
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    capture.Width = client.right;
    capture.Height = client.bottom;
    return capture;
}

} // namespace

TCapture CaptureWindow(HWND Window) {
    TCapture capture = EmptyCaptureOf(Window);
    const TCaptureBitmap bitmap(capture);
    // Sent, not posted: the call returns after the window has handled the message, so the drawing
    // is there to read.
    SendMessageW(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.Dc()), PRF_CLIENT);
    bitmap.Read(capture);
    return capture;
}

TCapture CaptureFromScreen(HWND Window) {
    TCapture capture = EmptyCaptureOf(Window);
    const TCaptureBitmap bitmap(capture);
    HDC screen = GetDC(Window);
    if (screen == nullptr)
        throw std::runtime_error("no device context for the window");
    const BOOL copied =
        BitBlt(bitmap.Dc(), 0, 0, capture.Width, capture.Height, screen, 0, 0, SRCCOPY);
    // Released before the result is checked, so that a failed copy does not keep the context.
    ReleaseDC(Window, screen);
    if (!copied)
        throw std::runtime_error("the window's pixels could not be copied");
    bitmap.Read(capture);
    return capture;
}

bool SaveBitmap(const TCapture& Capture, const std::wstring& Path) {
    // BMP rows fill up to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const std::size_t stride = (static_cast<std::size_t>(Capture.Width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageSize = stride * Capture.Height;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + imageSize);
    header.biSize = sizeof header;
    header.biWidth = Capture.Width;
    header.biHeight = Capture.Height; // bottom-up rows, as BMP readers expect
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(imageSize);
    std::vector<unsigned char> image(imageSize, 0);
    for (int y = 0; y < Capture.Height; ++y)
        for (int x = 0; x < Capture.Width; ++x) {
            const TColor color = Capture.At(x, y);
            // Flips the rows: in a picture 10 high, row 0 goes to row 9 of the file. The bytes of
            // a pixel go blue, green, red.
            unsigned char* pixel = &image[(Capture.Height - 1 - y) * stride + x * 3];
            pixel[0] = color.B;
            pixel[1] = color.G;
            pixel[2] = color.R;
        }
    HANDLE out = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) && written == sizeof file;
    // After one failed or short write, the rest are skipped and the result stays false, but the
    // handle is still closed.
    ok =
        ok && WriteFile(out, &header, sizeof header, &written, nullptr) && written == sizeof header;
    ok = ok && WriteFile(out, image.data(), static_cast<DWORD>(image.size()), &written, nullptr) &&
         written == image.size();
    CloseHandle(out);
    return ok;
}

} // namespace kandilor::test
