# Run by CTest: the program and CMakeLists.txt that the README's "Your own
# program" section shows, built as written against the installed package and
# run once.
file(READ ${README} readme)
string(FIND "${readme}" "## Your own program" start)
string(SUBSTRING "${readme}" ${start} -1 section)

# The text of the first fenced block of `language` in the section.
function(fenced_block language result)
  string(FIND "${section}" "```${language}\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "no ${language} block in the README's section")
  endif()
  string(LENGTH "```${language}\n" fence)
  math(EXPR open "${open} + ${fence}")
  string(SUBSTRING "${section}" ${open} -1 rest)
  string(FIND "${rest}" "```" close)
  string(SUBSTRING "${rest}" 0 ${close} block)
  set(${result} "${block}" PARENT_SCOPE)
endfunction()

set(work ${WORK_DIR}/readme)
file(REMOVE_RECURSE ${work})
fenced_block(cpp program)
fenced_block(cmake lists)
file(WRITE ${work}/source/show_hex.cpp "${program}")
file(WRITE ${work}/source/CMakeLists.txt "${lists}")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()
set(flags "")
if(SANITIZE)
  set(flags -fsanitize=${SANITIZE})
endif()
step(${CMAKE_COMMAND} -S ${work}/source -B ${work}/build -DCMAKE_PREFIX_PATH=${PREFIX}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_EXE_LINKER_FLAGS=${flags})
step(${CMAKE_COMMAND} --build ${work}/build)

file(WRITE ${work}/input.txt "255\r\n")
# Through a file: execute_process would fold CR LF into LF.
execute_process(COMMAND ${work}/build/show-hex INPUT_FILE ${work}/input.txt
  OUTPUT_FILE ${work}/output.txt RESULT_VARIABLE result TIMEOUT 20)
file(READ ${work}/output.txt shown HEX)
file(WRITE ${work}/expected.txt "number? 000000FF\r\n")
file(READ ${work}/expected.txt expected HEX)
if(NOT result EQUAL 0 OR NOT shown STREQUAL expected)
  message(FATAL_ERROR "show-hex gave status ${result}; compare ${work}/output.txt with ${work}/expected.txt")
endif()
