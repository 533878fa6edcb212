# Shadows: a directional light's caster cull and collection (caster volume, per-node tests, caster
# passes of each material slot) over N renderers, against a plain loop over {renderer, box} records
# with the same planes and tests.
morva_benchmark(ShadowCasterBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shadows/ShadowCasterBench.cpp
  LINKS MorvaGraphics morva_player_setup morva_engine_setup)
