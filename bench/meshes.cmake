# Meshes: reading the serialized form of a 50k-vertex mesh against memcpy of its bytes, and the batching
# transform of a position/normal/uv mesh against a scalar per-vertex reference loop.
morva_benchmark(MeshBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshes/MeshBench.cpp
  LINKS MorvaGraphics morva_player_setup)
