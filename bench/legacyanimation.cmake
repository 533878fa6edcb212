# Legacy Animation components sampled (two blending states over 30 animated transforms each)
# against evaluating the same curves with AnimationCurve and writing the blended values.
morva_benchmark(LegacyAnimationBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/legacyanimation/LegacyAnimationBench.cpp
  LINKS morva_animation_builder)
