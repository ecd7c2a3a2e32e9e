#include "app/cli/DrawingReader.h"

#include <cctype>
#include <filesystem>

#include "standin/StandinCorel.h"
#include "standin/StandinModelFile.h"

namespace kandilor {

std::filesystem::path PathFromUtf8(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

TCorelSelection ReadDrawingThroughStandin(const std::string& File) {
    const std::filesystem::path path = PathFromUtf8(File);
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TStandinCorel corel(extension == ".svg" ? LoadSvgAsStandinModel(File)
                                            : LoadStandinModelFile(path));
    return ReadCorelSelection(corel);
}

} // namespace kandilor
