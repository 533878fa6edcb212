# The managed Physics.Raycast (overload defaults, internal call, hit copied into the managed record
# with the collider's wrapper) against PhysicsManager::Raycast on the same 2,000 boxes.
morva_benchmark(PhysicsApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/physicsapi/PhysicsApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
