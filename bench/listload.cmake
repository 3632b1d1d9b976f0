# List-load benchmark: loading a 1,000,000-line list file and the Italian dictionary against
# `sort -f` on the same files.
# Run: cmake --build <build> --target bench_listload_run
#  (or: /usr/bin/python3 bench/listload.py <build>/bench/bench_listload)
add_executable(bench_listload ${CMAKE_CURRENT_LIST_DIR}/listloadbench.cpp)
target_link_libraries(bench_listload PRIVATE tessivo_lists)

add_custom_target(bench_listload_run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/listload.py $<TARGET_FILE:bench_listload>
  DEPENDS bench_listload
  USES_TERMINAL
  COMMENT "List-load benchmark")
