#pragma once
// kandilor-cli: the window's estimate without the window. It starts from the
// window's start state, reads a drawing (an SVG file served by the stand-in
// CorelDRAW, or the live CorelDRAW selection), runs the same recalculation
// and prints the five result texts.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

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
inline constexpr int kCliReadFailed = 1;   // the texts are those after a failed read
inline constexpr int kCliUsageError = 2;   // nothing was read or written
inline constexpr int kCliWriteFailed = 3;  // the estimate was made, an output file or
                                           // standard output not written

// One line per part of the drawing that was not read:
// "kandilor-cli: Tabela.svg:12: path #A atlandı: <reason>"; parts the
// designer hid say "ölçülmedi" rather than "atlandı", as they were left out
// on purpose and are not counted as unread. The file name, tag, id and reason
// are escaped as TerminalText escapes them.
void WriteSkippedParts(std::ostream& Err, const std::string& Program, const std::string& File,
                       const std::vector<TSkippedPart>& Parts);

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TCliPlatform& Platform);

// The platform's own services: the regional decimal separator and the live
// CorelDRAW connection where there is one.
TCliPlatform NativeCliPlatform();

} // namespace kandilor
