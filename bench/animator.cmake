# 200 animators of 40 transforms and two layers, both passes per frame, against a plain loop that
# samples, blends and writes the same values; and the update on the job workers against none.
morva_benchmark(AnimatorBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/animator/AnimatorBench.cpp
  LINKS morva_animation_builder)
