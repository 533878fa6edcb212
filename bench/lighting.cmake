# Lighting: per-object light lists and forward light selection for 2000 objects under 8 point lights,
# against the plain loop that scores the same lights per object and sorts them.
morva_benchmark(LightingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lighting/LightingBench.cpp
  LINKS MorvaGraphics morva_player_setup morva_engine_setup)
