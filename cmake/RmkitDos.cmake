# DOS .COM programs built with the machine's g++ in 16-bit mode (-m16) and
# linked against rmkit's DOS runtime: the start-up code, the DOS provider,
# the C++ runtime and the core, as one 16-bit archive, plus the linker
# script. The same file serves rmkit's own tree, a project that brings rmkit
# in with add_subdirectory or FetchContent, and the installed package; it
# finds the runtime through the target rmkit::dos and nothing else.
include_guard(GLOBAL)

set(RMKIT_DOS_CXX "" CACHE FILEPATH "g++ that builds the DOS programs (empty: g++ on the PATH)")

# Every DOS source is compiled with these; the program's own COMPILE_OPTIONS
# come after them. -malign-data=abi: tables of 32 bytes and more keep their
# own alignment instead of GCC's 32 for vector loads, which a 386 has not,
# and the image loses that padding. -fomit-frame-pointer: this g++ keeps EBP
# as a frame pointer in 16-bit code, and every function paid a frame and
# EBP-relative operands for it; the one BIOS service known to destroy BP
# keeps it itself. bench/RESULTS.md has what each saved.
# RMKIT_ONE_PROVIDER: the DOS provider is a program's only port, so its
# operations are bound at link time and those never called are dropped.
# -mregparm=3: the first three arguments in EAX, EDX and ECX, which saves
# the pushes and the 32-bit stack loads of every call; assembly that calls
# compiled code passes them so (the runtime's fault entries do).
# -freg-struct-return: a structure of up to four bytes (a KeyCode, a
# DosResult) comes back in EAX, not through memory the caller lends.
# -g: the ELF beside the .COM carries the debug information (the image is
# the same without it); a program's COMPILE_OPTIONS -g0 turns it off.
function(_rmkit_dos_flags result)
  set(${result}
    -m16 -march=i386 -g -std=c++20 -ffreestanding -fno-exceptions -fno-rtti -fno-pic
    -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector
    -fcf-protection=none -mpreferred-stack-boundary=2 -Os -ffunction-sections -fdata-sections
    -falign-functions=1 -falign-jumps=1 -falign-loops=1 -falign-labels=1 -malign-data=abi
    -fomit-frame-pointer -mregparm=3 -freg-struct-return -DRMKIT_ONE_PROVIDER
    -Wall -Wextra
    PARENT_SCOPE)
endfunction()

# The runtime and the core include no header beyond the compiler's own
# (<stdint.h>, <stddef.h>), which need no C library: a g++ without the
# 32-bit C library headers (Debian's g++-multilib) builds them, and a header
# that needs them fails on every machine alike, not only on such a one.
function(_rmkit_dos_runtime_flags result)
  get_property(include GLOBAL PROPERTY RMKIT_DOS_COMPILER_INCLUDE)
  set(${result} -nostdinc -isystem ${include} PARENT_SCOPE)
endfunction()

