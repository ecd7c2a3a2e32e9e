#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"
#include "app/cli/CliStandardOutput.h"

namespace {

// A standard descriptor the caller closed (">&-") would be handed to the
// next file opened, and the estimate printed into the output file. A
// read-only /dev/null holds its place: writing there fails as writing to
// the closed one would, and the failure is reported.
void HoldClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    // A reader that went away (| head) and a file size limit (ulimit -f)
    // are failed writes, reported and cleaned up after, not a silent death
    // that leaves a temporary file and the sheet unwritten.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    kandilor::TCheckedFileOutput standardOutput(stdout);
    std::ostream out(&standardOutput);
    // Standard error names every part of the drawing that was not read: a
    // run whose names were lost is not done either, though nothing is left
    // to say so but the exit code.
    kandilor::TCheckedFileOutput standardError(stderr);
    std::ostream err(&standardError);
    int code = kandilor::kCliReadFailed;
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        code = kandilor::RunCli(args, out, err, kandilor::NativeCliPlatform());
    } catch (const std::exception& error) {
        kandilor::WriteCliError(err, error.what());
    }
    code = kandilor::CloseStandardOutput(code, standardOutput, err);
    if (!standardError.Close().empty() && code == kandilor::kCliOk)
        code = kandilor::kCliWriteFailed;
    return code;
}
