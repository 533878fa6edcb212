# Canvas UI: preparing a canvas of 1,000 quads (element list, overlap sort, batches and mesh fill)
# against copying the same vertex bytes with memcpy.
morva_benchmark(CanvasBench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/ui/CanvasBench.cpp
  LINKS MorvaUI morva_engine_setup)
