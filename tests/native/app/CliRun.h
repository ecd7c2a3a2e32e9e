#pragma once
// kandilor-cli run in process with a fixed platform: a comma as the
// regional separator, no live CorelDRAW, drawing files through the stand-in.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/Cli.h"

namespace kandilor::test {

struct TCliRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

inline TCliRun RunCliWith(const std::vector<std::string>& Args) {
    TCliPlatform platform;
    platform.DecimalSeparator = [] { return std::string(","); };
    platform.ReadLiveSelection = []() -> TCorelSelection {
        throw std::runtime_error("CorelDRAW bağlantısı kurulamadı. test");
    };
    platform.LoadDrawing = LoadDrawingFile;
    platform.Today = [] { return std::string("16.12.2026"); };
    std::ostringstream out;
    std::ostringstream err;
    TCliRun run;
    run.Code = RunCli(Args, out, err, platform);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

} // namespace kandilor::test
