# A glyph written into a 1024 x 1024 glyph texture while a queued frame still samples it, on the ES 3
# device on Mesa: the device's streaming update against the plain sub-image write, which waits for the
# queued frame.
morva_benchmark(GlyphUploadBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/glyphupload/GlyphUploadBench.cpp ${CMAKE_CURRENT_LIST_DIR}/Gles3BenchScene.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
