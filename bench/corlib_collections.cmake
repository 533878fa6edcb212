# The class library's Dictionary<string,int> (managed strings, collector heap) against
# std::unordered_map<std::string,int>: inserting and looking up 10k keys.
morva_benchmark(corlib_collections_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/corlib_collections/CollectionsBench.cpp
  LINKS MorvaManaged)
