# Application shell: frames per second of the display-link tick running the engine frame (the run
# loop fires the link, the frame runs as a main-queue block through MorvaRunFrame) against calling
# PlayerLoop directly, on the same 10k-object level and stepped frame clock.
morva_benchmark(ShellFrameLoopBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell/ShellFrameLoopBench.cpp
  LINKS MorvaShell MorvaPlayer MorvaScripting morva_sample_behaviours morva_sample_scripts)
