#pragma once
// A PNG file read back through WIC's own decoder, for the suites that check
// what the encoder and the sheet's files wrote.

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "preview/PreviewPlan.h"

namespace kandilor::test {

// The PNG file read back by WIC's decoder, as rows of blue, green, red.
struct TDecoded {
    UINT Width = 0;
    UINT Height = 0;
    double DpiX = 0;
    double DpiY = 0;
    std::vector<std::uint8_t> Pixels; // 3 * Width bytes a row
};

// Whether a WIC call succeeded; a failure is the test's, named by What.
inline bool Succeeded(HRESULT Result, const char* What) {
    if (SUCCEEDED(Result))
        return true;
    ADD_FAILURE() << "WIC: " << What << " failed, " << std::hex
                  << static_cast<unsigned long>(Result);
    return false;
}

// Decoded stays empty (0 x 0) when WIC cannot read Png.
inline void Decode(const std::string& Png, TDecoded& Decoded) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ULONG written = 0;
    const LARGE_INTEGER start{};
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    if (!Succeeded(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&factory)),
                   "the factory") ||
        !Succeeded(CreateStreamOnHGlobal(nullptr, TRUE, &stream), "the stream") ||
        !Succeeded(stream->Write(Png.data(), static_cast<ULONG>(Png.size()), &written),
                   "writing the stream") ||
        !Succeeded(stream->Seek(start, STREAM_SEEK_SET, nullptr), "seeking the stream") ||
        !Succeeded(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                    WICDecodeMetadataCacheOnLoad, &decoder),
                   "the decoder") ||
        !Succeeded(decoder->GetFrame(0, &frame), "the frame") ||
        !Succeeded(frame->GetSize(&width, &height), "the size") ||
        !Succeeded(frame->GetResolution(&Decoded.DpiX, &Decoded.DpiY), "the resolution") ||
        !Succeeded(factory->CreateFormatConverter(&converter), "the converter") ||
        !Succeeded(converter->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR,
                                         WICBitmapDitherTypeNone, nullptr, 0,
                                         WICBitmapPaletteTypeCustom),
                   "the conversion"))
        return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * 3 * height);
    if (!Succeeded(converter->CopyPixels(nullptr, width * 3, static_cast<UINT>(pixels.size()),
                                         pixels.data()),
                   "the pixels"))
        return;
    Decoded.Width = width;
    Decoded.Height = height;
    Decoded.Pixels = std::move(pixels);
}

// COM for the test's own use, on the test's thread.
class TTestCom {
public:
    explicit TTestCom(DWORD Kind = COINIT_APARTMENTTHREADED)
        : FResult(CoInitializeEx(nullptr, Kind)) {}
    ~TTestCom() {
        if (SUCCEEDED(FResult))
            CoUninitialize();
    }
    TTestCom(const TTestCom&) = delete;
    TTestCom& operator=(const TTestCom&) = delete;

    bool Entered() const { return SUCCEEDED(FResult); }

private:
    HRESULT FResult;
};

// The colour of the decoded pixel at (X, Y).
inline TColor DecodedAt(const TDecoded& Decoded, UINT X, UINT Y) {
    const std::uint8_t* pixel =
        &Decoded.Pixels[(static_cast<std::size_t>(Y) * Decoded.Width + X) * 3];
    return TColor{pixel[2], pixel[1], pixel[0]};
}

} // namespace kandilor::test
