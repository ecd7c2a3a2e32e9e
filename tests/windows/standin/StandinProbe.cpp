// kandilor-standin-probe MODEL: reads the selection of the running
// CorelDRAW through COM, and the drawing of MODEL through the in-memory
// stand-in, and says whether both readings agree bit for bit. A Windows
// program for scripts/with-standin to run against its server. It reads as
// the window's worker does, with the busy peer's message filter registered
// on its apartment.
//
// Prints "<document>: <shapes> shapes, <skipped> skipped, same as in memory";
// exit status 0 when they agree, 1 when they do not, 2 on any error.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "StandinComSupport.h"
#include "automation/com/BusyPeerFilter.h"
#include "automation/com/ComApartment.h"
#include "automation/com/ComConnector.h"
#include "corel/CorelSelection.h"
#include "drawing/DrawingModelFile.h"
#include "standin/StandinCorel.h"
#include "win32/Utf16.h"

namespace {

void Print(FILE* Stream, const std::string& Line) {
    const std::string text = Line + "\n";
    std::fwrite(text.data(), 1, text.size(), Stream);
}

} // namespace

int wmain(int Count, wchar_t** Values) {
    using namespace kandilor;
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (Count != 2) {
        Print(stderr, "usage: kandilor-standin-probe MODEL");
        return 2;
    }
    try {
        TComApartment apartment;
        const TBusyPeerFilterScope busyPeer(nullptr);
        TComConnector connector;
        const TCorelSelection live = ReadCorelSelection(connector);
        TStandinCorel memory(LoadDrawingModelFile(std::filesystem::path(Values[1])));
        const std::string difference = test::SelectionDifference(live, ReadCorelSelection(memory));
        Print(stdout, live.DocumentName + ": " + std::to_string(live.Drawing.size()) + " shapes, " +
                          std::to_string(live.SkippedShapes) + " skipped, " +
                          (difference.empty() ? "same as in memory" : "differs: " + difference));
        return difference.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        Print(stderr, std::string("kandilor-standin-probe: ") + error.what());
        return 2;
    }
}
