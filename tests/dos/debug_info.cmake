# Run by CTest: a DOS program built with -g keeps its debug sections in the
# ELF image, and its .COM is byte for byte the one built without -g.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${DEBUG_TARGET} ${PLAIN_TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the build failed:\n${output}")
endif()
file(STRINGS ${DEBUG_ELF} sections REGEX "^\\.debug_info$")
if(NOT sections)
  message(FATAL_ERROR "${DEBUG_ELF} has no .debug_info")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DEBUG_IMAGE} ${PLAIN_IMAGE}
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${DEBUG_IMAGE} differs from ${PLAIN_IMAGE}")
endif()
