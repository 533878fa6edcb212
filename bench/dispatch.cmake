# The dispatcher's action queue (post and drain) against a locked vector of std::function, and the
# concurrent memory store's typed read against a shared-mutex-guarded std::unordered_map.
morva_benchmark(DispatchBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dispatch/DispatchBench.cpp
  LINKS PinwaleCore)
