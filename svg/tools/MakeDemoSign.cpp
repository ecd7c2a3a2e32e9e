// Writes the demo sign: kandilor-make-demo-sign tests/fixtures/demo-sign.svg
#include <exception>
#include <fstream>
#include <iostream>

#include "svg/tools/DemoSign.h"

// Generates the sign and writes it to the one given path, exiting with 2 for wrong usage and 1 for
// failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Kullanım: kandilor-make-demo-sign ÇIKTI.svg\n";
        return 2;
    }
    try {
        const std::string svg = kandilor::MakeDemoSignSvg();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << svg;
        // Closing flushes the buffer, so a write that fails only now is still caught below.
        out.close();
        if (!out) {
            std::cerr << "Dosya yazılamadı: " << argv[1] << '\n';
            return 1;
        }
        return 0;
    } catch (const std::exception& Error) {
        std::cerr << Error.what() << '\n';
        return 1;
    }
}
