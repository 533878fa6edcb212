# The OpenGL ES 2.0 device on Mesa's headless context: re-setting render states that did not change,
# against issuing the GL calls for them.
morva_benchmark(GLES20DeviceBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles20/DeviceStateBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
