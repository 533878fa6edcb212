# The human second pass (human pose, IK, retargeting) of 100 animators on 60-node avatars against the
# generic second pass on the same skeletons; the skinning job for 60 bones against a plain loop of
# the same matrix products.
morva_benchmark(HumanoidBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/humanoid/HumanoidBench.cpp
  LINKS morva_animation_builder)
