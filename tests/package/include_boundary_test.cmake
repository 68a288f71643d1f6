# Run by CTest: an outside project (include_boundary/) includes rmkit's
# headers, through the installed package (MODE installed, PREFIX) or through
# add_subdirectory (MODE subdirectory, SOURCE_DIR). An installed header
# compiles; a header that is not installed and the test suites' helpers are
# not found, either way, by any spelling that worked inside rmkit's tree.
set(work ${WORK_DIR}/include_boundary/${MODE})
file(REMOVE_RECURSE ${work})

# name | the include line | whether it compiles
set(cases
  "public|<rmkit/platform/host/host_main.h>|YES"
  "host_port|<rmkit/platform/host/host_port.h>|NO"
  "host_port_source_path|\"platform/host/host_port.h\"|NO"
  "initial_block|\"data/initial_block.h\"|NO"
  "dos_runtime|\"platform/dos/runtime.h\"|NO"
  "test_helper|\"common/case_name.h\"|NO"
  "test_helper_checkout_path|\"tests/common/case_name.h\"|NO")
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 header)
  file(WRITE ${work}/cases/${name}.cpp "#include ${header}\n")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/outside_project.cmake)
outside_configure(configure ${CMAKE_CURRENT_LIST_DIR}/include_boundary ${work}/build)
if(MODE STREQUAL "installed")
  step(${configure} -DCMAKE_PREFIX_PATH=${PREFIX} -DCASES_DIR=${work}/cases)
else()
  step(${configure} -DRMKIT_SOURCE_DIR=${SOURCE_DIR} -DCASES_DIR=${work}/cases)
endif()

set(wrong "")
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 header)
  list(GET case 2 compiles)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build --target ${name}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(compiles AND NOT result EQUAL 0)
    string(APPEND wrong "${header} did not compile:\n${out}${err}\n")
  elseif(NOT compiles AND result EQUAL 0)
    string(APPEND wrong "${header} compiled\n")
  elseif(NOT compiles AND NOT "${out}${err}" MATCHES "No such file or directory")
    string(APPEND wrong "${header} failed for another reason than not being found:\n${out}${err}\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
