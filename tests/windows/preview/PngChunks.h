/*
 * ReadPngInfo walks the chunks in file order, checks each with PngCrc and copies the IHDR and pHYs
 * values into a TPngInfo. It stops at the first fault it finds and names it in Problem; Valid
 * becomes true only at an IEND that ends the file. The pixels themselves are not decoded.
 */
#pragma once
// What a PNG file says of itself in its chunks, read the way any reader of
// PNG files reads them: the signature, IHDR first, a pHYs chunk before the
// pixels, IEND last, each chunk's CRC checked.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kandilor::test {

// Values read before a fault stay filled in, so Valid has to be looked at first.
struct TPngInfo {
    bool Valid = false;
    std::string Problem; // why not, when not Valid
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int BitDepth = 0;
    int ColorType = 0;
    bool HasResolution = false;
    std::uint32_t PixelsPerUnitX = 0;
    std::uint32_t PixelsPerUnitY = 0;
    int ResolutionUnit = 0; // 1: metre
};

// At + 4 must not exceed the size of Bytes. The cast keeps bytes from 0x80 up from being
// sign-extended over the bits already gathered; 00 00 01 2C gives 300.
inline std::uint32_t BigEndian32(std::string_view Bytes, std::size_t At) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(Bytes[At + i]);
    return value;
}

// The CRC-32 of PNG chunks (ISO 3309), over a chunk's type and data.
inline std::uint32_t PngCrc(std::string_view Bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : Bytes) {
        crc ^= static_cast<unsigned char>(byte);
        // 0 - (crc & 1) is all ones when the low bit is set and zero when not, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline TPngInfo ReadPngInfo(std::string_view Png) {
    TPngInfo info;
    constexpr std::string_view signature("\x89PNG\r\n\x1A\n", 8);
    if (Png.substr(0, 8) != signature) {
        info.Problem = "no PNG signature";
        return info;
    }
    std::size_t at = 8;
    bool first = true;
    bool sawData = false;
    // Twelve bytes are the length, type and CRC around the data. The condition also keeps the
    // subtraction below from going under zero. An IHDR of 13 bytes at 8 puts the next chunk at 8 +
    // 12 + 13 = 33.
    while (at + 12 <= Png.size()) {
        const std::uint32_t length = BigEndian32(Png, at);
        if (length > Png.size() - at - 12) {
            info.Problem = "a chunk runs past the file's end";
            return info;
        }
        const std::string_view type = Png.substr(at + 4, 4);
        const std::string_view data = Png.substr(at + 8, length);
        if (PngCrc(Png.substr(at + 4, 4 + length)) != BigEndian32(Png, at + 8 + length)) {
            info.Problem = "chunk " + std::string(type) + " has a wrong CRC";
            return info;
        }
        // Catches both a first chunk of another type and a second IHDR later on.
        if (first != (type == "IHDR")) {
            info.Problem = "IHDR is not the first chunk";
            return info;
        }
        if (type == "IHDR" && length == 13) {
            info.Width = BigEndian32(data, 0);
            info.Height = BigEndian32(data, 4);
            info.BitDepth = static_cast<unsigned char>(data[8]);
            info.ColorType = static_cast<unsigned char>(data[9]);
        } else if (type == "pHYs" && length == 9) {
            if (sawData) {
                info.Problem = "pHYs after the pixels";
                return info;
            }
            info.HasResolution = true;
            info.PixelsPerUnitX = BigEndian32(data, 0);
            info.PixelsPerUnitY = BigEndian32(data, 4);
            info.ResolutionUnit = static_cast<unsigned char>(data[8]);
        } else if (type == "IDAT") {
            sawData = true;
        } else if (type == "IEND") {
            // This also requires an IEND without data: with any, at + 12 would fall short of the
            // size.
            info.Valid = sawData && at + 12 == Png.size();
            if (!info.Valid)
                info.Problem = sawData ? "bytes after IEND" : "no pixels (IDAT)";
            return info;
        }
        first = false;
        at += 12 + length;
    }
    info.Problem = "no IEND chunk";
    return info;
}

} // namespace kandilor::test
