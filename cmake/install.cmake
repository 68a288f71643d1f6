# Installs the toolkit so other CMake projects can use find_package(rmkit):
# rmkit::rmkit (the core), rmkit::devices (the device models) and
# rmkit::host (the Linux terminal provider).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(rmkit_devices PROPERTIES EXPORT_NAME devices OUTPUT_NAME rmkit-devices)
set_target_properties(rmkit_host PROPERTIES EXPORT_NAME host OUTPUT_NAME rmkit-host)

install(TARGETS rmkit_core rmkit_devices rmkit_host EXPORT rmkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS rmkit-pager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB RMKIT_PROVIDER_HEADERS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/platform/devices/*.h
  ${PROJECT_SOURCE_DIR}/platform/host/*.h)
foreach(header ${RMKIT_CORE_HEADERS} ${RMKIT_PROVIDER_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rmkit/${dir})
endforeach()

install(EXPORT rmkitTargets NAMESPACE rmkit:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rmkit)
configure_package_config_file(cmake/rmkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rmkit)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/rmkitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rmkit)
