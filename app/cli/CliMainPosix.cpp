/*
 * Hands the arguments after the program's name to RunCli with the native platform; a standard
 * exception that escapes becomes an error line and kCliReadFailed.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Cli.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return kandilor::RunCli(args, std::cout, std::cerr, kandilor::NativeCliPlatform());
    } catch (const std::exception& error) {
        std::cerr << "kandilor-cli: " << error.what() << '\n';
        return kandilor::kCliReadFailed;
    }
}
