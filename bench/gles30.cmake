# The OpenGL ES 3.0 device on Mesa's headless context: pooled GPU buffers acquired and released every
# frame against making and deleting GL buffers of the same sizes; re-setting unchanged render states
# against issuing their GL calls.
morva_benchmark(GLES30DeviceBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles30/DeviceGLES30Bench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
