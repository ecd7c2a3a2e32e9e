#include "preview/win32/PngWic.h"

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <limits>
#include <stdexcept>

#include "win32/ComInitialization.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

[[noreturn]] void RaisePngError(HRESULT Code) {
    throw std::runtime_error("PNG resmi oluşturulamadı: " + OleErrorText(Code));
}

void Check(HRESULT Result) {
    if (FAILED(Result))
        RaisePngError(Result);
}

// The whole content of a memory stream, from its start.
std::string StreamBytes(IStream& Stream) {
    STATSTG status{};
    Check(Stream.Stat(&status, STATFLAG_NONAME));
    if (status.cbSize.QuadPart > std::numeric_limits<ULONG>::max())
        RaisePngError(E_OUTOFMEMORY);
    std::string bytes(static_cast<std::size_t>(status.cbSize.QuadPart), '\0');
    LARGE_INTEGER start{};
    Check(Stream.Seek(start, STREAM_SEEK_SET, nullptr));
    ULONG read = 0;
    Check(Stream.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read));
    if (read != bytes.size())
        RaisePngError(E_UNEXPECTED);
    return bytes;
}

} // namespace

std::string EncodePngWithWic(const std::uint8_t* Pixels, int Width, int Height, int Stride,
                             double Dpi) {
    if (Pixels == nullptr || Width <= 0 || Height <= 0 || Stride < 3LL * Width ||
        static_cast<long long>(Stride) * Height > std::numeric_limits<UINT>::max() || !(Dpi > 0))
        RaisePngError(E_INVALIDARG);
    // A thread that is already in an apartment, of either kind, keeps it:
    // WIC works in both.
    const TComInitialization com(COINIT_APARTMENTTHREADED);
    if (FAILED(com.Status()) && com.Status() != RPC_E_CHANGED_MODE)
        RaisePngError(com.Status());

    ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)));
    ComPtr<IStream> stream;
    Check(CreateStreamOnHGlobal(nullptr, TRUE, &stream));

    ComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(&frame, &options));
    Check(frame->Initialize(options.Get()));
    Check(frame->SetSize(static_cast<UINT>(Width), static_cast<UINT>(Height)));
    Check(frame->SetResolution(Dpi, Dpi));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format));
    // The encoder names the format it will write; one that differs would
    // need a conversion the pixels are not given in.
    if (format != GUID_WICPixelFormat24bppBGR)
        RaisePngError(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
    const UINT size = static_cast<UINT>(Stride) * static_cast<UINT>(Height);
    // WritePixels only reads the pixels, though its parameter is not const.
    Check(frame->WritePixels(static_cast<UINT>(Height), static_cast<UINT>(Stride), size,
                             const_cast<BYTE*>(Pixels)));
    Check(frame->Commit());
    Check(encoder->Commit());
    return StreamBytes(*stream.Get());
}

} // namespace kandilor
