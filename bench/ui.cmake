# Canvas UI: preparing a canvas of 1,000 quads (element list, overlap sort, batches and mesh fill)
# against copying the same vertex bytes with memcpy.
morva_benchmark(CanvasBench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/ui/CanvasBench.cpp
  LINKS MorvaUI morva_engine_setup)
# Drawing an overlay canvas of 50 batches on the ES 3 device on Mesa against raw GL issuing the same
# 50 textured draws from one prebuilt vertex array.
morva_benchmark(CanvasDrawGLES30Bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/ui/CanvasDrawGLES30Bench.cpp
  LINKS MorvaUI MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
