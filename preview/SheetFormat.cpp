#include "preview/EstimateSheet.h"

namespace kandilor {

namespace {

bool EndsWithNoCase(std::string_view Text, std::string_view Ending) {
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

} // namespace kandilor
