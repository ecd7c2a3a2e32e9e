// The PNG encoder over WIC: the file's own header and resolution chunks as
// a reader of PNG files sees them, every pixel read back through WIC's
// decoder, and COM on the calling thread left as it was found.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "preview/SheetFiles.h"
#include "preview/win32/PngWic.h"
#include "tests/windows/preview/PngChunks.h"
#include "tests/windows/preview/WicDecode.h"

namespace kandilor {
namespace {

// A picture whose every pixel differs from its neighbours in each channel
// in its own way, so that swapped channels, flipped rows or a lost stride
// all show.
struct TPattern {
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    std::vector<std::uint8_t> Bytes;

    TPattern(int PictureWidth, int PictureHeight, int Padding)
        : Width(PictureWidth), Height(PictureHeight), Stride(3 * PictureWidth + Padding),
          Bytes(static_cast<std::size_t>(Stride) * PictureHeight, 0xAB) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                std::uint8_t* pixel = &Bytes[static_cast<std::size_t>(y) * Stride + 3 * x];
                pixel[0] = static_cast<std::uint8_t>(x);             // blue
                pixel[1] = static_cast<std::uint8_t>(y * 3);         // green
                pixel[2] = static_cast<std::uint8_t>(x * 7 + y * 5); // red
            }
    }
};

using test::Decode;
using test::TDecoded;
using test::TTestCom;

TEST(PngWic, WritesTheSheetsSizeAndResolution) {
    const TPattern pattern(kSheetPngWidth, kSheetPngHeight, 0);
    const std::string png =
        EncodePngWithWic(pattern.Bytes.data(), pattern.Width, pattern.Height, pattern.Stride, 150);
    const test::TPngInfo info = test::ReadPngInfo(png);
    ASSERT_TRUE(info.Valid) << info.Problem;
    EXPECT_EQ(info.Width, 1240u);
    EXPECT_EQ(info.Height, 1754u);
    EXPECT_EQ(info.BitDepth, 8);
    EXPECT_EQ(info.ColorType, 2) << "three colour channels, no alpha, no palette";
    ASSERT_TRUE(info.HasResolution) << "no pHYs chunk";
    EXPECT_EQ(info.ResolutionUnit, 1) << "pixels per metre";
    // 150 dots per inch are 5905.5 dots per metre.
    EXPECT_NEAR(info.PixelsPerUnitX, 5905.5, 1);
    EXPECT_NEAR(info.PixelsPerUnitY, 5905.5, 1);
}

// Sizes with and without padding at the rows' ends, as DIB sections have
// for widths that are not a multiple of four bytes.
TEST(PngWic, KeepsEveryPixel) {
    const TTestCom com;
    struct TCase {
        int Width, Height, Padding;
    };
    for (const TCase& size :
         {TCase{1, 1, 1}, TCase{7, 5, 3}, TCase{64, 33, 0}, TCase{301, 97, 1}}) {
        const TPattern pattern(size.Width, size.Height, size.Padding);
        const std::string png = EncodePngWithWic(pattern.Bytes.data(), pattern.Width,
                                                 pattern.Height, pattern.Stride, 96);
        TDecoded decoded;
        Decode(png, decoded);
        ASSERT_EQ(decoded.Width, static_cast<UINT>(size.Width));
        ASSERT_EQ(decoded.Height, static_cast<UINT>(size.Height));
        EXPECT_NEAR(decoded.DpiX, 96, 0.1);
        EXPECT_NEAR(decoded.DpiY, 96, 0.1);
        int wrong = 0;
        for (int y = 0; y < size.Height; ++y)
            if (std::memcmp(&decoded.Pixels[static_cast<std::size_t>(y) * 3 * size.Width],
                            &pattern.Bytes[static_cast<std::size_t>(y) * pattern.Stride],
                            3 * static_cast<std::size_t>(size.Width)) != 0)
                ++wrong;
        EXPECT_EQ(wrong, 0) << "rows read back otherwise at " << size.Width << " x " << size.Height;
    }
}

TEST(PngWic, RefusesPicturesItCannotHold) {
    const TPattern pattern(4, 4, 0);
    const std::uint8_t* pixels = pattern.Bytes.data();
    EXPECT_THROW(EncodePngWithWic(nullptr, 4, 4, 12, 96), std::runtime_error);
    EXPECT_THROW(EncodePngWithWic(pixels, 0, 4, 12, 96), std::runtime_error);
    EXPECT_THROW(EncodePngWithWic(pixels, 4, -1, 12, 96), std::runtime_error);
    EXPECT_THROW(EncodePngWithWic(pixels, 4, 4, 11, 96), std::runtime_error);
    EXPECT_THROW(EncodePngWithWic(pixels, 4, 4, 12, 0), std::runtime_error);
    try {
        EncodePngWithWic(pixels, 4, 4, 11, 96);
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("PNG resmi oluşturulamadı: ", 0), 0u)
            << error.what();
    }
}

// What CoInitializeEx answers on this thread now: S_OK when the thread is
// in no apartment, S_FALSE when in one of the kind asked for,
// RPC_E_CHANGED_MODE when in the other. The probe is undone at once.
HRESULT ProbeApartment(DWORD Kind) {
    const HRESULT result = CoInitializeEx(nullptr, Kind);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result;
}

TEST(PngWic, LeavesTheThreadsApartmentAsItWas) {
    const TPattern pattern(8, 8, 0);
    HRESULT bare = E_FAIL;
    HRESULT multithreaded = E_FAIL;
    bool encodedInMultithreaded = false;
    std::string failure;
    std::thread([&] {
        // An exception may not leave the thread; the test reports it.
        try {
            // A thread in no apartment is in none again afterwards.
            const bool encoded = !EncodePngWithWic(pattern.Bytes.data(), 8, 8, 24, 96).empty();
            bare = encoded ? ProbeApartment(COINIT_MULTITHREADED) : E_FAIL;
            // A thread in the multithreaded apartment stays in it, and WIC
            // works there too.
            const TTestCom apartment(COINIT_MULTITHREADED);
            if (apartment.Entered()) {
                encodedInMultithreaded =
                    !EncodePngWithWic(pattern.Bytes.data(), 8, 8, 24, 96).empty();
                multithreaded = ProbeApartment(COINIT_MULTITHREADED);
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }).join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(bare, S_OK) << "COM was left initialised";
    EXPECT_TRUE(encodedInMultithreaded);
    EXPECT_EQ(multithreaded, S_FALSE) << "the multithreaded apartment was left";
}

} // namespace
} // namespace kandilor
