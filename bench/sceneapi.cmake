# Scene object API: GetComponent of a type, transform reads and writes, and the checked reference
# through the managed members and their internal calls, against the direct native calls they end in.
morva_benchmark(SceneApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sceneapi/SceneApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
