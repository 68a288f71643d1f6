# How this project's own targets are set up; none of it is installed.

# The warnings of every target this project compiles, library, program,
# test, benchmark and fuzzer alike (the DOS programs take theirs from
# RmkitDos.cmake). In a build of rmkit's own, configure fails naming a
# target that was not given them.
function(rmkit_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion)
  set_target_properties(${target} PROPERTIES RMKIT_WARNINGS ON)
endfunction()

function(_rmkit_check_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(warned ${target} RMKIT_WARNINGS)
    if(type MATCHES "LIBRARY$|^EXECUTABLE$" AND NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT warned)
      message(FATAL_ERROR "rmkit: target ${target} (${directory}) has no rmkit_warnings(${target})")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _rmkit_check_warnings(${subdirectory})
  endforeach()
endfunction()

# libFuzzer targets (RMKIT_FUZZ) need clang's -fsanitize=fuzzer. In a fuzz
# build every library is compiled with the sanitizers too, so
# AddressSanitizer sees every access the routines make, not only the
# harness's, and the libraries whose branches libFuzzer steers by with
# coverage; every program that links them then links the sanitizer runtimes
# too. Another build gets none of it.
if(RMKIT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RMKIT_FUZZ=ON needs clang (libFuzzer); configure with "
                      "-DCMAKE_CXX_COMPILER=clang++")
endif()
set(RMKIT_FUZZ_SANITIZERS address,undefined)
set(RMKIT_FUZZ_CHECKS -fsanitize=${RMKIT_FUZZ_SANITIZERS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)

# Installed headers lie under include/rmkit/, where a program includes them
# from, in this tree and installed alike. Headers that are not installed stay
# beside their sources in src/, reached by their path below it
# ("platform/host/os.h") through a private include folder.
set(RMKIT_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/include)
set(RMKIT_PRIVATE_DIR ${PROJECT_SOURCE_DIR}/src)

# Gives `target` its installed headers, named by their path below include/rmkit/.
function(rmkit_public_headers target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  list(TRANSFORM ARGN PREPEND ${RMKIT_INCLUDE_DIR}/rmkit/ OUTPUT_VARIABLE files)
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${RMKIT_INCLUDE_DIR} FILES ${files})
endfunction()

# One library of the toolkit, installed and exported as rmkit::<name>:
#
#   rmkit_library(<target> NAME <name> [FILE <file name>] [COVERAGE]
#                 SOURCES <source>... [HEADERS <header below include/rmkit/>...]
#                 [PUBLIC <library>...] [PRIVATE <library>...])
#
# Its file is librmkit-<name> unless FILE names it; its headers are
# installed with it; its own sources reach the headers beside them in src/;
# it is given the project's warnings and, in a fuzz build, the sanitizers
# (COVERAGE: and libFuzzer's coverage). install.cmake installs every library
# set up here.
function(rmkit_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "COVERAGE" "NAME;FILE" "SOURCES;HEADERS;PUBLIC;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "rmkit_library(${target}): needs NAME and SOURCES; "
                        "unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FILE)
    set(arg_FILE rmkit-${arg_NAME})
  endif()
  add_library(${target} ${arg_SOURCES})
  add_library(rmkit::${arg_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_NAME} OUTPUT_NAME ${arg_FILE})
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PRIVATE ${RMKIT_PRIVATE_DIR})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  if(arg_HEADERS)
    rmkit_public_headers(${target} ${arg_HEADERS})
  endif()
  rmkit_warnings(${target})
  if(RMKIT_FUZZ)
    target_compile_options(${target} PRIVATE ${RMKIT_FUZZ_CHECKS})
    if(arg_COVERAGE)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    target_link_options(${target} INTERFACE -fsanitize=${RMKIT_FUZZ_SANITIZERS})
  endif()
  set_property(GLOBAL APPEND PROPERTY RMKIT_LIBRARIES ${target})
endfunction()
