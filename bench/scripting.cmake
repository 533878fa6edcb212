# Internal calls through their resolution cell against a direct call; the script random
# generator against the standard library's.
morva_benchmark(ScriptingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripting/ScriptingBench.cpp
  LINKS MorvaScripting)
