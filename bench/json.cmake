# The JSON layer: the value model of a start-up-shaped answer against RapidJSON's own document parse
# of the same text, and the writer against RapidJSON's writer of that document; the character-list
# answer read into its records against RapidJSON's parse of its text.
morva_benchmark(JsonBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/json/JsonBench.cpp
  LINKS MorvaManaged morva_rapidjson VantorGame morva_scripting_setup)
