# The letter fill's property test and the reader's fault sweep once more
# under valgrind's memcheck: the two suites that drive the most paths
# through the core. Sanitizers and valgrind exclude each other, so these
# tests exist only in a build without sanitizers (the memcheck preset,
# run by scripts/valgrind-check) and carry the label "valgrind".
if(KANDILOR_SANITIZE)
  return()
endif()
find_program(KANDILOR_VALGRIND valgrind)
if(NOT KANDILOR_VALGRIND)
  message(STATUS "valgrind not found: the memcheck tests are left out")
  return()
endif()

set(_kandilor_memcheck
  "${KANDILOR_VALGRIND}" --tool=memcheck --error-exitcode=1 --leak-check=full
  --track-origins=yes --quiet)
add_test(NAME memcheck.LetterFillProperty
  COMMAND ${_kandilor_memcheck} $<TARGET_FILE:geometry_tests> "--gtest_filter=LetterFillProperty.*")
add_test(NAME memcheck.ReaderFaultSweep
  COMMAND ${_kandilor_memcheck} $<TARGET_FILE:corel_tests> "--gtest_filter=ReaderFaultSweepTest.*")
set_tests_properties(memcheck.LetterFillProperty memcheck.ReaderFaultSweep
  PROPERTIES LABELS valgrind TIMEOUT 3600)
