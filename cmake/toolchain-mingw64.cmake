# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model, so std::thread and std::mutex work). Every executable and DLL links
# the GCC runtime, libstdc++ and winpthread statically: the result needs only
# the DLLs that ship with Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KANDILOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KANDILOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KANDILOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KANDILOR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KANDILOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unicode Win32 APIs throughout (the W functions behind every macro), the
# Windows 10 API surface, and no min/max macros to break std::min in headers
# shared with the portable core.
set(KANDILOR_WINDOWS_DEFINES
    "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DNOMINMAX")
set(CMAKE_C_FLAGS_INIT "${KANDILOR_WINDOWS_DEFINES}")
set(CMAKE_CXX_FLAGS_INIT "${KANDILOR_WINDOWS_DEFINES}")
set(CMAKE_RC_FLAGS_INIT "-DUNICODE -D_UNICODE")

# -O2 rather than CMake's -O3 for Release: at -O3 GCC 12 raises false
# -Wrestrict alarms inside libstdc++'s std::string, which -Werror turns into
# failed builds. (CMake appends its -O3 to any *_INIT value, hence the cache.)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags (C)")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags (C++)")

# No link time in the PE headers: the same commit links to the same bytes,
# which the package's checksums rely on.
set(KANDILOR_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KANDILOR_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KANDILOR_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KANDILOR_STATIC_RUNTIME}")

# A program with a wmain or wWinMain entry point links with -municode:
#   target_link_options(kandilor PRIVATE -municode)

# Windows programs built here are run on Linux through Wine: CTest, test
# discovery and custom commands go through our wrapper, which keeps a Wine
# prefix of the build's own.
get_filename_component(KANDILOR_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${KANDILOR_SOURCE_ROOT}/scripts/wine-run;--prefix;${CMAKE_BINARY_DIR}/wine-prefix")
