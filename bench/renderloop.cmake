# One camera's render loop on the ES 3 device on Mesa: 2000 mesh renderers under 8 lights drawn through
# the forward path, against raw GL calls issuing the same draws with precomputed uniforms.
morva_benchmark(RenderLoopBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderloop/RenderLoopBench.cpp ${CMAKE_CURRENT_LIST_DIR}/Gles3BenchScene.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
