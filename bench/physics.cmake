# 3D physics: 1,000 boxes falling onto a floor through PhysicsManager::Simulate (step, reports and
# write-back to the transforms), against the same Bullet world stepped directly.
morva_benchmark(PhysicsBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics/bench/PhysicsBench.cpp
  LINKS MorvaPhysics morva_engine_setup PkgConfig::BULLET)
