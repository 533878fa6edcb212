# Camera frames turned into textures on the ES 3 device on Mesa: 640 x 480 BGRA frames sampled through
# the texture cache and through the two-texture path, against uploading the same bytes into one
# texture with glTexSubImage2D.
morva_benchmark(VideoSamplingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/videosampling/VideoSamplingBench.cpp
  LINKS MorvaShell MorvaIOSPlatform morva_gles)
