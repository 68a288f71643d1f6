# Installs rmkit_add_dos_program with the package, and the DOS runtime when
# this build has one: the 16-bit archive and the linker script in a folder
# of their own (no host linker should find them), program.h with the
# other headers. Included after install.cmake, whose RMKIT_CMAKE_DIR it uses.
set(RMKIT_DOS_RUNTIME_DIR ${CMAKE_INSTALL_LIBDIR}/rmkit-dos)
set(RMKIT_DOS_RUNTIME_INSTALLED FALSE)
if(TARGET rmkit_dos)
  set(RMKIT_DOS_RUNTIME_INSTALLED TRUE)
  get_target_property(archive rmkit_dos RMKIT_DOS_ARCHIVE)
  get_target_property(linker_script rmkit_dos RMKIT_DOS_LINKER_SCRIPT)
  install(FILES ${archive} ${linker_script} DESTINATION ${RMKIT_DOS_RUNTIME_DIR})
  install(TARGETS rmkit_dos FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/rmkitDosTargets.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/rmkitDosTargets.cmake @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rmkitDosTargets.cmake
  ${CMAKE_CURRENT_LIST_DIR}/RmkitDos.cmake DESTINATION ${RMKIT_CMAKE_DIR})
