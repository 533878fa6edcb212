# The framework's logger (a handled and a masked report) against a locked snprintf line, and
# tuple hashing and equality against a std::pair in a standard hash combination.
morva_benchmark(FrameworkBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/framework/FrameworkBench.cpp
  LINKS PinwaleCore)
