# Run by CTest: builds a DOS target and checks the value its link map gives
# a linker symbol.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the build failed:\n${output}")
endif()
file(STRINGS ${MAP} lines REGEX " ${SYMBOL} = ")
if(NOT lines MATCHES "^ *0x0*([0-9a-f]+) +${SYMBOL} = ")
  message(FATAL_ERROR "${MAP} does not define ${SYMBOL}: ${lines}")
endif()
if(NOT "0x${CMAKE_MATCH_1}" STREQUAL "${VALUE}")
  message(FATAL_ERROR "${SYMBOL} is 0x${CMAKE_MATCH_1}, not ${VALUE}")
endif()
