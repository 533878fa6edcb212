# Bundle stream decode throughput (LZMA into 102400-byte blocks, the whole receiver with its
# worker thread) against one plain LZMA decode of the same bytes into one buffer.
morva_benchmark(BundlesBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bundles/BundlesBench.cpp
  LINKS MorvaPlayer morva_lzma)
