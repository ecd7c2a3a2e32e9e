#pragma once
// kandilor-cli: the window's estimate without the window. It starts from the
// window's start state, reads a drawing (an SVG file served by the stand-in
// CorelDRAW, or the live CorelDRAW selection), runs the same recalculation
// and prints the five result texts.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "corel/CorelSelection.h"

namespace kandilor {

// What differs between platforms and between a run and a test.
struct TCliPlatform {
    // The decimal separator of the user's regional settings.
    std::function<std::string()> DecimalSeparator;
    // Reads the live CorelDRAW selection; raises with the user's message.
    std::function<TCorelSelection()> ReadLiveSelection;
    // Reads a drawing file through the stand-in CorelDRAW; raises likewise.
    std::function<TCorelSelection(const std::string& File)> ReadDrawing;
};

inline constexpr int kCliOk = 0;
inline constexpr int kCliReadFailed = 1;
inline constexpr int kCliUsageError = 2;

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TCliPlatform& Platform);

// The platform's own services: the regional decimal separator and the live
// CorelDRAW connection where there is one.
TCliPlatform NativeCliPlatform();

} // namespace kandilor
