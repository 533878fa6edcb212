# Terrain: the base map's fixed-point blend of 8 layers at 512 x 512 against a straightforward float
# blend of the same layers and weights.
morva_benchmark(TerrainBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Terrain/bench/TerrainBench.cpp
  LINKS MorvaTerrain morva_player_setup)
# Drawing a 1025 x 1025 terrain's chosen patches on the ES 3 device on Mesa through the patch renderer's
# intermediate renderers and the camera against raw GL draws of the same patch buffers.
morva_benchmark(TerrainDrawGLES30Bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/terrain/TerrainDrawGLES30Bench.cpp
  LINKS MorvaTerrain MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
# A frame of grass for a walking camera through the detail renderer's cached patch meshes against
# building the window's patch meshes every frame.
morva_benchmark(DetailRendererBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Terrain/bench/DetailRendererBench.cpp
  LINKS MorvaTerrain morva_player_setup)
# Culling 100,000 trees for a camera that sees about 5 % of them: the tree renderer's spatial tree
# against testing every tree's box against the frustum.
morva_benchmark(TreeCullBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Terrain/bench/TreeCullBench.cpp
  LINKS MorvaTerrain morva_player_setup)
