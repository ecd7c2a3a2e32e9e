# cmake -DOBJDUMP=... -DBINARY=... -DSYSTEM_DLL_DIR=... -P CheckImports.cmake
# Fails when BINARY imports a DLL that is not part of Windows. Kandilor ships
# as lone executables: a MinGW runtime DLL (libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll) would be missing on the user's
# machine. Wine's own DLL folder (SYSTEM_DLL_DIR) stands for the system DLLs;
# it also holds a few redistributable ones (msvcp140.dll) that a MinGW program
# never imports.
foreach(var OBJDUMP BINARY SYSTEM_DLL_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckImports.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${BINARY}"
                OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${BINARY}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" entries "${headers}")
if(NOT entries)
  message(FATAL_ERROR "${BINARY} imports no DLL at all; objdump output not understood")
endif()
set(foreign "")
foreach(entry ${entries})
  string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dllLower)
  if(dllLower MATCHES "^lib" OR NOT EXISTS "${SYSTEM_DLL_DIR}/${dllLower}")
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  list(JOIN foreign ", " foreignText)
  message(FATAL_ERROR "${BINARY} needs DLLs that Windows does not have: ${foreignText}")
endif()
list(LENGTH entries count)
message(STATUS "${BINARY}: ${count} system DLLs")
