# Particle modules: the per-step motion modules, the render colour/size/sheet modules and the shape
# placement over 5000 particles, each beside the plain loop or copy it competes with.
morva_benchmark(ParticleModuleBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_modules/ParticleModuleBench.cpp
  LINKS MorvaGraphics)
