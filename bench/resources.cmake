# Pools of prefab instances: a spawn then unspawn through the resource manager's facade (reuse)
# against instantiating and destroying the same 20-object prefab.
morva_benchmark(ResourcesBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources/ResourcesBench.cpp
  LINKS PellingsResources morva_scripting_setup)
