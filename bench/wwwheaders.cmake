# Merging web response header lines into the header dictionary: hashed names against a linear
# search per line, for many distinct names.
morva_benchmark(WWWHeadersBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wwwheaders/WWWHeadersBench.cpp
  LINKS MorvaIOSPlatform)
