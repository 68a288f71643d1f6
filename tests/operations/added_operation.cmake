# Run by CTest: copies the sources, adds one operation to the list in the
# copy and compiles each place that must serve every operation, checking
# that each fails and names the operation. A place is compiled alone, for
# syntax only where that finds the fault; the DOS provider, which binds the
# operations at link time, by linking EVERYOP's one source against the
# runtime built from the unchanged sources.
set(operation probe_only)
string(REPLACE | ";" DOS_FLAGS "${DOS_FLAGS}")
string(REPLACE | ";" DOS_LINK_OPTIONS "${DOS_LINK_OPTIONS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/include ${SOURCE_DIR}/src ${SOURCE_DIR}/tests/dos/programs/every_operation.cpp
  DESTINATION ${WORK_DIR})
set(list ${WORK_DIR}/include/rmkit/platform/operations.def)
file(READ ${list} text)
string(FIND "${text}" "\n#undef RMKIT_PLATFORM_OP\n" end)
if(end EQUAL -1)
  message(FATAL_ERROR "${list} has no #undef RMKIT_PLATFORM_OP at its end")
endif()
string(SUBSTRING "${text}" 0 ${end} head)
string(SUBSTRING "${text}" ${end} -1 tail)
file(WRITE ${list}
  "${head}\nRMKIT_PLATFORM_OP(${operation}, uint16_t, (uint16_t word), (word), cpu_ns, (word), (result))${tail}")

set(failures)
# Compiles `source` with `compiler` and the arguments after it, and notes a
# failure unless the compile fails with output matching `reason`.
function(expect_failure place reason compiler)
  execute_process(COMMAND ${compiler} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    set(failures "${failures}\n${place} built with ${operation} added to the list" PARENT_SCOPE)
  elseif(NOT output MATCHES "${reason}")
    set(failures "${failures}\n${place} failed without saying '${reason}':\n${output}" PARENT_SCOPE)
  else()
    message(STATUS "${place}: ${CMAKE_MATCH_0}")
  endif()
endfunction()

set(host_flags -std=c++20 -fsyntax-only -I${WORK_DIR}/include -I${WORK_DIR}/src)
expect_failure("the simulated PC" "serve_${operation}" ${CXX} ${host_flags}
  src/platform/sim/sim_pc.cpp)
expect_failure("the host" "HostPort does not serve the platform operation ${operation}" ${CXX}
  ${host_flags} src/platform/host/host_port.cpp)
file(WRITE ${WORK_DIR}/reach.cpp "#include \"platform/emu/reach.h\"\n")
expect_failure("the emulator's services" "reaches the platform operation ${operation}" ${CXX}
  ${host_flags} reach.cpp)
# The call texts follow the list: they take the new operation as it is.
execute_process(COMMAND ${CXX} ${host_flags} src/platform/sim/call_text.cpp WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  set(failures "${failures}\nthe call texts failed with ${operation} added to the list:\n${output}")
endif()
if(DOS_CXX)
  execute_process(COMMAND ${DOS_CXX} ${DOS_FLAGS} -I${WORK_DIR}/include
      -include rmkit/platform/dos/program_prelude.h -c every_operation.cpp -o every_operation.o
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    set(failures "${failures}\nEVERYOP's source did not compile for DOS:\n${output}")
  else()
    expect_failure("the DOS provider" "undefined reference to `rmkit::PlatformPort::${operation}\\(" ${DOS_CXX}
      -m16 -static -nostdlib -T ${DOS_LINKER_SCRIPT} -Wl,--gc-sections ${DOS_LINK_OPTIONS}
      -o every_operation.elf every_operation.o ${DOS_ARCHIVE})
  endif()
else()
  message(STATUS "the DOS provider: not checked, DOS programs are not built here")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
