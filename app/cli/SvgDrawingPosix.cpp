#include "app/cli/DrawingReader.h"
#include "standin/svg/SvgLoader.h"
#include "standin/svg/SvgToStandin.h"

namespace kandilor {

TStandinModel LoadSvgAsStandinModel(const std::string& File) {
    return StandinModelFromSvg(LoadSvgDocument(File));
}

} // namespace kandilor
