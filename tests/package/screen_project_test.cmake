# Run by CTest: builds the outside project screen_project/ against rmkit
# installed to PREFIX and runs its tests. With DOS programs and the emulator
# its two screen tests of the .COM are there, not left out quietly.
set(work ${WORK_DIR}/screen_project)
file(REMOVE_RECURSE ${work})
include(${CMAKE_CURRENT_LIST_DIR}/outside_project.cmake)
outside_configure(configure ${CMAKE_CURRENT_LIST_DIR}/screen_project ${work})
step(${configure} -DCMAKE_PREFIX_PATH=${PREFIX})
step(${CMAKE_COMMAND} --build ${work} -j 4)
step(${CMAKE_CTEST_COMMAND} --test-dir ${work} --output-on-failure)
if(DOS AND EMU)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${work} -N OUTPUT_VARIABLE listed)
  foreach(test banner_screen banner_screen_differs)
    if(NOT listed MATCHES " ${test}\n")
      message(FATAL_ERROR "the project's build has no test ${test}:\n${listed}")
    endif()
  endforeach()
endif()
