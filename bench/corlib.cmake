# Number formatting and parsing of the class library against the C library.
morva_benchmark(corlib_format_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/corlib_format_bench.cpp
  LINKS MorvaManaged)
