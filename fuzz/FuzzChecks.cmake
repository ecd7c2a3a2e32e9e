# The checks of the fuzz targets as one library, built by the fuzz targets
# and by the native replay test alike. Included from both places.
include_guard(GLOBAL)
include("${PROJECT_SOURCE_DIR}/tests/native/support/ReferenceLetterFill.cmake")

set(_kandilor_fuzz_dir "${PROJECT_SOURCE_DIR}/fuzz")
add_library(kandilor_fuzz_checks STATIC
  "${_kandilor_fuzz_dir}/FuzzTargets.cpp"
  "${_kandilor_fuzz_dir}/NumberTextCheck.cpp"
  "${_kandilor_fuzz_dir}/CurveInfoCheck.cpp"
  "${_kandilor_fuzz_dir}/SvgLoaderCheck.cpp"
  "${_kandilor_fuzz_dir}/DrawingModelCheck.cpp"
  "${_kandilor_fuzz_dir}/StandinRoundTrip.cpp"
  "${_kandilor_fuzz_dir}/LetterFillCheck.cpp"
  "${_kandilor_fuzz_dir}/WholeRoadCheck.cpp")
target_include_directories(kandilor_fuzz_checks PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(kandilor_fuzz_checks PUBLIC
  kandilor_estimate kandilor_corel kandilor_standin kandilor_svg kandilor_drawing
  kandilor_reference_fill)
