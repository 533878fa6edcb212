# Engine heaps against malloc/free on the same allocation patterns.
morva_benchmark(MemoryBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemoryBench.cpp LINKS MorvaCore)
