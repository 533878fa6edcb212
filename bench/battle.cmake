# The battle's hit shapes: 64 targets a frame against the fan, belt and circle through the transforms vs the
# same tests on plain positions with the attacker's frame computed once.
morva_benchmark(BattleHitShapeBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle/HitShapeBench.cpp
  LINKS VantorGame morva_scripting_setup)
# Damage and hit-shape resolution per attacker-target pair: 1,000 pairs through the transforms, the managed
# statuses and the attack record vs the same arithmetic on plain structs.
morva_benchmark(BattleDamageBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle/DamageBench.cpp
  LINKS VantorGame morva_scripting_setup)
# One quest battle frame: stage 1001's first block under auto play (the controlled character against its enemies)
# through the player loop's passes, vs the same frame over the same objects with every battle behaviour off.
morva_benchmark(QuestBattleFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle/QuestBattleFrameBench.cpp ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
  LINKS morva_game_world morva_sample_masterdb SQLite::SQLite3 morva_sample_installation morva_sample_scripts)
if(TARGET QuestBattleFrameBench)
  target_compile_definitions(QuestBattleFrameBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions"
    MORVA_SAMPLE_DATA_TOOL="$<TARGET_FILE:morva-sample-data>")
  add_dependencies(QuestBattleFrameBench morva-sample-data)
endif()
