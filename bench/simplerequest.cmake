# The game's plain request against plain libcurl, both downloading 64 MiB from a loopback server in the
# same process (the request's 4096-byte reads on a pool worker, its completion polled once a frame).
morva_benchmark(SimpleRequestBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/simplerequest/SimpleRequestBench.cpp
  LINKS morva_game_world morva_loopback_http CURL::libcurl)
