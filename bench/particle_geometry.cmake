# Particle quads: writing billboard vertices for 5000 and 10k particles against a plain loop filling the
# same vertex array and against memcpy of the same vertex bytes.
morva_benchmark(ParticleGeometryBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_geometry/ParticleGeometryBench.cpp
  LINKS MorvaGraphics)
