# The audio kit's mix of 32 playing 3D channels with a low-pass filter each, against the same 32
# sources set up directly on OpenAL Soft's loopback device.
morva_benchmark(AudioBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio/AudioBench.cpp
  LINKS MorvaAudioKit PkgConfig::OPENAL)
