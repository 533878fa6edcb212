# Text layout: a 2,000-character wrapped rich-text paragraph laid out against a loop of only the font
# queries the layout needs (glyph rectangles and advance per character).
morva_benchmark(TextLayoutBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text/TextLayoutBench.cpp
  LINKS MorvaText Freetype::Freetype morva_player_setup)
