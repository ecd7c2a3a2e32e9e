include_guard(GLOBAL)

# kandilor_com_test(NAME SOURCES... DEPENDS libs... [LOCALE locale] [EXCLUSIVE]
#                   [PROPERTIES test properties...])
# A Windows suite that reaches the stand-in CorelDRAW through real COM. It
# knows where the stand-in's DLL and server program are (built before it),
# and with EXCLUSIVE takes the one lock every suite holds that registers
# classes, loads the in-process server or puts a server in the running
# object table: those suites would otherwise find each other's servers.
#
# It runs under the given Unix locale (en_US.UTF-8 by default), from which
# Wine takes the user's language and regional settings, and with them the
# system's message texts. Another locale gets a Wine prefix of its own:
# Wine keeps the regional settings in the user's registry, which every
# program of a session shares, so programs of two locales in one session
# would read each other's decimal separator. PROPERTIES are added to every
# test of the suite.
function(kandilor_com_test name)
  cmake_parse_arguments(ARG "EXCLUSIVE" "LOCALE" "SOURCES;DEPENDS;PROPERTIES" ${ARGN})
  if(NOT ARG_LOCALE)
    set(ARG_LOCALE en_US.UTF-8)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS}
    kandilor_wine_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    KANDILOR_FIXTURES_DIR="Z:${PROJECT_SOURCE_DIR}/tests/fixtures"
    KANDILOR_STANDIN_DLL="Z:$<TARGET_FILE:kandilor_standin_com_dll>"
    KANDILOR_STANDIN_SERVER="Z:$<TARGET_FILE:kandilor_standin_server>")
  add_dependencies(${name} kandilor_standin_com_dll kandilor_standin_server)
  if(NOT ARG_LOCALE STREQUAL "en_US.UTF-8")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "-" localeName "${ARG_LOCALE}")
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/scripts/wine-run;--prefix;${CMAKE_BINARY_DIR}/wine-prefix-${localeName}")
  endif()
  set(properties ENVIRONMENT LC_ALL=${ARG_LOCALE})
  if(ARG_EXCLUSIVE)
    list(APPEND properties RESOURCE_LOCK kandilor_standin_com)
  endif()
  list(APPEND properties ${ARG_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
endfunction()
