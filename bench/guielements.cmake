# GUI texture drawing on the ES 3 device: DrawGUITexture quads (immediate GUI backgrounds, the built-in
# GUI texture shader) against raw GL drawing the same textured quads with a program of its own.
morva_benchmark(GUITextureDrawBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/guielements/GUITextureDrawBench.cpp
  LINKS MorvaText Freetype::Freetype morva_player_setup morva_gles)
