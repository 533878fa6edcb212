# Particle systems: one frame of 20 systems x 5000 particles through the frame phases (inline and on the
# job scheduler) and one 10k-particle system's step, against a plain structure-of-arrays integration
# loop over the same number of particles.
morva_benchmark(ParticleBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles/ParticleBench.cpp
  LINKS MorvaGraphics morva_player_setup)
