# The text-input whitelist: Filter of 1,000 characters over 20,000 entries read in place against
# std::binary_search over the same entries in a vector.
morva_benchmark(WhitelistBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/whitelist/WhitelistBench.cpp
  LINKS VantorGame morva_scripting_setup)
