# The present box over 10,000 presents: the list replacement that makes one inactive cell per present, and
# receiving a page (50 presents and their cells removed), against instantiating and destroying as many
# one-component objects.
morva_benchmark(PresentBoxBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentbox/PresentBoxBench.cpp
  LINKS VantorGame morva_game_world morva_scripting_setup)
