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
