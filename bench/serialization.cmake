# Loading a serialized file of small objects through the persistent manager, beside memcpy of the
# same bytes.
morva_benchmark(SerializationBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialization/SerializationBench.cpp
  LINKS MorvaCore morva_engine_setup)
