# A cache adapter's typed read of a present key and its store with a 30-second expiry (entry
# replaced, countdown cancelled and restarted) against a std::unordered_map under a shared mutex.
morva_benchmark(CacheAdapterBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/caching/CacheAdapterBench.cpp
  LINKS PinwaleCore morva_scripting_setup)
