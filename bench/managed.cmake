# The managed runtime: allocation and collection rates against malloc, and invocation of a
# no-argument method by method handle and by name against a direct virtual call.
morva_benchmark(ManagedBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/managed/ManagedBench.cpp
  LINKS MorvaManaged)
