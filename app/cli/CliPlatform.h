#pragma once
// What kandilor-cli needs of the platform it runs on, and the exit codes
// every part of it answers with.

#include <functional>
#include <string>

#include "app/cli/DrawingReader.h"
#include "corel/CorelSelection.h"

namespace kandilor {

// What differs between platforms and between a run and a test.
struct TCliPlatform {
    // The decimal separator of the user's regional settings.
    std::function<std::string()> DecimalSeparator;
    // Reads the live CorelDRAW selection; raises with the user's message.
    std::function<TCorelSelection()> ReadLiveSelection;
    // Loads a drawing file as the stand-in CorelDRAW serves it; raises with
    // a message naming the file. The reader then reads it through the stand-in.
    std::function<TDrawingFile(const std::string& File)> LoadDrawing;
    // Today's date on the estimate sheet, "16.12.2026"; unset, the local date.
    std::function<std::string()> Today;
};

// Exit codes.
inline constexpr int kCliOk = 0;
inline constexpr int kCliReadFailed = 1;  // the texts are those after a failed read
inline constexpr int kCliUsageError = 2;  // nothing was read or written
inline constexpr int kCliWriteFailed = 3; // the estimate was made, an output file or
                                          // standard output not written

} // namespace kandilor
