# Script input polling: a key query and an axis-by-name query through their internal calls against
# the input manager called directly and an axis table in a std::unordered_map.
morva_benchmark(InputBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/input/InputBench.cpp
  LINKS MorvaScripting morva_engine_setup)
