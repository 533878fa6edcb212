# Scene graph: world matrices of a 10k-node hierarchy after moving its root, against a flat array
# of matrices; creating and destroying 10k game objects with transforms, against malloc/free.
morva_benchmark(SceneGraphBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenegraph/SceneGraphBench.cpp
  LINKS MorvaCore morva_engine_setup)
