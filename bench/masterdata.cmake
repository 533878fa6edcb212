# Master records against SQLite used directly: cached constant and asset-bundle lookups against a reused
# statement, a key lookup and a whole-table read against their raw open/prepare/step/close.
morva_benchmark(MasterDataBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/masterdata/MasterDataBench.cpp
  LINKS morva_game_world morva_sample_masterdb SQLite::SQLite3)
