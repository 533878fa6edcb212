# Job groups and the submit-and-wait round trip against a plain condition-variable pool;
# command-stream throughput against memcpy of the same bytes.
morva_benchmark(ThreadsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/threads/ThreadsBench.cpp
  LINKS MorvaCore)
