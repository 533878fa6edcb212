# Texture images: same-size pixel conversions of a 2048x2048 image against memcpy of its bytes, and
# a mip chain of a 2048x2048 RGBA32 image against a plain per-channel averaging loop.
morva_benchmark(TextureImageBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures/TextureImageBench.cpp
  LINKS MorvaGraphics)
# Atlas placement: the packer's space-partition tree against a naive shelf packer on the same images.
morva_benchmark(AtlasPackingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures/AtlasPackingBench.cpp
  LINKS MorvaGraphics)
