// kandilor-standin-model IN.svg OUT.model: an SVG drawing converted into the
// model file that the Windows stand-in CorelDRAW servers load.

#include <exception>
#include <iostream>

#include "app/cli/DrawingReader.h"
#include "standin/StandinModelFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: kandilor-standin-model IN.svg OUT.model\n";
        return 2;
    }
    try {
        kandilor::SaveStandinModelFile(argv[2], kandilor::LoadSvgAsStandinModel(argv[1]));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kandilor-standin-model: " << error.what() << '\n';
        return 1;
    }
}
