# Property sheets: vector lookups with fallback over a 30-property material sheet with the global
# sheet behind it, against std::unordered_map finds of the same IDs.
morva_benchmark(GraphicsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphics/PropertySheetBench.cpp
  LINKS MorvaGraphics)
