# Compiler, linker and cache settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)   # the static layers end up inside the shared app library
set(CMAKE_CXX_VISIBILITY_PRESET hidden)   # the app library exports its entry point only
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# The test tree (tests built with the sanitizers). Every symbol stays visible there, which changes
# nothing in its test programs (they export nothing); the app library of this tree exports appMain
# alone, through its version script. Debug information is kept to lines and inlined frames: sanitizer
# stack traces still name files and lines, and the tree stays a few gigabytes although every test
# program holds the whole app (tests/CMakeLists.txt).
if(IVRA_BUILD_TESTS AND IVRA_SANITIZE)
  set(IVRA_TEST_TREE ON)
  set(CMAKE_CXX_VISIBILITY_PRESET default)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN OFF)
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
  # Thin archives: the static layers name their objects instead of holding a second copy of them.
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
else()
  set(IVRA_TEST_TREE OFF)
endif()
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()
# A library a program or library names but takes no symbol from is not recorded as needed, so it is not
# loaded at start.
add_link_options(LINKER:--as-needed)

add_compile_options(
  -Wall -Wextra
  -Werror=unused-result       # every Task is awaited or handed to detach()
  -Werror=return-type
  -Wno-missing-field-initializers)
# The test tree (tests with the sanitizers, what CI builds) takes every warning as an error, so the
# build stays free of them.
if(IVRA_BUILD_TESTS AND IVRA_SANITIZE)
  add_compile_options(-Werror)
endif()

# Optimised builds: -O2 rather than CMake's -O3, each function and datum in a section of its own so
# the linker drops what nothing uses. The program maps and keeps resident less code (the home with
# 200 modules: 7 MiB less), and -O3's extra inlining bought nothing the benchmarks could measure.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(LINKER:--gc-sections)
endif()

# The sanitizers, without the undefined-behaviour checks "null", "alignment" and "pointer-overflow":
# dereferencing null already stops the program with the address sanitizer's report and stack, this
# processor reads misaligned data correctly, and a pointer moved out of its object is caught by the
# address sanitizer where it is used. Those three checks made over half of the test tree's code, and
# "pointer-overflow" alone three quarters of its writable data: every test process pays for that data
# at its start and again when the leak checker scans it at exit.
if(IVRA_SANITIZE)
  set(IVRA_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize=null,alignment,pointer-overflow
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${IVRA_SANITIZER_FLAGS})
  add_link_options(${IVRA_SANITIZER_FLAGS})
endif()
