# Vector kernels and array transforms against a naive per-vertex loop.
morva_benchmark(MathBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/math/MathBench.cpp
  LINKS MorvaCore)
