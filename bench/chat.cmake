# The chat screen opened over a full history: 150 lines added one by one, the table laid out after each,
# against the same 150 lines made and laid out in one table pass.
morva_benchmark(ChatScreenBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chat/ChatScreenBench.cpp
  LINKS VantorGame morva_game_world morva_scripting_setup)
