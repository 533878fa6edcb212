# Terrain: the base map's fixed-point blend of 8 layers at 512 x 512 against a straightforward float
# blend of the same layers and weights.
morva_benchmark(TerrainBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Terrain/bench/TerrainBench.cpp
  LINKS MorvaTerrain morva_player_setup)
