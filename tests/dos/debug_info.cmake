# Run by CTest: a DOS program built as by default keeps the debug
# information of its own source in the ELF image, one built with -g0 does
# not, and their .COM files are the same byte for byte.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${DEBUG_TARGET} ${PLAIN_TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the build failed:\n${output}")
endif()
file(STRINGS ${DEBUG_ELF} sections REGEX "^\\.debug_info$")
if(NOT sections)
  message(FATAL_ERROR "${DEBUG_ELF} has no .debug_info")
endif()
# The program's source file is named in the debug information only when
# its own compile had it.
file(STRINGS ${DEBUG_ELF} named REGEX "${SOURCE}")
if(NOT named)
  message(FATAL_ERROR "${DEBUG_ELF} has no debug information of ${SOURCE}")
endif()
file(STRINGS ${PLAIN_ELF} named REGEX "${SOURCE}")
if(named)
  message(FATAL_ERROR "${PLAIN_ELF}, built with -g0, names ${SOURCE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DEBUG_IMAGE} ${PLAIN_IMAGE}
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${DEBUG_IMAGE} differs from ${PLAIN_IMAGE}")
endif()
