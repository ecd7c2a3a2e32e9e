#pragma once
// kandilor-cli: the window's estimate without the window. It starts from the
// window's start state, reads a drawing (an SVG file served by the stand-in
// CorelDRAW, or the live CorelDRAW selection), runs the same recalculation
// and prints the five result texts.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CliPlatform.h"
#include "app/cli/DrawingReader.h"
#include "corel/CorelSelection.h"

namespace kandilor {

// One line per part of the drawing that was not read:
// "kandilor-cli: Tabela.svg:12: path #A atlandı: <reason>"; parts the
// designer hid say "ölçülmedi" rather than "atlandı", as they were left out
// on purpose and are not counted as unread. The file name, tag, id and reason
// are escaped as TerminalText escapes them.
void WriteSkippedParts(std::ostream& Err, std::string_view Program, const std::string& File,
                       const std::vector<TSkippedPart>& Parts);

int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TCliPlatform& Platform);

// The platform's own services: the regional decimal separator and the live
// CorelDRAW connection where there is one.
TCliPlatform NativeCliPlatform();

} // namespace kandilor
