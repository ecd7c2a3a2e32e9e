# GoogleTest for the Windows suites, cross-compiled from Debian's sources (no
# download). Exposes the same GTest:: targets as find_package(GTest).
set(KANDILOR_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest sources to cross-compile for the Windows suites")
if(NOT EXISTS "${KANDILOR_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR
    "GoogleTest sources not found in ${KANDILOR_GOOGLETEST_SOURCE_DIR} "
    "(Debian package googletest; scripts/setup installs it)")
endif()

# gtest_force_shared_crt concerns MSVC's runtime only; with MinGW the
# toolchain's -static decides, and GoogleTest links into each suite.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)

# Our warnings-as-errors are for our code. GoogleTest keeps its own flags,
# and SYSTEM makes its headers system headers for the suites that include them.
get_directory_property(kandilorCompileOptions COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory("${KANDILOR_GOOGLETEST_SOURCE_DIR}"
                 "${CMAKE_CURRENT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${kandilorCompileOptions}")

foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
