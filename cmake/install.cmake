# Installs the toolkit so other CMake projects can use find_package(rmkit).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RMKIT_INSTALL_TARGETS rmkit_core)
foreach(extra rmkit_devices rmkit_host)
  if(TARGET ${extra})
    list(APPEND RMKIT_INSTALL_TARGETS ${extra})
  endif()
endforeach()

install(TARGETS ${RMKIT_INSTALL_TARGETS} EXPORT rmkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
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
