# Start-up benchmark: the game's main window against a bare Qt Widgets window under Xvfb: time to
# the first painted frame, peak memory, and CPU time and wake-ups while idle.
# Run: cmake --build <build> --target bench_startup_run
#  (or: /usr/bin/python3 bench/startup.py --build <build>)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(XCB IMPORTED_TARGET xcb)
endif()
if(NOT XCB_FOUND)
  message(STATUS "Start-up benchmark skipped: the xcb library (pkg-config xcb) was not found")
  return()
endif()

add_executable(bench_startup_watch ${CMAKE_CURRENT_LIST_DIR}/startupwatch.cpp)
target_link_libraries(bench_startup_watch PRIVATE PkgConfig::XCB)

add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/barewindow.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

add_custom_target(bench_startup_run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/startup.py
          --watch $<TARGET_FILE:bench_startup_watch>
          --bare $<TARGET_FILE:bench_bare_window>
          --game $<TARGET_FILE:tessivo>
  DEPENDS bench_startup_watch bench_bare_window tessivo sample_lists
  USES_TERMINAL
  COMMENT "Start-up benchmark")
