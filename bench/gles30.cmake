# The OpenGL ES 3.0 device on Mesa's headless context: pooled GPU buffers acquired and released every
# frame against making and deleting GL buffers of the same sizes; re-setting unchanged render states
# against issuing their GL calls.
morva_benchmark(GLES30DeviceBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles30/DeviceGLES30Bench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
# Drawing on the ES 3 device: one small draw through the device's draw preparation against the same
# draw in raw GL; a frame of 500 small meshes dynamically batched against drawing them one by one.
morva_benchmark(GLES30DrawBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles30/DrawGLES30Bench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
# A frame of 2000 sprites on the ES 3 device: dynamic batches of at most 2048 indices against one draw
# per sprite.
morva_benchmark(GLES30SpriteBatchBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles30/SpriteBatchGLES30Bench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles)
