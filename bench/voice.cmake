# Voice benchmark: a new word's way to speech-dispatcher, and the window thread's longest call
# for speech, against a private speech-dispatcher whose output module writes what it is given,
# with the time, to a file.
# Run: cmake --build <build> --target bench_voice_run
#  (or: /usr/bin/python3 bench/voice.py <build>/bench/bench_voice)
add_executable(bench_voice ${CMAKE_CURRENT_LIST_DIR}/voicebench.cpp)
target_link_libraries(bench_voice PRIVATE tessivo_ui)
set_target_properties(bench_voice PROPERTIES AUTOMOC ON)

add_custom_target(bench_voice_run
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/voice.py $<TARGET_FILE:bench_voice>
  DEPENDS bench_voice
  USES_TERMINAL
  COMMENT "Voice benchmark")
