# 2D physics: 1,000 boxes resting on a floor through the 2D manager's fixed step (step, write-back,
# contact dispatch) against b2World::Step on the same world.
morva_benchmark(Physics2DBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics2D/bench/Physics2DBench.cpp
  LINKS MorvaPhysics morva_engine_setup box2d::box2d)
