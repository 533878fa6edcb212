# Start-up registration: every module's class list (engine API, framework, bindable values)
# registered once, against the same number of plain hash-map inserts. The compile time of a
# typical behaviour in the declarative and the builder form is measured by
# registration/compile-time.sh (not a benchmark program: it times the compiler).
morva_benchmark(RegistrationBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/registration/RegistrationBench.cpp
  LINKS PinwaleBindings)
