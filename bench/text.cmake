# Named format of a two-placeholder template from a map against a hand-written std::u16string
# fill from an unordered_map, and a five-field query text against the same text built with
# snprintf from pre-escaped parts.
morva_benchmark(TextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text/TextBench.cpp
  LINKS PinwaleCore)
