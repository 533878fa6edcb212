# The game's home page and a quest battle frame at 960x640 on the ES 3 device over Mesa, each in a child process of
# the program reaching its scene by a play against the sample server, vs the engine sample's frame in the same shell.
morva_benchmark(GameFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gameframe/GameFrameBench.cpp
  LINKS MorvaShell MorvaShellPlugins MorvaPlayer MorvaScripting morva_sample_behaviours morva_sample_scripts morva_gles)
target_compile_definitions(GameFrameBench PRIVATE
  MORVA_SAMPLE_DATA_GENERATOR="$<TARGET_FILE:morva-sample-data>"
  MORVA_SAMPLE_SERVER="$<TARGET_FILE:morva-sample-server>"
  MORVA_GAME_FRAME_PLAY="${CMAKE_CURRENT_LIST_DIR}/gameframe/frames.play")
add_dependencies(GameFrameBench morva-sample-data morva-sample-server)
