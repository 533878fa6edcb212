#include "Runtime/GfxDevice/FastPropertyName.h"

#include <cstring>
#include <map>
#include <string>

#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
typedef std::map<const char*, int32_t, CStringLess> PropertyNameTable;

PropertyNameTable* s_PropertyNames = nullptr;
int32_t s_NextPropertyIndex = 0;
BuiltinShaderParamNames s_BuiltinNames;

int FindInTable(const char* const* names, int count, const char* name) {
    for (int i = 0; i < count; ++i)
        if (names[i] != nullptr && std::strcmp(names[i], name) == 0) return i;
    return -1;
}

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            char x = ToLower(a[i]), y = ToLower(b[i]);
            if (x != y) return (unsigned char)x < (unsigned char)y;
        }
        return a.size() < b.size();
    }
};
std::map<std::string, int, CaseInsensitiveLess>& ShaderTags() {
    static std::map<std::string, int, CaseInsensitiveLess> s_Tags;
    return s_Tags;
}
}  // namespace

void SetBuiltinShaderParamNames(const BuiltinShaderParamNames& names) { s_BuiltinNames = names; }

void FastPropertyName::Init(const char* name) {
    if (s_PropertyNames == nullptr) s_PropertyNames = new PropertyNameTable();
    auto it = s_PropertyNames->find(name);
    if (it != s_PropertyNames->end()) {
        index = it->second;
        return;
    }
    int32_t id;
    int slot;
    if ((slot = FindInTable(s_BuiltinNames.vectorNames, s_BuiltinNames.vectorCount, name)) >= 0)
        id = int32_t(0x40000000u | uint32_t(slot));
    else if ((slot = FindInTable(s_BuiltinNames.matrixNames, s_BuiltinNames.matrixCount, name)) >= 0)
        id = int32_t(0x80000000u | uint32_t(slot));
    else if ((slot = FindInTable(s_BuiltinNames.textureNames, s_BuiltinNames.textureCount, name)) >= 0)
        id = int32_t(0xC0000000u | uint32_t(slot));
    else
        id = s_NextPropertyIndex++;
    size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    s_PropertyNames->emplace(copy, id);
    index = id;
}

const char* FastPropertyName::GetName() const {
    if (index == -1) return "<noninit>";
    if (IsBuiltin()) {
        int slot = int(uint32_t(index) & 0x3FFFFFFFu);
        uint32_t kind = uint32_t(index) >> 30;
        const char* const* names = kind == 1   ? s_BuiltinNames.vectorNames
                                   : kind == 2 ? s_BuiltinNames.matrixNames
                                               : s_BuiltinNames.textureNames;
        int count = kind == 1   ? s_BuiltinNames.vectorCount
                    : kind == 2 ? s_BuiltinNames.matrixCount
                                : s_BuiltinNames.textureCount;
        return names != nullptr && slot < count ? names[slot] : "<noninit>";
    }
    if (s_PropertyNames != nullptr)
        for (const auto& entry : *s_PropertyNames)
            if (entry.second == index) return entry.first;
    return "<noninit>";
}

uint32_t ComputePropertyNameHash(const char* name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
        crc ^= *p;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc & 0x0FFFFFFFu;
}

int32_t FindPropertyIDByNameHash(uint32_t hash) {
    int32_t found = -1;
    if (s_PropertyNames == nullptr) return found;
    for (const auto& entry : *s_PropertyNames)
        if (ComputePropertyNameHash(entry.first) == hash) found = entry.second;
    return found;
}

void CleanupPropertyNames() {
    if (s_PropertyNames == nullptr) return;
    for (auto& entry : *s_PropertyNames) delete[] entry.first;
    delete s_PropertyNames;
    s_PropertyNames = nullptr;
}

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

void CleanupShaderTags() { ShaderTags().clear(); }
