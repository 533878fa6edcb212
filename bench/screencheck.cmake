# The play's screen check on a busy screen (a list of 120 rows of framed buttons, captions, icons and counts under a
# header and a popup) against one pass testing each item against the screen's edges.
morva_benchmark(ScreenCheckBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screencheck/ScreenCheckBench.cpp
  LINKS morva_sample_behaviours)
