# The team-edit character list: rebuilding 200 thumbnails with their marks (what one drop costs the list) vs
# instantiating the same 200 thumbnails into a grid.
morva_benchmark(TeamEditListBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/teamedit/TeamEditListBench.cpp ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
  LINKS morva_game_world morva_sample_masterdb SQLite::SQLite3)
if(TARGET TeamEditListBench)
  target_compile_definitions(TeamEditListBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
