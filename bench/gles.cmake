# OpenGL ES programs on Mesa's headless context: applying a program whose uniform values did not
# change, against issuing the same glUniform calls.
morva_benchmark(GlesBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles/GlslUniformBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
