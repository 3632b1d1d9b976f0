# Configures, builds and runs the unit and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer. Run with -DSOURCE_DIR=... -DBINARY_DIR=... -DGENERATOR=... -P.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
include(${CMAKE_CURRENT_LIST_DIR}/RunStep.cmake)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug
    -DTESSIVO_SANITIZE=ON -DTESSIVO_E2E=OFF -DTESSIVO_SANITIZER_TEST=OFF -DTESSIVO_BENCH=OFF)
run(${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores})
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
run(${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure -L "unit|widget")
