// kandilor-standin-model IN.svg OUT.model: an SVG drawing converted into the
// model file that the Windows stand-in CorelDRAW servers load.

#include <exception>
#include <iostream>
#include <string_view>

#include "KandilorVersion.h"

#include "app/cli/DrawingReader.h"
#include "standin/StandinModelFile.h"

namespace {

constexpr const char* kUsage = "Usage: kandilor-standin-model IN.svg OUT.model\n";

} // namespace

int main(int argc, char** argv) {
    // The one-argument options are tested before the argument count, which would otherwise reject
    // them as wrong usage.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "kandilor-standin-model " KANDILOR_VERSION "\n";
        return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // Exit code 2 means wrong usage, 1 a failed conversion.
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    // The drawing is loaded in full before SaveStandinModelFile is entered, so an exception while
    // reading IN.svg ends the run before the save begins.
    try {
        kandilor::SaveStandinModelFile(argv[2], kandilor::LoadSvgAsStandinModel(argv[1]));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kandilor-standin-model: " << error.what() << '\n';
        return 1;
    }
}
