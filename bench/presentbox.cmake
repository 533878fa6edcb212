# The present box over 10,000 presents: the list replacement that shows the first page, and receiving a page
# (50 presents removed, the page's rows handed the next ones), against instantiating 10,000 and destroying 50
# one-component objects.
morva_benchmark(PresentBoxBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentbox/PresentBoxBench.cpp ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
  LINKS VantorGame morva_game_world morva_scripting_setup morva_sample_masterdb SQLite::SQLite3)
if(TARGET PresentBoxBench)
  target_compile_definitions(PresentBoxBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
