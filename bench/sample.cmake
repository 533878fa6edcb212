# The sample level's frame on the OpenGL ES 3.0 device over Mesa at 960x640, split into update, culling
# and rendering, against a hand-written GL program drawing its lit meshes with the sample's shader text.
# The bench generates its bundle with the sample generator at start-up.
morva_benchmark(SampleFrameBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample/SampleFrameBench.cpp
  LINKS MorvaPlayer MorvaScripting MorvaGraphics MorvaAudio MorvaUI MorvaIOSPlatform morva_gles morva_sample_behaviours
        morva_sample_scripts)
target_compile_definitions(SampleFrameBench PRIVATE MORVA_SAMPLE_DATA_GENERATOR="$<TARGET_FILE:morva-sample-data>")
add_dependencies(SampleFrameBench morva-sample-data)
