# Run by CTest: builds the template project examples/project as a user
# would, against rmkit installed to a scratch prefix (MODE installed) or with
# rmkit added as a subdirectory (MODE subdirectory), then runs its own tests.
set(work ${WORK_DIR}/${MODE})
file(REMOVE_RECURSE ${work})

include(${CMAKE_CURRENT_LIST_DIR}/outside_project.cmake)
outside_configure(configure ${TEMPLATE_DIR} ${work}/build)
if(MODE STREQUAL "installed")
  step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/prefix)
  step(${configure} -DCMAKE_PREFIX_PATH=${work}/prefix)
else()
  step(${configure} -DRMKIT_SOURCE_DIR=${SOURCE_DIR})
endif()
step(${CMAKE_COMMAND} --build ${work}/build -j 4)
step(${CMAKE_CTEST_COMMAND} --test-dir ${work}/build --output-on-failure)
if(MODE STREQUAL "subdirectory")
  # Inside another project rmkit builds its libraries only, and leaves the
  # output folders to that project.
  foreach(own tests bench examples app)
    if(EXISTS ${work}/build/rmkit/${own})
      message(FATAL_ERROR "rmkit built its ${own} inside the template")
    endif()
  endforeach()
  if(EXISTS ${work}/build/bin)
    message(FATAL_ERROR "rmkit set the template's output folder")
  endif()
endif()
if(DOS AND NOT EXISTS ${work}/build/SHOWNUM.COM)
  message(FATAL_ERROR "no SHOWNUM.COM in ${work}/build")
endif()
# The .COM's own tests, one rmkit_add_com_test call and a GoogleTest on
# run_com, are there both ways rmkit comes in, not left out quietly.
if(DOS AND EMU)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${work}/build -N OUTPUT_VARIABLE listed)
  foreach(test shownum_com ShownumCom.SameBytesAndStatusAsTheSourceOnTheSimulatedPc)
    if(NOT listed MATCHES " ${test}\n")
      message(FATAL_ERROR "the template's build has no test ${test}:\n${listed}")
    endif()
  endforeach()
endif()
