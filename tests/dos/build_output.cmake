# Run by CTest: builds a DOS target of this tree and checks that the build
# succeeds or fails as BUILDS says, giving `REASON` (a regular expression).
# FRESH names an object removed first, so that its compiler warnings come
# again. With IMAGE, an image left by an earlier build, older than the sources, is
# put there first: a failed link must remove it, so nothing stale is run.
if(FRESH)
  file(REMOVE ${FRESH})
endif()
if(IMAGE)
  file(WRITE ${IMAGE} "stale")
  execute_process(COMMAND touch -d 2000-01-01 ${IMAGE} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(BUILDS AND NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} was not built:\n${output}")
elseif(NOT BUILDS AND result EQUAL 0)
  message(FATAL_ERROR "${TARGET} was built:\n${output}")
endif()
if(NOT output MATCHES "${REASON}")
  message(FATAL_ERROR "the build of ${TARGET} did not say '${REASON}':\n${output}")
endif()
if(NOT BUILDS AND IMAGE AND EXISTS ${IMAGE})
  message(FATAL_ERROR "the failed build left ${IMAGE}")
endif()
