# Canvas UI library: a graphic raycast over 500 registered graphics against a plain loop of the same
# rectangle tests over an array; a frame of the canvas update registry with 500 dirty graphics
# against filling the same vertex lists directly into the renderers.
morva_benchmark(UiLibraryBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uilib/UiLibraryBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
