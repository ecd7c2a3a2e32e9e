// kandilor-cli's platform services where there is no CorelDRAW: the decimal
// separator comes from the user's LC_NUMERIC, and only drawing files can be
// read.

#include <clocale>
#include <stdexcept>

#include "app/cli/Cli.h"
#include "app/cli/DrawingReader.h"

namespace kandilor {

TCliPlatform NativeCliPlatform() {
    TCliPlatform platform;
    platform.DecimalSeparator = [] {
        std::setlocale(LC_NUMERIC, "");
        const std::lconv* conv = std::localeconv();
        std::string separator =
            conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
        std::setlocale(LC_NUMERIC, "C");
        return separator;
    };
    platform.ReadLiveSelection = []() -> TCorelSelection {
        throw std::runtime_error("CorelDRAW bu sistemde çalışmaz; okunacak bir SVG çizimi verin.");
    };
    platform.LoadDrawing = LoadDrawingFile;
    return platform;
}

} // namespace kandilor
