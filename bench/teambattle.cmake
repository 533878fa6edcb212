# A 3-against-3 team battle frame: the AI tick over six controllers, six thumbnail sparkles and six name
# label projections against the shared core's own update of the same six characters.
morva_benchmark(TeamBattleAiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/teambattle/TeamBattleAiBench.cpp ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
  LINKS morva_game_world morva_sample_masterdb SQLite::SQLite3)
if(TARGET TeamBattleAiBench)
  target_compile_definitions(TeamBattleAiBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
