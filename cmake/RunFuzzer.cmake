# Runs the list fuzzer (FUZZER, built in a tree with TESSIVO_FUZZ=ON) for SECONDS seconds on a
# fresh copy of the seed corpus (tests/fuzz/corpus/lists) in WORK_DIR/corpus. Fails on any
# finding; the input that caused it is kept in WORK_DIR/findings/. Inputs are at most 1 KiB:
# every line rule shows in far less, and the fuzzer gets through more than twice as many inputs
# as with 4 KiB.
# Run with -DFUZZER=... -DSOURCE_DIR=... -DWORK_DIR=... [-DSECONDS=60] -P.
if(NOT SECONDS)
  set(SECONDS 60)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/RunStep.cmake)

set(corpus ${WORK_DIR}/corpus)
set(findings ${WORK_DIR}/findings)
file(REMOVE_RECURSE ${corpus} ${findings})
file(MAKE_DIRECTORY ${findings})
file(COPY ${SOURCE_DIR}/tests/fuzz/corpus/lists/ DESTINATION ${corpus})
# A smaller quarantine and shorter allocation stacks than the defaults: the fuzzer allocates
# many small words, and this keeps it quick without losing what it looks for.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:malloc_context_size=8")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
run(${FUZZER} -max_total_time=${SECONDS} -max_len=1024 -timeout=10 -rss_limit_mb=1024
    -print_final_stats=1 -dict=${SOURCE_DIR}/tests/fuzz/lists.dict -artifact_prefix=${findings}/
    ${corpus})
