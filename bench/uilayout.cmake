# Canvas UI layout and images: a layout rebuild of 500 elements in nested horizontal and vertical
# groups against setting the same 500 rectangles directly; sliced image vertex generation against
# appending the same 36 precomputed vertices.
morva_benchmark(UiLayoutBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uilayout/UiLayoutBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
