# Strict warnings for every target of the project. Warnings become errors
# where the presets and CI ask for it (KANDILOR_WERROR); a plain build by a
# user or a packager, with a compiler we never saw, still builds.
add_compile_options(-Wall -Wextra -Wconversion -Wpedantic -Wshadow)
if(KANDILOR_WERROR)
  add_compile_options(-Werror)
endif()

# float-cast-overflow is not part of GCC's "undefined" group; a NaN or
# out-of-range double cast to an integer is exactly what must never happen.
if(KANDILOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()

# kandilor_library(NAME SOURCES... [DEPENDS libs...])
# One static library per unit; the include root is the repository, so code
# includes "geometry/LedGeometry.h" and never relies on the current folder.
function(kandilor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()
