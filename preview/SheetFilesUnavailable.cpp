// Builds without cairo and Pango (and not for Windows) cannot draw the
// estimate sheet; kandilor-cli refuses --report there before reading
// anything.

#include <stdexcept>

#include "preview/SheetFiles.h"

namespace kandilor {

namespace {

constexpr const char* kUnavailable =
    "bu derleme tahmin sayfasını çizemez: cairo ve Pango olmadan derlendi";

} // namespace

std::string SheetFormatUnavailable(TSheetFormat) {
    return kUnavailable;
}

std::vector<std::string> RenderSheetFiles(const TSheetContent&, TSheetFormat) {
    throw std::runtime_error(kUnavailable);
}

} // namespace kandilor
