# Answer benchmark: a key to the answer's result painted, and the longest time the window's
# thread does not answer during a game with the voice and the results on, under a private Xvfb,
# openbox, speech-dispatcher and sound server, with real X key events (XTEST).
# Run: cmake --build <build> --target bench_answer_run
#  (or: /usr/bin/python3 bench/answer.py <build>/bench/bench_answer [--runs N])
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(XCB IMPORTED_TARGET xcb)
endif()
if(NOT XCB_FOUND)
  message(STATUS "Answer benchmark skipped: the xcb library (pkg-config xcb) was not found")
  return()
endif()

add_executable(bench_answer ${CMAKE_CURRENT_LIST_DIR}/answerbench.cpp)
target_link_libraries(bench_answer PRIVATE tessivo_ui PkgConfig::XCB)
# With Qt Test, keys can also be handed to the native window as the widget tests do (--keys qt).
find_package(Qt6 QUIET COMPONENTS Test)
if(TARGET Qt6::Test)
  target_link_libraries(bench_answer PRIVATE Qt6::Test)
  target_compile_definitions(bench_answer PRIVATE TESSIVO_BENCH_QT_KEYS)
endif()

add_custom_target(bench_answer_run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/answer.py $<TARGET_FILE:bench_answer>
  DEPENDS bench_answer
  USES_TERMINAL
  COMMENT "Answer benchmark")
