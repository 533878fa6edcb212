# The battle's hit shapes: 64 targets a frame against the fan, belt and circle through the transforms vs the
# same tests on plain positions with the attacker's frame computed once.
morva_benchmark(BattleHitShapeBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle/HitShapeBench.cpp
  LINKS VantorGame morva_scripting_setup)
