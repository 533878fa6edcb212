# Deferred lighting: one camera's frame on the ES 3 device on Mesa, 2000 quads over a ground under eight
# point lights, through the deferred path (base, light and final passes) against the same frame through
# the forward path (one additive pass per object and light).
morva_benchmark(DeferredFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/deferred/DeferredFrameBench.cpp ${CMAKE_CURRENT_LIST_DIR}/Gles3BenchScene.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
