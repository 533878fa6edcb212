# The item box's character tab for 300 owned characters (one whole-list edit builds and fills a row per
# character) against instantiating the same 300 row prefabs under the grid without filling them.
morva_benchmark(ItemBoxBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/itembox/ItemBoxBench.cpp ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
  LINKS morva_game_world morva_sample_masterdb SQLite::SQLite3)
if(TARGET ItemBoxBench)
  target_compile_definitions(ItemBoxBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
