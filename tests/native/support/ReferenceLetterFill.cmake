#The straightforward letter fill, the yardstick of the property test and the
#benchmarks.Included from both places; never linked into the product.
include_guard(GLOBAL)
    add_library(kandilor_reference_fill STATIC "${CMAKE_CURRENT_LIST_DIR}/ReferenceLetterFill.cpp"
                                              "${CMAKE_CURRENT_LIST_DIR}/FillComparison.cpp"
                                              "${CMAKE_CURRENT_LIST_DIR}/LetterChecks.cpp")
        target_include_directories(kandilor_reference_fill PUBLIC "${PROJECT_SOURCE_DIR}")
            target_link_libraries(kandilor_reference_fill PUBLIC kandilor_geometry)
