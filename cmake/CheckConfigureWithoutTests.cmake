# Configures the project with testing off (BUILD_TESTING=OFF), as the play and package commands
# do, in a fresh folder where GoogleTest and Qt Test cannot be found: the configure step must
# pass, and nothing of the tests may be left in it. Run with -DSOURCE_DIR=... -DBINARY_DIR=...
# -DGENERATOR=... -P.
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DBUILD_TESTING=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Configuring with testing off needs GoogleTest or Qt Test:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -N
                OUTPUT_VARIABLE tests RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT tests MATCHES "Total Tests: 0")
  message(FATAL_ERROR "Tests are registered with testing off:\n${tests}")
endif()

file(GLOB build_files ${BINARY_DIR}/*.ninja ${BINARY_DIR}/Makefile)
foreach(f ${build_files})
  file(STRINGS ${f} test_lines REGEX "gtest|GTest|Qt6Test")
  if(test_lines)
    list(GET test_lines 0 first)
    message(FATAL_ERROR "The build with testing off still uses a test library (${f}):\n${first}")
  endif()
endforeach()
message(STATUS "Configured with testing off, without GoogleTest or Qt Test")
