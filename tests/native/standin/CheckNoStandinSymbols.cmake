# Fails when a shipped program carries anything of the stand-in: the call
# recording and fault injection exist for tests and must never reach a
# user. Lists the program's symbols with NM (nm -C, or the MinGW one for a
# Windows executable) and refuses any whose name holds "standin" in any
# case. A program whose symbols cannot be listed fails too, so a stripped
# binary is never passed unseen: the reader's own entry point must be found.
#
#   cmake -DNM=nm -DBINARY=path/to/kandilor-cli -P CheckNoStandinSymbols.cmake
if(NOT NM OR NOT BINARY)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> -DBINARY=<program> -P CheckNoStandinSymbols.cmake")
endif()
if(NOT EXISTS "${BINARY}")
  message(FATAL_ERROR "${BINARY} does not exist")
endif()
execute_process(COMMAND "${NM}" -C "${BINARY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} -C ${BINARY} failed (${result}): ${errors}")
endif()
if(NOT symbols MATCHES "kandilor::ReadCorelSelection")
  message(FATAL_ERROR "${BINARY}: no symbols to check (kandilor::ReadCorelSelection not listed)")
endif()
string(REGEX MATCHALL "[^\n]*[Ss][Tt][Aa][Nn][Dd][Ii][Nn][^\n]*" found "${symbols}")
if(found)
  list(LENGTH found count)
  list(SUBLIST found 0 10 shown)
  list(JOIN shown "\n  " shown)
  message(FATAL_ERROR "${BINARY} links ${count} stand-in symbols, e.g.:\n  ${shown}")
endif()
message(STATUS "${BINARY}: no stand-in symbol")
