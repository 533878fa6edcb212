# Mesh.vertices set and get of 10,000 vertices through the managed members and their internal calls,
# against memcpy of the same 120,000 bytes.
morva_benchmark(MeshApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshapi/MeshApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
