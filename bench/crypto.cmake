# Bulk decryption (Rijndael with the 256-bit block, AES, DES) and digests of whole files against
# memcpy of the same bytes; the reader-writer lock's read path against std::shared_mutex.
morva_benchmark(CryptoBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crypto/CryptoBench.cpp
  LINKS MorvaManaged)
