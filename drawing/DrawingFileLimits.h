#pragma once
// Limits every reader of a drawing file keeps, whatever the file's format:
// the SVG loader and the drawing model file alike.

#include <cstdint>

namespace kandilor {

// Larger files are refused before they are read, and reading stops there
// should a file grow while it is read.
inline constexpr std::uintmax_t kMaxDrawingFileBytes = 64u * 1024u * 1024u;

// Reasons of a refused file, shared so that both readers say the same.
inline constexpr const char* kDrawingFileTooLarge = "dosya çok büyük (en fazla 64 MB)";
inline constexpr const char* kDrawingNotAFile = "bu bir dosya değil";

} // namespace kandilor
