# Installs the toolkit so other CMake projects can use find_package(rmkit):
# every library set up with rmkit_library (the core rmkit::rmkit, the device
# models, the providers, the screen and, where Unicorn was found, the .COM
# runner rmkit::emu), each as rmkit::<name> with its public headers under
# include/rmkit, and rmkit-run.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Every library rmkit_library set up (cmake/targets.cmake).
get_property(installed_libraries GLOBAL PROPERTY RMKIT_LIBRARIES)
if(TARGET rmkit-run)
  # rmkit-run is exported too: rmkit_add_com_test runs it as rmkit::run.
  list(APPEND installed_libraries rmkit-run)
endif()

set(RMKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rmkit)
install(TARGETS ${installed_libraries} EXPORT rmkitTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET rmkit-pager)
  install(TARGETS rmkit-pager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT rmkitTargets NAMESPACE rmkit:: DESTINATION ${RMKIT_CMAKE_DIR})
get_property(RMKIT_EMU_WITH_LIBDW GLOBAL PROPERTY RMKIT_EMU_WITH_LIBDW)
if(NOT RMKIT_EMU_WITH_LIBDW)
  set(RMKIT_EMU_WITH_LIBDW FALSE)
endif()
configure_package_config_file(cmake/rmkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfig.cmake
  INSTALL_DESTINATION ${RMKIT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/rmkitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfig.cmake
  ${CMAKE_CURRENT_LIST_DIR}/RmkitUnicorn.cmake ${CMAKE_CURRENT_LIST_DIR}/RmkitLibdw.cmake
  ${CMAKE_CURRENT_LIST_DIR}/RmkitComTest.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/rmkitConfigVersion.cmake
  DESTINATION ${RMKIT_CMAKE_DIR})
