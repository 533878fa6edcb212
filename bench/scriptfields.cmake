# Script fields: writing and reading one script instance through its cached command list, beside
# the same bytes moved by a hand-written native transfer of an equivalent struct.
morva_benchmark(ScriptFieldsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scriptfields/ScriptFieldsBench.cpp
  LINKS MorvaMono)
