# Animation constants built in the chained allocator against malloc/free of the same allocations;
# forward streamed clip sampling against evaluating the same cubic segments already found.
morva_benchmark(AnimationBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/animation/AnimationBench.cpp
  LINKS morva_animation_builder)
