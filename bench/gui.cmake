# Immediate-mode GUI: one OnGUI frame (layout, input and repaint passes) of 200 labels and buttons
# through the bindings against 200 direct native label draws; GUI.DoLabel through its internal call
# against the native label with the same style and content.
morva_benchmark(GUIBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui/GUIBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
