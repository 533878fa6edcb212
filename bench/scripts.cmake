# Script behaviours: one Update pass over 10k script components, each calling its script's Update
# through the managed runtime, against a plain vector of virtual Update calls on native objects.
morva_benchmark(ScriptsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripts/ScriptsBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
