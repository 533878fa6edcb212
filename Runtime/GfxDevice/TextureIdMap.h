#pragma once
// The process-wide map from texture ID to the device's native texture value, shared by every device
// (a dense hash map: empty key -1, deleted key -2). Only the thread that owns the device uses it.

#include <cstdint>

namespace TextureIdMap {
// Gives the map its keys and empties it (the first device's reset step and the process-wide reset).
void Initialize();
// Inserts or replaces the entry of the texture ID.
void UpdateTexture(int textureID, intptr_t nativeTexture);
void RemoveTexture(int textureID);
// The stored value, or 0 when the ID is absent.
intptr_t QueryNativeTexture(int textureID);
bool IsInitialized();
size_t Size();
}  // namespace TextureIdMap

// Empties the process-wide graphics tables — native texture map, keyword table and global keyword
// set, built-in parameter names, and the texture and compute-buffer ID counters — between devices and
// between test cases, so each starts as a fresh process would.
void ResetGraphicsProcessTables();
