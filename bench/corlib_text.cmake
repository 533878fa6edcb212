# Text encodings, Base64, date formatting and parsing, zone conversion and the regular
# expressions of the class library against the C library, OpenSSL and std::regex.
morva_benchmark(corlib_text_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/corlib_text_bench.cpp
  LINKS MorvaManaged OpenSSL::Crypto)
