#pragma once
// Drawing files read as CorelDRAW's selection: the file becomes an in-memory
// drawing served with all its shapes selected, and the real reader reads it
// through the automation seam.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/Utf8Path.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingModel.h"
#include "estimate/DrawingNotes.h"

namespace kandilor {

// A part of a drawing file that did not become geometry, and why.
struct TSkippedPart {
    std::string Element; // the SVG element's tag name
    std::string Id;      // its id, empty when it has none
    std::size_t Line = 0;
    std::string Reason; // Turkish, as the loader gives it
    // Counted among the selection's skipped shapes; parts the designer
    // hid are listed only.
    bool Counted = true;
    friend bool operator==(const TSkippedPart&, const TSkippedPart&) = default;
};

struct TDrawingFile {
    TDrawingModel Model;
    // What of an SVG drawing was left out, in file order; a model file
    // carries no such list (its unread parts are only counted).
    std::vector<TSkippedPart> SkippedParts;
    // What an SVG drawing's import measured otherwise than the file asks
    // (fonts substituted, features left out); none for a model file.
    TImportNotes Import;
};

inline constexpr const char* kDrawingReadFailedPrefix = "Çizim dosyası okunamadı: ";

// A drawing file as the in-memory drawing serves it. What it is comes from
// its content, not its name: an SVG drawing (XML with an svg root, also
// gzip-compressed as .svgz where zlib is at hand) or a drawing model file.
// Raises with a message naming the file and the reason, never quoting the
// file's content.
TDrawingFile LoadDrawingFile(const std::string& File);

// The drawing file served in memory and read by the real reader: the
// reader's result, or its errors with their messages.
TCorelSelection ReadDrawingSelection(const TDrawingFile& Drawing);
TCorelSelection ReadDrawingSelection(const std::string& File);

// An SVG text as the in-memory drawing serves it, with what was left out.
// Where the SVG loader is not built (Windows) this raises a message saying
// so.
TDrawingFile SvgAsDrawingFile(const std::string& Content, const std::string& File);

// A gzip stream inflated, never to more than Limit bytes; raises
// std::runtime_error with the reason. Where zlib is not built in, raises
// saying so.
std::string InflateGzip(const std::string& Compressed, std::size_t Limit);

} // namespace kandilor
