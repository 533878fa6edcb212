# Player loop: frames per second of the headless loop over a 10k-object level with 1k native
# behaviours and 1k script behaviours, against a plain loop that makes the same virtual calls.
morva_benchmark(PlayerBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/player/PlayerBench.cpp
  LINKS MorvaPlayer MorvaScripting morva_sample_behaviours morva_sample_scripts)
