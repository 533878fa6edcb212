/*
 * Interns keyword names in one table, created on demand, and holds the global keyword set beside
 * it. Create and RegisterBuiltins both build the table when it is absent, and the builtin names go
 * in before any other, so their indices are the same after each rebuild.
 */
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/FastPropertyName.h"

namespace {
// The map owns the strings and names points at its keys by index; map nodes do not move on
// insertion, so the pointers hold until the table is deleted.
struct ShaderKeywordTable {
    std::map<std::string, int> indices;
    std::vector<const std::string*> names;
};
ShaderKeywordTable* s_ShaderKeywordTable = nullptr;
ShaderKeywordSet s_GlobalShaderKeywords = 0;

// The position here becomes the index: SPOT is 0, SHADOWS_DEPTH 6 and HDR_LIGHT_PREPASS_ON 18, so
// reordering the names renumbers the bits.
const char* const kBuiltinShaderKeywordNames[ShaderKeyword::kBuiltinKeywordCount] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON"};

int AddShaderKeyword(ShaderKeywordTable& table, const char* name) {
    // Looking up first lets a known name keep its index even when the table is full.
    auto it = table.indices.find(name);
    if (it != table.indices.end()) return it->second;
    int count = int(table.names.size());
    if (count >= ShaderKeyword::kMaxKeywords) return -1;
    auto inserted = table.indices.emplace(name, count).first;
    table.names.push_back(&inserted->first);
    return count;
}
}  // namespace

namespace ShaderKeyword {

void RegisterBuiltins() {
    if (s_ShaderKeywordTable == nullptr) s_ShaderKeywordTable = new ShaderKeywordTable();
    for (const char* name : kBuiltinShaderKeywordNames) AddShaderKeyword(*s_ShaderKeywordTable, name);
}

int Create(const char* name) {
    if (s_ShaderKeywordTable == nullptr) RegisterBuiltins();
    return AddShaderKeyword(*s_ShaderKeywordTable, name);
}

void Cleanup() {
    delete s_ShaderKeywordTable;
    // The null makes the next Create start a new table; pointers handed out by GetKeywordName end
    // with the old one.
    s_ShaderKeywordTable = nullptr;
}

int GetKeywordCount() { return s_ShaderKeywordTable != nullptr ? int(s_ShaderKeywordTable->names.size()) : 0; }

const char* GetKeywordName(int index) {
    if (s_ShaderKeywordTable == nullptr || index < 0 || index >= int(s_ShaderKeywordTable->names.size()))
        return nullptr;
    return s_ShaderKeywordTable->names[size_t(index)]->c_str();
}

}  // namespace ShaderKeyword

ShaderKeywordSet& GetGlobalKeywords() { return s_GlobalShaderKeywords; }

namespace Tintora {
void CleanupShaderNameTables() {
    CleanupPropertyNames();
    CleanupShaderTags();
    ShaderKeyword::Cleanup();
}
}  // namespace Tintora
