# The chat word filter: HasNgWord of a 40-character message over 5,000 NG words of a master database
# against a substring scan of the same words normalized beforehand.
morva_benchmark(NgWordBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ngword/NgWordBench.cpp
  LINKS VantorGame morva_scripting_setup morva_sample_masterdb)
