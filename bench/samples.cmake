# The sample scripts' pool: a pooled bullet handed out by Spawner.Spawn and taken back by Spawner.Destroy,
# against Instantiate and Destroy of the same prefab (its destruction at the frame's end included).
morva_benchmark(SampleSpawnBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/samples/SampleSpawnBench.cpp
  LINKS VantorGame morva_scripting_setup)
