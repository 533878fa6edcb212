# Pools of prefab instances: a spawn then unspawn through the resource manager's facade (reuse)
# against instantiating and destroying the same 20-object prefab.
morva_benchmark(ResourcesBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources/ResourcesBench.cpp
  LINKS PellingsResources morva_scripting_setup)
# Downloaded content from the resource cache folder: eight 1 MiB enciphered bundles through the bundle
# web gatherer (decryption on the pool, built from memory) vs the plain bytes built from memory; 32
# enciphered 256 x 256 images through the raw-image gatherer vs LoadImage of the plain PNGs.
morva_benchmark(ResourceDownloadsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources/ResourceDownloadsBench.cpp
  LINKS VantorGame morva_scripting_setup morva_sample_masterdb)
# A prefab of a loaded bundle by its short name: the asset-bundle loader with its path cache on (a pooled
# spawn, given back) against AssetBundle.Load plus Instantiate (destroyed).
morva_benchmark(AssetBundleLoaderBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources/AssetBundleLoaderBench.cpp
  LINKS VantorGame morva_scripting_setup morva_sample_masterdb)
