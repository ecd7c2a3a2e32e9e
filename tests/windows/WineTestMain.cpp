// Entry point of the Windows suites. The C runtime writes text-mode streams,
// turning every "\n" into "\r\n"; CTest's test discovery reads the test list
// line by line and would keep the '\r' in every name. Binary streams keep the
// output byte-for-byte what the native suites print.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
