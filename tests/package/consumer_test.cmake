# Script run by CTest: install, configure and build the consumer, run it.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# A sanitized rmkit needs its consumer linked with the same runtimes.
set(flags "")
if(SANITIZE)
  set(flags -fsanitize=${SANITIZE})
endif()
step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${prefix}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
     -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_EXE_LINKER_FLAGS=${flags})
step(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

file(WRITE ${WORK_DIR}/input.txt "-2147483648\r\n")
# Through a file: execute_process would fold the dump's CR LF into LF.
execute_process(COMMAND ${WORK_DIR}/build/consumer
  INPUT_FILE ${WORK_DIR}/input.txt OUTPUT_FILE ${WORK_DIR}/output.txt RESULT_VARIABLE result TIMEOUT 20)
file(READ ${WORK_DIR}/output.txt out HEX)
set(expected "-2147483648 80000000 00000000\n1234:00A0  0D 0A 00 A0 00 08 00 A5 - 00 30 31 32 33 34 35 36  .........0123456\r\n")
file(WRITE ${WORK_DIR}/expected.txt "${expected}")
file(READ ${WORK_DIR}/expected.txt expected HEX)
if(NOT result EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "consumer gave status ${result}; compare ${WORK_DIR}/output.txt with ${WORK_DIR}/expected.txt")
endif()
