// Builds without cairo (the Windows one) cannot draw the estimate sheet;
// kandilor-cli refuses --report there before reading anything.

#include <stdexcept>

#include "preview/EstimateSheet.h"

namespace kandilor {

bool SheetRenderingAvailable() {
    return false;
}

std::string RenderSheet(const TSheetContent&, TSheetFormat) {
    throw std::runtime_error("tahmin sayfası bu sürümde yazılamaz");
}

bool SheetFontCovers(std::string_view) {
    return false;
}

} // namespace kandilor
