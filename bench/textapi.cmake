# CanvasRenderer.SetVertices of 4,096 vertices through the managed guard and its internal call against
# memcpy of the same 245,760 bytes, and a TextGenerator.Populate cache hit against a real generation of
# the same 200-character text.
morva_benchmark(TextApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textapi/TextApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
