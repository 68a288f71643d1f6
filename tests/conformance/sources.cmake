# The conformance program's sources, for the host library and the DOS build.
set(RMKIT_CONFORMANCE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/conformance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checked_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_line_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_cases.cpp)
