#include "app/cli/DrawingReader.h"

#include <cctype>
#include <filesystem>

#include "standin/StandinCorel.h"
#include "standin/StandinModelFile.h"

namespace kandilor {

TCorelSelection ReadDrawingThroughStandin(const std::string& File) {
    const std::filesystem::path path(File);
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TStandinCorel corel(extension == ".svg" ? LoadSvgAsStandinModel(File)
                                            : LoadStandinModelFile(path));
    return ReadCorelSelection(corel);
}

} // namespace kandilor
