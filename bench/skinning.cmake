# Skinning: CPU deformation of 50 renderers x 2000 vertices through the job scheduler against a
# single-threaded scalar reference loop.
morva_benchmark(SkinningBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/skinning/SkinningBench.cpp
  LINKS MorvaGraphics)
