# Resources.Load by path through the managed member and its internal call (lower-casing, the path
# range, loading the entry, type match by wrapper class), against the native load by class ID and a
# plain lookup in a std::multimap of the same keys.
morva_benchmark(AssetsApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assetsapi/AssetsApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
