# Behaviours and cloning: one Update pass over 10k behaviours against a plain vector of virtual
# calls; cloning a 100-object hierarchy against building the same hierarchy from code; switching a
# 20-object hierarchy off and on against the component calls it ends in, and moving it switched off
# against moving one object.
morva_benchmark(BehavioursBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/behaviours/BehavioursBench.cpp
  LINKS MorvaCore morva_engine_setup)
