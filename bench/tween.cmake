# The tween library's frame: 1,000 running tweens (500 scale, 500 value with an update message) stepped
# for one frame through the behaviour pass, against a plain loop computing the same eased values and
# writing the same transforms and values.
morva_benchmark(TweenBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tween/TweenBench.cpp
  LINKS MorvaTween morva_scripting_setup)
