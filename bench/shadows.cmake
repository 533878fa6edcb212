# Shadows: a directional light's caster cull and collection (caster volume, per-node tests, caster
# passes of each material slot) over N renderers, against a plain loop over {renderer, box} records
# with the same planes and tests.
morva_benchmark(ShadowCasterBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shadows/ShadowCasterBench.cpp
  LINKS MorvaGraphics morva_player_setup morva_engine_setup)
# One camera's frame on the ES 3 device on Mesa: 2000 quads over a ground under a directional light,
# with the light's shadows on (map render, casters, receivers sampling it) against the same frame with
# them off.
morva_benchmark(ShadowFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shadows/ShadowFrameBench.cpp ${CMAKE_CURRENT_LIST_DIR}/Gles3BenchScene.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