# A program's own sources join the link-time optimisation when this g++
# runs the constructors of globals of its units in the reverse of the order
# the link reads them: GCC merges them into one function, the last unit's
# first, so that libraries are initialised before what uses them. The
# program's objects are then linked in reverse and its globals are still
# constructed in the order of its sources. Probed by linking two units so
# and reading which of the two functions their constructors call comes
# first; a g++ that does otherwise builds the sources without -flto, saying
# so, and the order holds there too. Sets RMKIT_DOS_PROGRAM_LTO.
function(_rmkit_dos_probe_constructor_order compiler probe flags link_options)
  find_program(RMKIT_DOS_OBJDUMP NAMES objdump)
  file(WRITE ${probe}/first.cpp
    "extern \"C\" void rmkit_probe_first();\n"
    "struct First { First() { rmkit_probe_first(); } } first;\n")
  file(WRITE ${probe}/second.cpp
    "extern \"C\" void rmkit_probe_second();\n"
    "struct Second { Second() { rmkit_probe_second(); } } second;\n")
  # Outside the optimisation, so that the calls stay calls.
  file(WRITE ${probe}/called.cpp
    "extern \"C\" void rmkit_probe_first() { asm volatile(\"\"); }\n"
    "extern \"C\" void rmkit_probe_second() { asm volatile(\"\"); }\n"
    "extern \"C\" void _start() {}\n")
  set(order)
  if(RMKIT_DOS_OBJDUMP)
    execute_process(
      COMMAND ${compiler} ${flags} -flto -c first.cpp
      COMMAND ${compiler} ${flags} -flto -c second.cpp
      COMMAND ${compiler} ${flags} -c called.cpp
      WORKING_DIRECTORY ${probe} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
    if(results STREQUAL "0;0;0")
      execute_process(
        COMMAND ${compiler} ${flags} -flto -static -nostdlib ${link_options} -o order
                second.o first.o called.o
        WORKING_DIRECTORY ${probe} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
      if(result EQUAL 0)
        execute_process(COMMAND ${RMKIT_DOS_OBJDUMP} -d -M i8086 order
          WORKING_DIRECTORY ${probe} OUTPUT_VARIABLE code ERROR_QUIET)
        string(REGEX MATCHALL "(call|jmp)[a-z]*[ \t]+[0-9a-f]+ <rmkit_probe_[a-z]+>" calls "${code}")
        foreach(call ${calls})
          string(REGEX REPLACE ".*<rmkit_probe_([a-z]+)>" "\\1" called "${call}")
          list(APPEND order ${called})
        endforeach()
      endif()
    endif()
  endif()
  if(order STREQUAL "first;second")
    set_property(GLOBAL PROPERTY RMKIT_DOS_PROGRAM_LTO TRUE)
  else()
    set_property(GLOBAL PROPERTY RMKIT_DOS_PROGRAM_LTO FALSE)
    message(STATUS "rmkit: this g++'s link-time optimisation was not seen to run constructors "
                   "in the reverse of the link order (objdump: '${RMKIT_DOS_OBJDUMP}', calls "
                   "seen: '${order}'); a DOS program's own sources are compiled without it, "
                   "larger and slower, so that its globals keep the order of its sources")
  endif()
endfunction()

# The compiler, its own header folder, objcopy and the linker options this
# ld takes, as global properties, when the compiler builds and links 16-bit
# freestanding C++ as the runtime is built; the compiler empty otherwise.
# Once per configure.
function(_rmkit_dos_find_toolchain)
  set(compiler ${RMKIT_DOS_CXX})
  if(NOT compiler)
    find_program(RMKIT_DOS_DEFAULT_CXX NAMES g++)
    set(compiler ${RMKIT_DOS_DEFAULT_CXX})
  endif()
  # The machine's own, as the compiler is: a cross-compiling project's
  # CMAKE_OBJCOPY may not know 32-bit x86 objects.
  find_program(RMKIT_DOS_OBJCOPY NAMES objcopy)
  set(objcopy ${RMKIT_DOS_OBJCOPY})
  set(works FALSE)
  set(link_options)
  if(compiler AND objcopy)
    execute_process(COMMAND ${compiler} -print-file-name=include
      OUTPUT_VARIABLE compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${compiler_include}")
      set(compiler_include "")
    endif()
    set_property(GLOBAL PROPERTY RMKIT_DOS_COMPILER_INCLUDE ${compiler_include})
  endif()
  if(compiler_include)
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/rmkit_dos_probe)
    file(WRITE ${probe}/probe.cpp
      "#include <stddef.h>\n#include <stdint.h>\n"
      "extern \"C\" uint32_t _start(uint16_t segment) { return uint32_t{segment} << 4; }\n")
    _rmkit_dos_flags(flags)
    _rmkit_dos_runtime_flags(runtime_flags)
    # ld before 2.39 knows neither the warning nor the option.
    foreach(quiet -Wl,--no-warn-rwx-segments "")
      execute_process(
        COMMAND ${compiler} ${flags} ${runtime_flags} -static -nostdlib ${quiet} -o probe probe.cpp
        WORKING_DIRECTORY ${probe} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
      if(result EQUAL 0)
        set(works TRUE)
        set(link_options ${quiet})
        break()
      endif()
    endforeach()
  endif()
  if(works)
    set_property(GLOBAL PROPERTY RMKIT_DOS_COMPILER ${compiler})
    set_property(GLOBAL PROPERTY RMKIT_DOS_OBJCOPY ${objcopy})
    set_property(GLOBAL PROPERTY RMKIT_DOS_LINK_OPTIONS ${link_options})
    # A program's own sources may include the C++ library's freestanding
    # headers, which reach the C library's.
    file(WRITE ${probe}/library.cpp "#include <new>\n")
    execute_process(COMMAND ${compiler} ${flags} -c -o library.o library.cpp
      WORKING_DIRECTORY ${probe} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(STATUS "rmkit: DOS programs are built, but one that includes a C++ library header "
                     "such as <new> or <type_traits> needs the 32-bit C library headers "
                     "(Debian's g++-multilib)")
    endif()
    _rmkit_dos_probe_constructor_order(${compiler} ${probe} "${flags};${runtime_flags}"
      "${link_options}")
  else()
    set_property(GLOBAL PROPERTY RMKIT_DOS_COMPILER "")
    message(STATUS "rmkit: no g++ here builds 16-bit freestanding C++ (g++ -m16) and objcopy; "
                   "DOS programs are not built")
  endif()
endfunction()
_rmkit_dos_find_toolchain()

# TRUE in `result` when DOS programs can be built here.
function(rmkit_dos_available result)
  get_property(compiler GLOBAL PROPERTY RMKIT_DOS_COMPILER)
  if(compiler)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Compiles each source for DOS to <object_dir>/<its path>.o, with -I for each
# of `include_dirs` and `options` after the common flags; `result` lists the
# objects. Paths outside `base` keep their place below the object folder
# with ".." spelled "__", as CMake itself names such objects.
function(_rmkit_dos_compile result object_dir base include_dirs options)
  get_property(compiler GLOBAL PROPERTY RMKIT_DOS_COMPILER)
  _rmkit_dos_flags(flags)
  list(REMOVE_DUPLICATES include_dirs)
  list(TRANSFORM include_dirs PREPEND -I)
  set(objects)
  foreach(source ${ARGN})
    # Headers may be listed, as with add_executable; they are not compiled.
    if(source MATCHES "\\.(h|hh|hpp|hxx|inc)$")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${base})
    file(RELATIVE_PATH relative ${base} ${source})
    string(REPLACE "../" "__/" relative ${relative})
    set(object ${object_dir}/${relative}.o)
    get_filename_component(folder ${object} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    if(source MATCHES "\\.S$")
      set(source_flags -m16 -g)
    else()
      set(source_flags ${flags} ${options})
    endif()
    add_custom_command(OUTPUT ${object}
      COMMAND ${compiler} ${source_flags} ${include_dirs} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source} DEPFILE ${object}.d
      COMMENT "DOS: compiling ${relative}" VERBATIM COMMAND_EXPAND_LISTS)
    if(CMAKE_EXPORT_COMPILE_COMMANDS)
      _rmkit_dos_note_compile(${source} ${object} ${compiler} ${source_flags} ${include_dirs}
        -c ${source} -o ${object})
    endif()
    list(APPEND objects ${object})
  endforeach()
  set(${result} ${objects} PARENT_SCOPE)
endfunction()

# The DOS compiles in compile_commands.json, for the tools that read it
# (clangd, clang-tidy). CMake writes that file with what it compiles itself
# when it generates the build; a target of every build then adds the DOS
# entries noted here, once, so they are there after any build.
function(_rmkit_dos_note_compile source object)
  set(arguments)
  foreach(argument ${ARGN})
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    list(APPEND arguments "\"${argument}\"")
  endforeach()
  list(JOIN arguments ", " arguments)
  set_property(GLOBAL APPEND PROPERTY RMKIT_DOS_COMPILE_COMMANDS
    "{\"directory\": \"${CMAKE_CURRENT_BINARY_DIR}\", \"arguments\": [${arguments}], \"file\": \"${source}\", \"output\": \"${object}\"}")
  get_property(deferred GLOBAL PROPERTY RMKIT_DOS_COMPILE_COMMANDS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY RMKIT_DOS_COMPILE_COMMANDS_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _rmkit_dos_add_compile_commands)
  endif()
endfunction()

function(_rmkit_dos_add_compile_commands)
  get_property(entries GLOBAL PROPERTY RMKIT_DOS_COMPILE_COMMANDS)
  list(JOIN entries ",\n" entries)
  set(work ${CMAKE_BINARY_DIR}/CMakeFiles/rmkit_dos_compile_entries)
  file(WRITE ${work}/entries.json "${entries}")
  file(WRITE ${work}/add.cmake [=[
file(READ ${DATABASE} database)
file(READ ${ENTRIES} entries)
string(FIND "${database}" "${entries}" found)
if(found EQUAL -1)
  string(REGEX REPLACE "[ \n]*\\][ \n]*$" "" database "${database}")
  if(database MATCHES "^[ \n]*\\[[ \n]*$")
    file(WRITE ${DATABASE} "[\n${entries}\n]\n")
  else()
    file(WRITE ${DATABASE} "${database},\n${entries}\n]\n")
  endif()
endif()
]=])
  add_custom_target(rmkit_dos_compile_commands ALL
    COMMAND ${CMAKE_COMMAND} -DDATABASE=${CMAKE_BINARY_DIR}/compile_commands.json
            -DENTRIES=${work}/entries.json -P ${work}/add.cmake
    COMMENT "DOS: the compiles in compile_commands.json" VERBATIM)
endfunction()

# rmkit_add_dos_program(<NAME> SOURCES <file>...
#                       [STACK_SIZE <bytes>] [OUTPUT_DIRECTORY <dir>]
#                       [INCLUDE_DIRECTORIES <dir>...] [COMPILE_OPTIONS <option>...]
#                       [EXCLUDE_FROM_ALL])
#
# Builds <NAME>.COM, a DOS program, from the sources (relative paths are
# taken from the current source folder). One of them defines
# `void dos_program()` (<rmkit/platform/dos/program.h>), which the start-up
# calls once the globals are constructed, in the order of the sources;
# returning from it ends the program with status 0. The C++ sources are
# optimised with the runtime at the link (docs/programs.md, "C++ on DOS").
#   STACK_SIZE          bytes of stack at the top of the segment (default
#                       4096, at least 512, _RMKIT_DOS_MIN_STACK; rounded
#                       up to a multiple of 16), the interrupts' frames
#                       included; the link fails when code, data, BSS, the
#                       256-byte guard band below the stack and the stack
#                       exceed the 64 KiB segment. A function whose frame
#                       alone is larger is a compiler warning
#                       (-Wstack-usage); a program that runs past the
#                       stack's bottom ends with "stack overflow" and
#                       status 3 at its next DOS call, at the next timer
#                       tick or at its end
#   OUTPUT_DIRECTORY    where <NAME>.COM goes (default: the runtime output
#                       folder, else the current binary folder)
#   INCLUDE_DIRECTORIES folders searched before rmkit's headers
#   COMPILE_OPTIONS     extra g++ options for the program's own sources
#                       (they come last: -g0 drops the debug information,
#                       which every source is otherwise built with, but
#                       for the lines the link records; -fno-lto keeps
#                       them out of the link-time optimisation)
#   EXCLUDE_FROM_ALL    not built by default
# Creates the target dos_<name in lower case>, whose properties
# RMKIT_DOS_IMAGE, RMKIT_DOS_ELF and RMKIT_DOS_MAP hold the paths of the
# .COM and of the ELF image and link map it is copied from; both stay next
# to it (<NAME>.elf, <NAME>.map) with the symbols a debugger or an
# instruction count per function needs. Objects stay in the current binary
# folder; with CMAKE_EXPORT_COMPILE_COMMANDS on, their compiles are in
# compile_commands.json after a build. Where the 16-bit toolchain or the DOS
# runtime is missing, the function makes no target; rmkit_dos_available()
# tells beforehand.
# The smallest STACK_SIZE: the runtime's own deepest path (the command
# tail copied out and into the caller's storage, a message written from
# the divide-error handler) with room for the program's first frames.
set(_RMKIT_DOS_MIN_STACK 512)

function(rmkit_add_dos_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EXCLUDE_FROM_ALL" "STACK_SIZE;OUTPUT_DIRECTORY"
    "SOURCES;INCLUDE_DIRECTORIES;COMPILE_OPTIONS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "rmkit_add_dos_program(${name}): expected SOURCES <file>... and the "
                        "options STACK_SIZE, OUTPUT_DIRECTORY, INCLUDE_DIRECTORIES, "
                        "COMPILE_OPTIONS, EXCLUDE_FROM_ALL; got ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED arg_STACK_SIZE)
    set(arg_STACK_SIZE 4096)
  endif()
  if(NOT arg_STACK_SIZE MATCHES "^[1-9][0-9]*$" OR arg_STACK_SIZE GREATER 65535)
    message(FATAL_ERROR "rmkit_add_dos_program(${name}): STACK_SIZE must be a number of bytes "
                        "below 65536, not '${arg_STACK_SIZE}'")
  endif()
  if(arg_STACK_SIZE LESS _RMKIT_DOS_MIN_STACK)
    message(FATAL_ERROR "rmkit_add_dos_program(${name}): STACK_SIZE ${arg_STACK_SIZE} is below "
                        "the minimum of ${_RMKIT_DOS_MIN_STACK} bytes, what the runtime's own "
                        "deepest path needs with a margin")
  endif()
  # The stack pointer starts and stays even: the start-up puts it at a
  # 16-byte boundary and the stack's bottom lies on one too.
  math(EXPR stack_size "(${arg_STACK_SIZE} + 15) / 16 * 16")
  if(NOT stack_size EQUAL arg_STACK_SIZE)
    message(STATUS "rmkit_add_dos_program(${name}): STACK_SIZE ${arg_STACK_SIZE} rounded up "
                   "to ${stack_size}, a multiple of 16")
  endif()

  rmkit_dos_available(available)
  if(NOT available)
    return()
  endif()
  if(NOT TARGET rmkit::dos)
    get_property(told GLOBAL PROPERTY RMKIT_DOS_NO_RUNTIME_TOLD)
    if(NOT told)
      message(STATUS "rmkit: this rmkit has no DOS runtime (built with RMKIT_DOS off or "
                     "without the 16-bit toolchain); DOS programs are not built")
      set_property(GLOBAL PROPERTY RMKIT_DOS_NO_RUNTIME_TOLD TRUE)
    endif()
    return()
  endif()

  get_property(compiler GLOBAL PROPERTY RMKIT_DOS_COMPILER)
  get_property(objcopy GLOBAL PROPERTY RMKIT_DOS_OBJCOPY)
  get_property(link_options GLOBAL PROPERTY RMKIT_DOS_LINK_OPTIONS)
  # The runtime's intermediate code is compiled at the link, with the
  # flags it was compiled with.
  _rmkit_dos_flags(flags)
  get_target_property(archive rmkit::dos RMKIT_DOS_ARCHIVE)
  get_target_property(linker_script rmkit::dos RMKIT_DOS_LINKER_SCRIPT)
  get_target_property(rmkit_includes rmkit::dos RMKIT_DOS_INCLUDE_DIRECTORIES)

  if(arg_OUTPUT_DIRECTORY)
    get_filename_component(output_dir ${arg_OUTPUT_DIRECTORY} ABSOLUTE
      BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  elseif(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(output_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  else()
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/rmkit_dos/${name})
  set(includes)
  foreach(folder ${arg_INCLUDE_DIRECTORIES})
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND includes ${folder})
  endforeach()
  list(APPEND includes ${rmkit_includes})
  # The program's own sources join the runtime's link-time optimisation
  # unless the toolchain's probe found it would break their constructors'
  # order, or COMPILE_OPTIONS ends it with -fno-lto (the last of -flto and
  # -fno-lto decides, as for g++).
  get_property(probed_lto GLOBAL PROPERTY RMKIT_DOS_PROGRAM_LTO)
  set(lto ${probed_lto})
  foreach(option ${arg_COMPILE_OPTIONS})
    if(option STREQUAL "-fno-lto")
      set(lto FALSE)
    elseif(option MATCHES "^-flto(=.*)?$")
      set(lto ${probed_lto})
    endif()
  endforeach()
  set(lto_option)
  if(lto)
    set(lto_option -flto)
  endif()
  # A frame larger than the whole stack is a warning at the function; with
  # -flto the link compiles the code, so the link has the option too.
  set(stack_warning -Wstack-usage=${stack_size})
  set(cxx_sources ${arg_SOURCES})
  list(FILTER cxx_sources EXCLUDE REGEX "\\.S$")
  set(asm_sources ${arg_SOURCES})
  list(FILTER asm_sources INCLUDE REGEX "\\.S$")
  _rmkit_dos_compile(cxx_objects ${work_dir} ${CMAKE_CURRENT_SOURCE_DIR} "${includes}"
    "-include;rmkit/platform/dos/program_prelude.h;${stack_warning};${lto_option};${arg_COMPILE_OPTIONS}"
    ${cxx_sources})
  _rmkit_dos_compile(asm_objects ${work_dir} ${CMAKE_CURRENT_SOURCE_DIR} "${includes}" ""
    ${asm_sources})
  # Constructors run in the order of the sources: GCC runs those of the
  # units it optimises together from the last unit the link reads to the
  # first, so those objects go in reverse. The units' code takes the place
  # of the first of them, so the lists of assembly sources, linked after
  # the compiled ones either way, run after theirs.
  if(lto)
    list(REVERSE cxx_objects)
  endif()
  set(objects ${cxx_objects} ${asm_objects})

  # Linked as ELF so that ld drops every section the program never reaches
  # and reverses old .ctors lists; objcopy then writes the flat image.
  set(elf ${output_dir}/${name}.elf)
  set(map ${output_dir}/${name}.map)
  set(image ${output_dir}/${name}.COM)
  # The old image goes first, so a link that fails leaves none to run.
  add_custom_command(OUTPUT ${image}
    BYPRODUCTS ${elf} ${map}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${image} ${elf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${compiler} ${flags} -flto -static -nostdlib -T ${linker_script}
            -Wl,--gc-sections -Wl,--orphan-handling=error -Wl,--build-id=none ${link_options}
            ${stack_warning} -Wl,--defsym=__stack_bytes=${stack_size} -Wl,-Map=${map}
            -o ${elf} ${objects} ${archive}
    COMMAND ${objcopy} -O binary ${elf} ${image}
    DEPENDS ${objects} ${archive} ${linker_script}
    COMMENT "DOS: linking ${name}.COM" VERBATIM)

  string(TOLOWER ${name} lower)
  set(all ALL)
  if(arg_EXCLUDE_FROM_ALL)
    set(all)
  endif()
  add_custom_target(dos_${lower} ${all} DEPENDS ${image})
  set_target_properties(dos_${lower} PROPERTIES
    RMKIT_DOS_IMAGE ${image} RMKIT_DOS_ELF ${elf} RMKIT_DOS_MAP ${map})
  get_target_property(runtime_build rmkit::dos RMKIT_DOS_BUILD_TARGET)
  if(runtime_build)
    add_dependencies(dos_${lower} ${runtime_build})
  endif()
endfunction()
