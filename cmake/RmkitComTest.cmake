# rmkit_add_com_test(<NAME> <TARGET> [ARGS <word>...] [KEYS <key>...]
#                    [STDIN <file>] [DIR <folder>] [EXPECT_OUTPUT <file>] [EXPECT_SCREEN <file>]
#                    [EXPECT_STATUS <n>])
#
# A CTest test that runs the .COM program of <TARGET> (made by
# rmkit_add_dos_program) with rmkit-run, on a 16-bit CPU emulator inside the
# simulated PC, and passes when it does what is expected:
#   ARGS           its command line, the words joined by blanks
#   KEYS           keys typed one each time it waits for a key ("a", "Esc",
#                  "Enter", "F1", "Space"; rmkit-run --help lists them)
#   STDIN          standard input redirected from this file; without it the
#                  console, at which nothing is typed
#   DIR            drive C is this host folder, read-only (rmkit-run --dir);
#                  without it an empty disk in memory
#   EXPECT_OUTPUT  a file holding its standard output byte for byte
#   EXPECT_SCREEN  a file holding the text screen as the run leaves it, as
#                  rmkit-run --screen writes it (25 lines, code page 437 as
#                  UTF-8, trailing blanks dropped); a screen that differs
#                  names its first row and column that differ and shows both rows
#   EXPECT_STATUS  its exit status (default 0)
# A run that faults, stalls or runs past its limit fails with the runner's
# line saying where. Relative files are taken from the current source
# folder. Without rmkit-run (rmkit built without Unicorn 2) or without the
# target (no 16-bit g++) it adds no test and says so once.
include_guard(GLOBAL)

function(rmkit_add_com_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "STDIN;DIR;EXPECT_OUTPUT;EXPECT_SCREEN;EXPECT_STATUS" "ARGS;KEYS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rmkit_add_com_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}; "
                        "expected ARGS, KEYS, STDIN, DIR, EXPECT_OUTPUT, EXPECT_SCREEN, EXPECT_STATUS")
  endif()
  if(NOT TARGET rmkit::run OR NOT TARGET ${target})
    get_property(told GLOBAL PROPERTY RMKIT_COM_TEST_TOLD)
    if(NOT told)
      if(NOT TARGET rmkit::run)
        message(STATUS "rmkit: this rmkit has no rmkit-run (built without Unicorn 2, Debian "
                       "libunicorn-dev); the tests of .COM programs are not added")
      else()
        message(STATUS "rmkit: no ${target} to test (no DOS programs built here); "
                       "the tests of .COM programs are not added")
      endif()
      set_property(GLOBAL PROPERTY RMKIT_COM_TEST_TOLD TRUE)
    endif()
    return()
  endif()
  if(NOT DEFINED arg_EXPECT_STATUS)
    set(arg_EXPECT_STATUS 0)
  endif()
  set(command $<TARGET_FILE:rmkit::run> $<TARGET_PROPERTY:${target},RMKIT_DOS_IMAGE>
              --expect-status ${arg_EXPECT_STATUS})
  if(arg_KEYS)
    list(JOIN arg_KEYS " " keys)
    list(APPEND command --keys ${keys})
  endif()
  foreach(option STDIN DIR EXPECT_OUTPUT EXPECT_SCREEN)
    if(arg_${option})
      get_filename_component(file ${arg_${option}} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      string(TOLOWER ${option} flag)
      string(REPLACE "_" "-" flag ${flag})
      list(APPEND command --${flag} ${file})
    endif()
  endforeach()
  add_test(NAME ${name} COMMAND ${command} -- ${arg_ARGS})
endfunction()
