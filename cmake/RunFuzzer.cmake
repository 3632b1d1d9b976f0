# Configures the fuzzer's tree with clang (TESSIVO_FUZZ=ON), builds the list fuzzer and runs it
# for SECONDS seconds on a fresh copy of the seed corpus (tests/fuzz/corpus/lists). Fails on any
# finding; the input that caused it is kept in BINARY_DIR/findings/. Inputs are at most 1 KiB:
# every line rule shows in far less, and the fuzzer gets through more than twice as many inputs
# as with 4 KiB.
# Run with -DSOURCE_DIR=... -DBINARY_DIR=... -DGENERATOR=... [-DSECONDS=60] -P.
if(NOT SECONDS)
  set(SECONDS 60)
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
include(${CMAKE_CURRENT_LIST_DIR}/RunStep.cmake)
find_program(CLANGXX clang++ REQUIRED)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_CXX_COMPILER=${CLANGXX} -DTESSIVO_FUZZ=ON)
run(${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores} --target list_fuzzer)

set(corpus ${BINARY_DIR}/corpus)
set(findings ${BINARY_DIR}/findings)
file(REMOVE_RECURSE ${corpus} ${findings})
file(MAKE_DIRECTORY ${findings})
file(COPY ${SOURCE_DIR}/tests/fuzz/corpus/lists/ DESTINATION ${corpus})
# A smaller quarantine and shorter allocation stacks than the defaults: the fuzzer allocates
# many small words, and this keeps it quick without losing what it looks for.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:malloc_context_size=8")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
run(${BINARY_DIR}/tests/fuzz/list_fuzzer -max_total_time=${SECONDS} -max_len=1024 -timeout=10
    -rss_limit_mb=1024 -print_final_stats=1 -dict=${SOURCE_DIR}/tests/fuzz/lists.dict
    -artifact_prefix=${findings}/ ${corpus})
