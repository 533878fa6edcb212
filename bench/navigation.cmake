# Navigation: path search plus straight path through our library against Debian's Detour on the same
# baked geometry (in its own tile format), and the crowd update of 1,000 agents on 8 workers against 1.
morva_benchmark(NavigationBench
  SOURCES ${CMAKE_SOURCE_DIR}/Runtime/Navigation/bench/NavigationBench.cpp
  LINKS MorvaTerrain morva_navigation_bake)
