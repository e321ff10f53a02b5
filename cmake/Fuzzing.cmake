# The libFuzzer targets of tests/fuzz, built by clang++ in a tree of their own (<build>/fuzz, configured
# with ORVANE_FUZZ=ON) as part of this build, and one CTest entry per target, fuzz_<target>, that runs
# it for ORVANE_FUZZ_SECONDS from its seed corpus tests/fuzz/<target>/. Every seed (the regression
# inputs among them) is run first, so a fault found once fails the test again until it is fixed.
#
# Without a clang++ that has libFuzzer (Debian: clang and libclang-rt-dev, see tools/install-deps.sh)
# the targets are left out with a notice. A longer run: bench/README.md.
include(ExternalProject)

set(ORVANE_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs in the tests")
set(ORVANE_FUZZ_JOBS 4 CACHE STRING "Parallel jobs of the fuzz targets' build")

set(orvane_fuzz_default OFF)
find_program(ORVANE_FUZZ_CXX NAMES clang++-14 clang++)
if(ORVANE_FUZZ_CXX AND NOT ORVANE_SANITIZE)
  execute_process(COMMAND ${ORVANE_FUZZ_CXX} -print-file-name=libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a
                  OUTPUT_VARIABLE orvane_fuzz_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${orvane_fuzz_runtime}" AND EXISTS "${orvane_fuzz_runtime}")
    set(orvane_fuzz_default ON)
  endif()
endif()
option(ORVANE_BUILD_FUZZERS "Build and run the libFuzzer targets (needs clang++ with libFuzzer)" ${orvane_fuzz_default})

if(NOT ORVANE_BUILD_FUZZERS)
  if(NOT ORVANE_SANITIZE)
    message(STATUS "Fuzz targets not built: no clang++ with libFuzzer (tools/install-deps.sh installs it)")
  endif()
  return()
endif()

set(ORVANE_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(fuzzers
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ORVANE_FUZZ_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DORVANE_FUZZ=ON -DCMAKE_CXX_COMPILER=${ORVANE_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DORVANE_WERROR=${ORVANE_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ORVANE_FUZZ_DIR} -j ${ORVANE_FUZZ_JOBS}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

file(GLOB orvane_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(src ${orvane_fuzz_sources})
  get_filename_component(target ${src} NAME_WE)
  add_test(NAME fuzz_${target}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/fuzz/run.sh ${ORVANE_FUZZ_DIR}/tests/fuzz/fuzz_${target}
                   ${PROJECT_SOURCE_DIR}/tests/fuzz/${target} ${ORVANE_FUZZ_DIR}/work/${target} ${ORVANE_FUZZ_SECONDS})
  set_tests_properties(fuzz_${target} PROPERTIES LABELS fuzz TIMEOUT 300)
endforeach()
