# Materials: SetPass of a warm pass (state objects and program variant cached) on the null device, against
# issuing the same device calls directly.
morva_benchmark(MaterialBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/materials/MaterialSetPassBench.cpp
  LINKS MorvaGraphics)
