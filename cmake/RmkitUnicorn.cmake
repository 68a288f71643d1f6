# Finds Unicorn 2, the CPU emulator rmkit::emu runs .COM programs on
# (Debian: libunicorn-dev), through pkg-config when there is one:
# RMKIT_UNICORN_FOUND, RMKIT_UNICORN_LIBRARY, RMKIT_UNICORN_INCLUDE_DIR.
# Unicorn 1 lacks the memory-mapped I/O the runner answers page 0 with.
include_guard(GLOBAL)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(RMKIT_UNICORN_PC QUIET unicorn>=2)
endif()
find_path(RMKIT_UNICORN_INCLUDE_DIR unicorn/unicorn.h HINTS ${RMKIT_UNICORN_PC_INCLUDE_DIRS})
find_library(RMKIT_UNICORN_LIBRARY unicorn HINTS ${RMKIT_UNICORN_PC_LIBRARY_DIRS})
set(RMKIT_UNICORN_FOUND FALSE)
if(EXISTS "${RMKIT_UNICORN_INCLUDE_DIR}/unicorn/unicorn.h" AND EXISTS "${RMKIT_UNICORN_LIBRARY}")
  file(STRINGS ${RMKIT_UNICORN_INCLUDE_DIR}/unicorn/unicorn.h mmio REGEX "uc_mmio_map")
  if(mmio)
    set(RMKIT_UNICORN_FOUND TRUE)
  endif()
endif()
