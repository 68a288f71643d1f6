# How this project's own targets are set up; none of it is installed.

# Every library and program this project compiles is set up by
# rmkit_library or rmkit_program below (the DOS programs by RmkitDos.cmake):
# the same warnings, and in a fuzz build the sanitizers and libFuzzer's
# instrumentation. In a build of rmkit's own, configure fails naming a
# target that neither set up.
function(_rmkit_check_set_up directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(set_up ${target} RMKIT_SET_UP)
    if(type MATCHES "LIBRARY$|^EXECUTABLE$" AND NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT set_up)
      message(FATAL_ERROR "rmkit: target ${target} (${directory}) is set up by neither "
                          "rmkit_library nor rmkit_program")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _rmkit_check_set_up(${subdirectory})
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

# The one set-up of a target: warnings, and in a fuzz build what the kind
# of target needs. A library is compiled with the sanitizers, and programs
# that link it link their runtimes too; COVERAGE adds libFuzzer's coverage,
# FUZZER makes a program a libFuzzer target. Another build gets none of it.
function(_rmkit_set_up target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LIBRARY;COVERAGE;FUZZER" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion)
  set_target_properties(${target} PROPERTIES RMKIT_SET_UP ON)
  if(NOT RMKIT_FUZZ)
    return()
  endif()
  if(arg_LIBRARY OR arg_FUZZER)
    target_compile_options(${target} PRIVATE ${RMKIT_FUZZ_CHECKS})
  endif()
  if(arg_LIBRARY)
    target_link_options(${target} INTERFACE -fsanitize=${RMKIT_FUZZ_SANITIZERS})
  endif()
  if(arg_COVERAGE)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(arg_FUZZER)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# A library of the project:
#
#   rmkit_library(<target> [NAME <name> [FILE <file name>]] [STATIC | SHARED | OBJECT]
#                 [COVERAGE] SOURCES <source>... [HEADERS <header below include/rmkit/>...]
#                 [PUBLIC <library>...] [PRIVATE <library>...])
#
# With NAME, one of the toolkit's, installed and exported as rmkit::<name>:
# its file is librmkit-<name> unless FILE names it, and its headers are
# installed with it (install.cmake installs every library named so).
# Without, one of the project's own (the pager's, the tests', the
# benchmarks'), neither installed nor exported. Its own sources reach the
# headers beside them in src/; it is set up as every target is.
function(rmkit_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "COVERAGE;STATIC;SHARED;OBJECT" "NAME;FILE"
                        "SOURCES;HEADERS;PUBLIC;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES OR (NOT arg_NAME AND (arg_FILE OR arg_HEADERS)))
    message(FATAL_ERROR "rmkit_library(${target}): needs SOURCES, and NAME for FILE or HEADERS; "
                        "unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(type)
  foreach(kind STATIC SHARED OBJECT)
    if(arg_${kind})
      set(type ${kind})
    endif()
  endforeach()
  add_library(${target} ${type} ${arg_SOURCES})
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PRIVATE ${RMKIT_PRIVATE_DIR})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  set(coverage)
  if(arg_COVERAGE)
    set(coverage COVERAGE)
  endif()
  _rmkit_set_up(${target} LIBRARY ${coverage})
  if(NOT arg_NAME)
    return()
  endif()
  if(NOT arg_FILE)
    set(arg_FILE rmkit-${arg_NAME})
  endif()
  add_library(rmkit::${arg_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_NAME} OUTPUT_NAME ${arg_FILE})
  if(arg_HEADERS)
    rmkit_public_headers(${target} ${arg_HEADERS})
  endif()
  set_property(GLOBAL APPEND PROPERTY RMKIT_LIBRARIES ${target})
endfunction()

# A program of the project, made with add_executable: a tool, an example, a
# test or a benchmark.
#
#   rmkit_program(<target> [SHIPPED] [FUZZER])
#
# SHIPPED: one a user runs, which carries the C++ runtime with it, so that it
# starts in the time of a C program and does not depend on the installed
# libstdc++. FUZZER: a libFuzzer target (fuzz builds only). Set up as every
# target is.
function(rmkit_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHIPPED;FUZZER" "" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rmkit_program(${target}): unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_SHIPPED AND NOT RMKIT_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set(fuzzer)
  if(arg_FUZZER)
    set(fuzzer FUZZER)
  endif()
  _rmkit_set_up(${target} ${fuzzer})
endfunction()
