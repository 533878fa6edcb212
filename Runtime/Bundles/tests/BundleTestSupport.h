#pragma once
// Bundle streams made by our own writer for the bundle tests.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Bundles/BundleStreamWriter.h"

class PreloadManagerOperation;

namespace bundletest {

// Stands in for the preload queue: performs and integrates an operation at once, then lets go.
void RunOperationNow(PreloadManagerOperation* operation);

// Bytes that are partly compressible, different per seed.
std::vector<uint8_t> MakeBytes(size_t size, uint32_t seed);

// Files named "CAB-<index>" (or the given names) of the given sizes.
std::vector<BundleStreamFile> MakeFiles(const std::vector<size_t>& sizes, const std::vector<std::string>& names = {});

std::vector<uint8_t> MakeStream(const std::vector<BundleStreamFile>& files, const BundleStreamOptions& options);

// A stream of one file with the given name.
std::vector<uint8_t> SingleFileStream(const std::vector<uint8_t>& file, const std::string& name,
                                      bool compressed = true);

// A serialized file holding an AssetBundle at path ID 1 whose container names one asset (another
// named object of the file) "hero". Without the bundle object the asset sits at path ID 3, where
// no bundle is looked for; a script hash adds a script compatibility entry for "HeroController".
std::vector<uint8_t> HeroBundleFile(uint32_t runtimeCompatibility = 1, bool withBundle = true, uint32_t scriptHash = 0);

// CRC-32 of the files' bytes in order (what a producer supplies).
uint32_t FilesCrc(const std::vector<BundleStreamFile>& files);

// Decoded data with a hand-made directory: each entry's name, offset and size, then filler up
// to totalSize.
struct RawEntry {
    std::string name;
    uint32_t offset;
    uint32_t size;
};
std::vector<uint8_t> MakeRawDecoded(const std::vector<RawEntry>& entries, size_t totalSize,
                                    uint32_t declaredCount = UINT32_MAX);

// A fresh folder under the system's temporary folder, removed by the caller.
std::string MakeTempFolder(const char* tag);

}  // namespace bundletest
