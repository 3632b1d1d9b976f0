# End benchmark: the time from the window's close to the game's end while the pupil's file is
# held by another process and the speech server never answers, under Xvfb.
# Run: cmake --build <build> --target bench_end_run
#  (or: /usr/bin/python3 bench/end.py --game <build>/tessivo)
add_custom_target(bench_end_run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/end.py --game $<TARGET_FILE:tessivo>
  DEPENDS tessivo sample_lists
  USES_TERMINAL
  COMMENT "End benchmark")
