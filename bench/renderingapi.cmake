# Material.SetFloat and SetColor by property ID through the managed members and their internal calls,
# against the same calls on the native material; Texture2D.GetPixels32 of a 1024 x 1024 texture
# against memcpy of its bytes.
morva_benchmark(RenderingApiBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderingapi/RenderingApiBench.cpp
  LINKS MorvaScripting morva_scripting_setup)
