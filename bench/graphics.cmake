# Property sheets: vector lookups with fallback over a 30-property material sheet with the global
# sheet behind it, against std::unordered_map finds of the same IDs. Shader texts: parsing and building a
# generated 200-pass text against splitting it into whitespace tokens.
morva_benchmark(GraphicsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphics/PropertySheetBench.cpp
          ${CMAKE_CURRENT_LIST_DIR}/graphics/ShaderParseBench.cpp
  LINKS MorvaGraphics)
