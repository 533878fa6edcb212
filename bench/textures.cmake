# Texture images: same-size pixel conversions of a 2048x2048 image against memcpy of its bytes, and
# a mip chain of a 2048x2048 RGBA32 image against a plain per-channel averaging loop.
morva_benchmark(TextureImageBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures/TextureImageBench.cpp
  LINKS MorvaGraphics)
