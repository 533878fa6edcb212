# Stored animation clips: reading a file's worth of clips against copying the same bytes, and
# rebuilding compressed rotation curves against copying the same number of plain keys.
morva_benchmark(AnimationClipBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/animationclips/AnimationClipBench.cpp
  LINKS morva_animation_builder)
