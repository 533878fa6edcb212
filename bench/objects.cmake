# Objects through the class registry, instance-ID lookups and binary transfers, beside malloc,
# std::unordered_map and memcpy.
morva_benchmark(ObjectsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/objects/ObjectsBench.cpp
  LINKS MorvaCore)
