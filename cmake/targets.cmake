# tight_spot_library(NAME SOURCES... [DEPS targets...]) declares one folder's library.
# Headers are included by their path from the repository root: "platform/core/engine.h".
function(tight_spot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tight_spot_test(NAME SOURCES... DEPS targets...) declares one GoogleTest executable run by CTest.
function(tight_spot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TIGHT_SPOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Tests that draw in software GL get two llvmpipe threads, not one per core: many run at once.
  # Their scratch files stay in this build folder, so checkouts testing side by side on one
  # machine never overwrite each other's pictures and files.
  set(scratch "${CMAKE_BINARY_DIR}/test-scratch")
  file(MAKE_DIRECTORY "${scratch}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT LP_NUM_THREADS=2 ENVIRONMENT_MODIFICATION TEST_TMPDIR=set:${scratch}/
    XDG_CACHE_HOME=set:${scratch}/cache)
endfunction()

# tight_spot_bench(NAME SOURCES... DEPS targets...) declares one Google Benchmark executable.
function(tight_spot_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY TIGHT_SPOT_BENCHES ${name})
endfunction()
