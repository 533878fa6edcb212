# Culling and batch copies: the renderer scene's frustum cull of 100k nodes (six planes and a layer
# mask) against the same test over an array of {renderer, box} records, and the batch index copies
# against memcpy.
morva_benchmark(CullingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/culling/CullingBench.cpp
  LINKS MorvaGraphics morva_player_setup)
