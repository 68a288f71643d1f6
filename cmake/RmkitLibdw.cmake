# Finds elfutils' libdw and libelf (Debian: libdw-dev), through which the
# runner names a .COM program's faults by function and source line from the
# ELF image it was copied from: RMKIT_LIBDW_FOUND, RMKIT_LIBDW_LIBRARIES,
# RMKIT_LIBDW_INCLUDE_DIR.
include_guard(GLOBAL)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(RMKIT_LIBDW_PC QUIET libdw)
endif()
find_path(RMKIT_LIBDW_INCLUDE_DIR elfutils/libdwfl.h HINTS ${RMKIT_LIBDW_PC_INCLUDE_DIRS})
find_library(RMKIT_LIBDW_LIBRARY dw HINTS ${RMKIT_LIBDW_PC_LIBRARY_DIRS})
find_library(RMKIT_LIBELF_LIBRARY elf HINTS ${RMKIT_LIBDW_PC_LIBRARY_DIRS})
set(RMKIT_LIBDW_FOUND FALSE)
set(RMKIT_LIBDW_LIBRARIES)
if(EXISTS "${RMKIT_LIBDW_INCLUDE_DIR}/elfutils/libdwfl.h" AND RMKIT_LIBDW_LIBRARY AND RMKIT_LIBELF_LIBRARY)
  set(RMKIT_LIBDW_FOUND TRUE)
  set(RMKIT_LIBDW_LIBRARIES ${RMKIT_LIBDW_LIBRARY} ${RMKIT_LIBELF_LIBRARY})
endif()
