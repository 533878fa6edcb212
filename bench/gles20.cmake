# The OpenGL ES 2.0 device on Mesa's headless context: re-setting render states that did not change,
# against issuing the GL calls for them.
morva_benchmark(GLES20DeviceBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles20/DeviceStateBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
# The same device: 2,000 one-triangle draws per frame alternating two materials through SetPass and
# the dynamic buffer, against raw GL issuing the same calls.
morva_benchmark(GLES20DrawBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles20/DrawSubmissionBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
# The same device: a 2048 x 2048 RGBA32 texture upload, against glTexImage2D of the same bytes.
morva_benchmark(GLES20UploadBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles20/TextureUploadBench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
