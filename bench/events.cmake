# Persistent events and the canvas UI helpers: an event invocation over its listeners against a
# vector of std::function calls, a pool's Get and Release against allocating a fresh list, and
# the indexed set's add, membership and removal against an unordered map with a vector.
morva_benchmark(EventsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/events/EventsBench.cpp
  LINKS MorvaScripting)
