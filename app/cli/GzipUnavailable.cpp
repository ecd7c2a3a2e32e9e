// Builds without zlib (the Windows one) refuse compressed drawings.

#include <stdexcept>

#include "app/cli/DrawingReader.h"

namespace kandilor {

std::string InflateGzip(const std::string&, std::size_t) {
    throw std::runtime_error(
        "sıkıştırılmış SVG (svgz) bu sürümde okunamaz; dosyayı sıkıştırmadan SVG olarak kaydedin");
}

} // namespace kandilor
