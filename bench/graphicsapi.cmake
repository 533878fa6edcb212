# GL immediate quads through the managed GL members and their internal calls, against the same
# immediate calls made on the device directly (the headless device, so the binding cost shows).
morva_benchmark(GraphicsApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphicsapi/GraphicsApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
