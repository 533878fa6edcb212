# The UI toolkit's per-frame path: one frame's anchor pass over 1,000 anchored widgets against a flat
# loop computing the same edges; the panel's update of 1,000 one-quad widgets (everything rebuilt, one
# colour changed, nothing changed, every widget moved) against writing the same 4,000 vertices, UVs and
# colours straight into one buffer and one mesh; the fills of 1,000 simple and 1,000 sliced atlas sprites
# against writing their quads straight into one buffer; 50 dynamic-font labels whose texts change every frame,
# processed, filled and refilled by the panel, against printing the same texts straight into one buffer.
morva_benchmark(LiroFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/liro/LiroFrameBench.cpp
  LINKS LiroToolkit morva_scripting_setup)

# The text layout: wrapping and measuring a 2,000-character paragraph with colour codes at a width of 400 in
# the sample bitmap font and in the engine's dynamic DejaVu font against a greedy FreeType word wrap of the
# same text, and printing it against a loop writing the same quads from a flat glyph table.
morva_benchmark(LiroTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/liro/LiroTextBench.cpp
  LINKS LiroToolkit morva_scripting_setup morva_sample_images Freetype::Freetype)
target_compile_definitions(LiroTextBench PRIVATE
  MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")

# The interaction components: a frame of dragging a scroll view whose wrap-around strip recycles 12 children
# over 1,000 items against the same frame without wrapping; a table's layout of 200 measured children against
# measuring their widget bounds alone.
morva_benchmark(LiroInteractionBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/liro/LiroInteractionBench.cpp
  LINKS LiroToolkit morva_scripting_setup)
