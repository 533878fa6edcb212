# The threaded device client: main-thread time for 100,000 typical commands (state sets and small
# draws) written into the ring for the render thread, against the same calls made directly on the
# headless device.
morva_benchmark(ThreadedClientBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/threaded/ThreadedClientBench.cpp
  LINKS MorvaGraphics morva_player_setup)
