/*
 * Interns shader property names as integer IDs and keeps a separate, case-insensitive set of
 * shader tag IDs. FastPropertyName::Init returns the stored ID of a known name; a new name is
 * first tried against the built-in callbacks, whose IDs carry their kind in the top two bits, and
 * otherwise takes the next ordinary number. GetName reverses this, and CleanupPropertyNames drops
 * the names and raises a generation count.
 */
#include "Runtime/GfxDevice/FastPropertyName.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {
// Compares the text; the map's default order on const char* would compare addresses and never
// match a caller's own copy of a name.
struct PropertyNameCStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
typedef std::map<const char*, int32_t, PropertyNameCStringLess> PropertyNameTable;

PropertyNameTable* s_PropertyNames = nullptr;
// Ordinary ID -> its interned name, so a name is found without walking the table.
std::vector<const char*>* s_PropertyNamesByID = nullptr;
// Cleanup does not reset this, so an ordinary ID from before it is not given to another name
// afterwards.
int32_t s_NextPropertyIndex = 0;
uint32_t s_PropertyNameGeneration = 0;
BuiltinShaderParamNameTables s_BuiltinNameTables;

bool FindBuiltinPropertyName(bool (*find)(const char*, int*), const char* name, int* slot) {
    return find != nullptr && find(name, slot);
}

struct ShaderTagCaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            char x = ToLower(a[i]), y = ToLower(b[i]);
            // Comparing as unsigned char gives the same order whether or not plain char is signed.
            if (x != y) return (unsigned char)x < (unsigned char)y;
        }
        return a.size() < b.size();
    }
};
// Never destroyed: the exit-time cleanup empties it, and it may run after static destructors have.
std::map<std::string, int, ShaderTagCaseInsensitiveLess>& ShaderTags() {
    static auto* s_Tags = new std::map<std::string, int, ShaderTagCaseInsensitiveLess>();
    return *s_Tags;
}
}  // namespace

void SetBuiltinShaderParamNameTables(const BuiltinShaderParamNameTables& tables) { s_BuiltinNameTables = tables; }

void FastPropertyName::Init(const char* name) {
    if (s_PropertyNames == nullptr) {
        if (s_BuiltinNameTables.build != nullptr) s_BuiltinNameTables.build();
        s_PropertyNames = new PropertyNameTable();
        s_PropertyNamesByID = new std::vector<const char*>();
    }
    auto it = s_PropertyNames->find(name);
    if (it != s_PropertyNames->end()) {
        index = it->second;
        return;
    }
    int32_t id;
    int slot = 0;
    bool ordinary = false;
    // The kind goes in bits 30 and 31: 1 vector, 2 matrix, 3 texture. _Time at slot 63 becomes
    // 0x4000003F.
    if (FindBuiltinPropertyName(s_BuiltinNameTables.findVector, name, &slot))
        id = int32_t(0x40000000u | uint32_t(slot));
    else if (FindBuiltinPropertyName(s_BuiltinNameTables.findMatrix, name, &slot))
        id = int32_t(0x80000000u | uint32_t(slot));
    else if (FindBuiltinPropertyName(s_BuiltinNameTables.findTexEnv, name, &slot))
        id = int32_t(0xC0000000u | uint32_t(slot));
    else {
        id = s_NextPropertyIndex++;
        ordinary = true;
    }
    // The map key is this private copy, so the caller's string may go away. The by-ID list shares
    // the pointer, and CleanupPropertyNames frees it once, through the map.
    size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    s_PropertyNames->emplace(copy, id);
    if (ordinary) {
        // After a cleanup the numbering goes on: if the next ID is 500, the new list grows to 501
        // entries, and 0 to 499 stay null, which GetName reports as "<noninit>".
        if (s_PropertyNamesByID->size() <= size_t(id)) s_PropertyNamesByID->resize(size_t(id) + 1, nullptr);
        (*s_PropertyNamesByID)[size_t(id)] = copy;
    }
    index = id;
}

const char* FastPropertyName::GetName() const {
    // Has to come first: -1 has both top bits set and would otherwise read as a texture ID.
    if (index == -1) return "<noninit>";
    if (IsBuiltin()) {
        int slot = BuiltinIndex();
        uint32_t kind = uint32_t(index) >> 30;
        const char* (*lookup)(int) = kind == 1   ? s_BuiltinNameTables.vectorName
                                     : kind == 2 ? s_BuiltinNameTables.matrixName
                                                 : s_BuiltinNameTables.texEnvName;
        const char* found = lookup != nullptr ? lookup(slot) : nullptr;
        return found != nullptr ? found : "<noninit>";
    }
    if (s_PropertyNamesByID != nullptr && size_t(index) < s_PropertyNamesByID->size()) {
        const char* found = (*s_PropertyNamesByID)[size_t(index)];
        if (found != nullptr) return found;
    }
    return "<noninit>";
}

// CRC-32 worked out bit by bit, cut to its low 28 bits: "123456789" has the CRC 0xCBF43926 and
// gives 0x0BF43926.
uint32_t ComputePropertyNameHash(const char* name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
        crc ^= *p;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc & 0x0FFFFFFFu;
}

// Hashes each interned name in turn, so the cost grows with their number. A name not yet interned
// is not found and gives -1; if two names share a hash, the later in strcmp order wins.
int32_t FindPropertyIDByNameHash(uint32_t hash) {
    int32_t found = -1;
    if (s_PropertyNames == nullptr) return found;
    for (const auto& entry : *s_PropertyNames)
        if (ComputePropertyNameHash(entry.first) == hash) found = entry.second;
    return found;
}

uint32_t GetPropertyNameGeneration() { return s_PropertyNameGeneration; }

void CleanupPropertyNames() {
    // Raised even when there are no names to drop, so a change in the count does not prove that
    // IDs were lost.
    ++s_PropertyNameGeneration;
    if (s_PropertyNames == nullptr) return;
    // The keys dangle from here until the map is deleted; that is fine because destroying a map
    // compares no keys, but no look-up may come between.
    for (auto& entry : *s_PropertyNames) delete[] entry.first;
    delete s_PropertyNames;
    s_PropertyNames = nullptr;
    delete s_PropertyNamesByID;
    s_PropertyNamesByID = nullptr;
    if (s_BuiltinNameTables.release != nullptr) s_BuiltinNameTables.release();
}

// Tags differing in case alone share an ID, and the first spelling seen is the one
// GetShaderTagName returns. The size serves as the next ID because tags are never removed singly.
int GetShaderTagID(const char* text) {
    auto& tags = ShaderTags();
    auto it = tags.find(text);
    if (it != tags.end()) return it->second;
    int id = int(tags.size());
    tags.emplace(text, id);
    return id;
}

const char* GetShaderTagName(int tagID) {
    for (const auto& entry : ShaderTags())
        if (entry.second == tagID) return entry.first.c_str();
    return "<unknown tag>";
}

// Numbering starts at 0 again after this, so tag IDs and name pointers obtained earlier must not
// be used any more.
void CleanupShaderTags() { ShaderTags().clear(); }
