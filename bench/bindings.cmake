# One event to 1k handlers against a loop of 1k std::function calls, and 10k adds to a
# bindable list with one bound view against a std::vector with one std::function observer.
morva_benchmark(BindingsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bindings/BindingsBench.cpp
  LINKS PinwaleBindings)
