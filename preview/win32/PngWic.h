#pragma once
// A picture as the bytes of a PNG file, encoded by the Windows Imaging
// Component (WIC), which every Windows since Vista has: no library of our
// own goes into the program for it.

#include <cstdint>
#include <string>

namespace kandilor {

// Width x Height pixels of three bytes each (blue, green, red, as a 24-bit
// DIB section holds them), rows from the top, Stride bytes apart, as a PNG
// that records Dpi dots per inch both ways. COM is entered on the calling
// thread for the call where it is not yet. Raises std::runtime_error with
// a Turkish message and the system's words when WIC fails.
std::string EncodePngWithWic(const std::uint8_t* Pixels, int Width, int Height, int Stride,
                             double Dpi);

} // namespace kandilor
