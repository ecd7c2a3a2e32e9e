// kandilor-drawing-model IN.svg OUT.model: an SVG drawing converted into the
// model file that the Windows stand-in CorelDRAW servers load.

#include <exception>
#include <iostream>
#include <string_view>

#include "KandilorVersion.h"

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/DrawingReader.h"
#include "app/cli/OutputFile.h"
#include "drawing/DrawingModelFile.h"

namespace {

constexpr std::string_view kProgram = "kandilor-drawing-model";
constexpr const char* kUsage = "Usage: kandilor-drawing-model IN.svg OUT.model\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "kandilor-drawing-model " KANDILOR_VERSION "\n";
        return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    // Refused before the drawing is read: the drawing itself, and a name
    // that leads to a folder, device or pipe or cannot be looked up. A
    // read-only file or a link to nothing is left to the write, which
    // refuses it with its reason.
    const kandilor::TOutputRefusal refusal = kandilor::CheckOutputName(argv[2], argv[1], {});
    using TKind = kandilor::TOutputRefusal::TKind;
    using TLookupKind = kandilor::TOutputLookup::TKind;
    if (refusal.Kind == TKind::Drawing) {
        kandilor::WriteProgramLine(std::cerr, kProgram,
                                   std::string("OUT.model would overwrite the drawing ") + argv[1]);
        return 2;
    }
    if (refusal.Kind == TKind::Unfit && (refusal.Lookup.Kind == TLookupKind::NotRegular ||
                                         refusal.Lookup.Kind == TLookupKind::Failed)) {
        kandilor::WriteProgramLine(std::cerr, kProgram,
                                   std::string("OUT.model ") + argv[2] +
                                       " is not a regular file and is never replaced");
        return 2;
    }
    std::string model;
    try {
        const kandilor::TDrawingFile drawing = kandilor::LoadDrawingFile(argv[1]);
        kandilor::WriteSkippedParts(std::cerr, kProgram, argv[1], drawing.SkippedParts);
        model = kandilor::WriteDrawingModel(drawing.Model);
    } catch (const std::exception& error) {
        kandilor::WriteProgramLine(std::cerr, kProgram, error.what());
        return 1;
    }
    try {
        kandilor::WriteOutputFile(kandilor::PathFromUtf8(argv[2]), model);
        return 0;
    } catch (const std::exception& error) {
        kandilor::WriteProgramLine(std::cerr, kProgram,
                                   std::string("the model could not be written: ") + error.what());
        return 3;
    }
}
