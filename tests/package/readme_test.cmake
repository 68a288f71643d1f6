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

include(${CMAKE_CURRENT_LIST_DIR}/outside_project.cmake)
outside_configure(configure ${work}/source ${work}/build)
step(${configure} -DCMAKE_PREFIX_PATH=${PREFIX})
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
