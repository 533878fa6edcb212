# The UI toolkit's per-frame path: one frame's anchor pass over 1,000 anchored widgets against a flat
# loop computing the same edges; the panel's update of 1,000 one-quad widgets (everything rebuilt, one
# colour changed, nothing changed, every widget moved) against writing the same 4,000 vertices, UVs and
# colours straight into one buffer and one mesh; the fills of 1,000 simple and 1,000 sliced atlas sprites
# against writing their quads straight into one buffer.
morva_benchmark(LiroFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/liro/LiroFrameBench.cpp
  LINKS LiroToolkit morva_scripting_setup)
