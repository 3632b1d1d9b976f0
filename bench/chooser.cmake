# Chooser benchmark: opening the list chooser on a 1,000,000-word active list against loading
# that list. Run: cmake --build <build> --target bench_chooser_run
add_executable(bench_chooser ${CMAKE_CURRENT_LIST_DIR}/chooserbench.cpp)
target_link_libraries(bench_chooser PRIVATE tessivo_ui)

add_custom_target(bench_chooser_run
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_ACCESSIBILITY=0
          $<TARGET_FILE:bench_chooser>
  DEPENDS bench_chooser
  USES_TERMINAL
  COMMENT "Chooser benchmark")
