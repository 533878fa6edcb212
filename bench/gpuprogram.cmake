# GPU program parameters: PrepareValues for a program of 12 vectors, 3 matrices and 4 textures reading a
# material sheet with the global sheet behind it, against std::unordered_map lookups of the same IDs
# copying the same bytes.
morva_benchmark(GpuProgramBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpuprogram/PrepareValuesBench.cpp
  LINKS MorvaGraphics)
