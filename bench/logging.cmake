# Stack-trace text: cleaning a 12-frame raw runtime trace (as every logged managed message and
# exception is) against splitting the same text into lines and copying them.
morva_benchmark(LoggingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/logging/LoggingBench.cpp
  LINKS MorvaScripting)
