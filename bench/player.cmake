# Player loop: frames per second of the headless loop over a 10k-object level with 1k behaviours,
# against a plain loop that makes the same 1k virtual Update calls.
morva_benchmark(PlayerBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/player/PlayerBench.cpp
  LINKS MorvaPlayer morva_player_setup morva_sample_behaviours)
