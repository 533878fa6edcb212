# The theater window's text: a 2,000-character marked-up page cut into lines against one label wrap of its
# plain text; a three-line page revealed one character a frame against setting the growing text on the label.
morva_benchmark(TheaterTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/theater/TheaterTextBench.cpp
  LINKS VantorGame morva_scripting_setup)
