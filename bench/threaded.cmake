# The threaded device client: main-thread time for 100,000 typical commands (state sets and small
# draws) written into the ring for the render thread, against the same calls made directly on the
# headless device and on the ES 3 device (Mesa) on the main thread (goal: at most 0.5 of the latter).
morva_benchmark(ThreadedClientBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/threaded/ThreadedClientBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
