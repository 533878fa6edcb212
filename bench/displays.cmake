# Presenting the shell's main display on the ES 3 device on Mesa: a frame rendered into an off-screen
# target with 4 samples, resolved, scaled onto the screen's buffer by the engine's copy blit and
# presented, against raw GL resolving and drawing the same texture into the same framebuffer.
morva_benchmark(DisplayPresentBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/displays/DisplayPresentBench.cpp
  LINKS MorvaShell MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
if(TARGET DisplayPresentBench)
  target_compile_definitions(DisplayPresentBench PRIVATE
    MORVA_DISPLAY_BENCH_COPY_SHADER="${CMAKE_SOURCE_DIR}/Runtime/Shaders/assets/builtin/Internal-BlitCopy.shader")
endif()
