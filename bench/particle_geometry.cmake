# Particle quads: writing billboard vertices for 5000 and 10k particles against a plain loop filling the
# same vertex array and against memcpy of the same vertex bytes.
morva_benchmark(ParticleGeometryBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_geometry/ParticleGeometryBench.cpp
  LINKS MorvaGraphics)
# Drawing 10 particle systems x 5000 billboards on the ES 3 device on Mesa through the particle renderer
# (batched and one by one) against raw GL drawing the same quads prebuilt in static buffers.
morva_benchmark(ParticleDrawGLES30Bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_geometry/ParticleDrawGLES30Bench.cpp
  LINKS MorvaGraphics MorvaIOSPlatform morva_gles morva_player_setup)
