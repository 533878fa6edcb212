#pragma once
// Shader keywords: names turned into indices 0-63 of a process-wide table, and 64-bit keyword sets.

#include <cstdint>

typedef uint64_t ShaderKeywordSet;

namespace ShaderKeyword {
enum { kMaxKeywords = 64, kBuiltinKeywordCount = 19 };
// The index of the name, registering it when new. A new name is refused with -1 once the table holds
// 64 names; callers skip a -1 instead of using it as a bit number.
int Create(const char* name);
void RegisterBuiltins();
void Cleanup();
int GetKeywordCount();
// The name of an index, or null.
const char* GetKeywordName(int index);
}  // namespace ShaderKeyword

inline void EnableKeyword(ShaderKeywordSet& set, int index) {
    if (index >= 0 && index < 64) set |= uint64_t(1) << index;
}
inline void DisableKeyword(ShaderKeywordSet& set, int index) {
    if (index >= 0 && index < 64) set &= ~(uint64_t(1) << index);
}
inline bool IsKeywordEnabled(ShaderKeywordSet set, int index) {
    return index >= 0 && index < 64 && (set & (uint64_t(1) << index)) != 0;
}

// The process-wide current keyword set (lights, shadows, lightmaps and materials switch bits in it).
ShaderKeywordSet& GetGlobalKeywords();

namespace Tintora {
// Frees the interned property names, the tag table and the keyword table (the engine's shutdown).
void CleanupShaderNameTables();
}  // namespace Tintora
