# The camera image effects on the ES 3 device: one 960 x 640 frame of each effect against a plain blit of
# the same source.
morva_benchmark(ImageEffectBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects/ImageEffectBench.cpp
  LINKS VantorGame morva_scripting_setup MorvaIOSPlatform morva_gles)
