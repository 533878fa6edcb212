# The framework's web client against plain libcurl, both downloading from a loopback server in the
# same process: a 16 MiB body into memory (as sent and gzip-encoded) and a 64 MiB body into a file.
morva_benchmark(WebClientBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/webclient/WebClientBench.cpp
  LINKS PinwaleServices morva_scripting_setup morva_loopback_http CURL::libcurl ZLIB::ZLIB)
