# Dynamic fonts: a warm 200-character request against as many std::lower_bound lookups in a sorted
# vector, one glyph lookup against std::unordered_map, and new glyphs (rasterised, packed and uploaded
# to the headless device) against FreeType's own load-and-render of the same glyphs.
morva_benchmark(FontBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts/FontBench.cpp
  LINKS MorvaText Freetype::Freetype morva_player_setup)
