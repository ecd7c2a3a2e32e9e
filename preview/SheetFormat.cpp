/*
 * Works on file names as text alone, never touching the disk: the ending picks the sheet's format,
 * and a page's number goes in before the extension.
 */
#include "preview/SheetFiles.h"

#include <string>

namespace kandilor {

namespace {

// Ending must be given in lower case, since only Text's A to Z are folded.
bool EndsWithNoCase(std::string_view Text, std::string_view Ending) {
    // For a shorter Text the subtraction below would wrap around and substr would throw.
    if (Text.size() < Ending.size())
        return false;
    const std::string_view tail = Text.substr(Text.size() - Ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c =
            tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != Ending[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<TSheetFormat> SheetFormatOf(std::string_view FileName) {
    if (EndsWithNoCase(FileName, ".pdf"))
        return TSheetFormat::Pdf;
    if (EndsWithNoCase(FileName, ".png"))
        return TSheetFormat::Png;
    return std::nullopt;
}

std::string SheetPageFileName(std::string_view FileName, std::size_t Page) {
    if (Page <= 1)
        return std::string(FileName);
    // The extension is the last dot's, if the dot is in the name itself
    // and not in a folder's.
    const std::size_t dot = FileName.find_last_of('.');
    const std::size_t slash = FileName.find_last_of("/\\");
    // Without a dot of its own the name is cut at its end: "v1.2/teklif" becomes "v1.2/teklif-2"
    // for page 2.
    const std::size_t cut =
        dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
            ? FileName.size()
            : dot;
    return std::string(FileName.substr(0, cut)) + '-' + std::to_string(Page) +
           std::string(FileName.substr(cut));
}

} // namespace kandilor
