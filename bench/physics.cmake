# 3D physics: 1,000 boxes falling onto a floor through PhysicsManager::Simulate (step, reports and
# write-back to the transforms), against the same Bullet world stepped directly.
morva_benchmark(PhysicsBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics/bench/PhysicsBench.cpp
  LINKS MorvaPhysics morva_engine_setup PkgConfig::BULLET)

# Scene queries on 2,000 static boxes: Raycast and OverlapSphere through the physics manager against
# Bullet's rayTest and contactTest on the same boxes.
morva_benchmark(PhysicsQueryBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics/bench/PhysicsQueryBench.cpp
  LINKS MorvaPhysics morva_engine_setup PkgConfig::BULLET)

# Joints: 1,000 boxes held by locked six-axis joints with break limits, stepped through the physics
# kit against the same Bullet constraints with joint feedback stepped directly.
morva_benchmark(KitJointBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics/bench/KitJointBench.cpp
  LINKS MorvaPhysicsKit PkgConfig::BULLET)

# Cloth: one step of a 32 x 32 cloth hanging from its first row through the physics kit, against a
# plain Verlet loop with the same edges and iterations.
morva_benchmark(ClothBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Physics/bench/ClothBench.cpp
  LINKS MorvaPhysicsKit)

