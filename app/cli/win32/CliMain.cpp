#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Cli.h"
#include "app/cli/CliMessage.h"
#include "app/cli/CliStandardOutput.h"
#include "win32/Utf16.h"

int wmain(int argc, wchar_t** argv) {
    // UTF-8 bytes as they are, and "\n" not widened to "\r\n", so the output
    // equals the native program's byte for byte.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    // A full disk or a closed pipe that swallowed the estimate is no "done".
    kandilor::TCheckedFileOutput standardOutput(stdout);
    std::ostream out(&standardOutput);
    int code = kandilor::kCliReadFailed;
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i)
            args.push_back(kandilor::Utf16ToUtf8(argv[i]));
        code = kandilor::RunCli(args, out, std::cerr, kandilor::NativeCliPlatform());
    } catch (const std::exception& error) {
        kandilor::WriteCliError(std::cerr, error.what());
    }
    return kandilor::CloseStandardOutput(code, standardOutput, std::cerr);
}
