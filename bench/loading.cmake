# A level of 10k objects loaded end to end through the preload queue (loading-thread read,
# main-thread integration and awake), beside reading the same objects on the main thread and a
# memcpy of the file's bytes.
morva_benchmark(LoadingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/loading/LoadingBench.cpp
  LINKS MorvaPlayer morva_player_setup)
