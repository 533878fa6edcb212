# The theater window's text: a 2,000-character marked-up page cut into lines against one label wrap of its
# plain text; a three-line page revealed one character a frame against setting the growing text on the label.
morva_benchmark(TheaterTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/theater/TheaterTextBench.cpp
  LINKS VantorGame morva_scripting_setup)
# One frame of a playing theater (three characters, a background, the talk window typing, a camera shake)
# against the same five panels idle, on the theater suite's stage world.
morva_benchmark(TheaterFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/theater/TheaterFrameBench.cpp
          ${CMAKE_SOURCE_DIR}/game/masterdata/tests/MasterDataWorld.cpp
          ${CMAKE_SOURCE_DIR}/game/menus/character-theater/tests/TheaterTestWorld.cpp
          ${CMAKE_SOURCE_DIR}/game/menus/character-theater/tests/TheaterStage.cpp
  LINKS VantorGame morva_game_world morva_scripting_setup morva_sample_masterdb morva_rapidjson SQLite::SQLite3)
target_compile_definitions(TheaterFrameBench PRIVATE
  MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
