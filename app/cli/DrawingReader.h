#pragma once
// Drawing files read as CorelDRAW's selection: the file is served by the
// stand-in CorelDRAW with all its shapes selected, and the real reader reads
// it through the automation seam.

#include <filesystem>
#include <string>

#include "corel/CorelSelection.h"
#include "standin/StandinModel.h"

namespace kandilor {

// A UTF-8 file name as a path; on Windows a plain char path would be read
// in the ANSI code page and miss every non-ASCII name.
std::filesystem::path PathFromUtf8(const std::string& Utf8);

// An SVG drawing (".svg") or a stand-in model file (anything else), read
// through the stand-in. Raises with a message naming the file when it
// cannot be loaded, and with the reader's messages as a read would.
TCorelSelection ReadDrawingThroughStandin(const std::string& File);

// An SVG file as the stand-in serves it. Where the SVG loader is not built
// (Windows) this raises a message saying so.
TStandinModel LoadSvgAsStandinModel(const std::string& File);

} // namespace kandilor
