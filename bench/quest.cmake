# Quest stages: a section's 40 stages built as one batch against the same stages built one by one.
morva_benchmark(QuestStageBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/quest/QuestStageBench.cpp
  LINKS morva_game_world morva_sample_masterdb)
if(TARGET QuestStageBench)
  target_compile_definitions(QuestStageBench PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
