#pragma once
// Interned shader property names. The top two bits of an ID mark the device's built-in parameters
// (vector, matrix, texture); ordinary names get 0, 1, 2, ... in order of first use, and the counter is
// never reset, so an ID handed out before a clean-up never names another property later.

#include <cstdint>

struct FastPropertyName {
    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }
    void Init(const char* name);
    const char* GetName() const;
    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return uint32_t(index) > 0x3FFFFFFFu && index != -1; }
    bool IsBuiltinVector() const { return (uint32_t(index) >> 30) == 1u; }
    bool IsBuiltinMatrix() const { return (uint32_t(index) >> 30) == 2u; }
    bool IsBuiltinTexEnv() const { return IsBuiltin() && (uint32_t(index) >> 30) == 3u; }
    int BuiltinIndex() const { return int(uint32_t(index) & 0x3FFFFFFFu); }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// The device's built-in parameter tables as the name table reads them. The graphics library installs
// them before the first name is interned; without them no name is built-in. build runs when the name
// table is created, release when it is cleaned up.
struct BuiltinShaderParamNameTables {
    void (*build)() = nullptr;
    void (*release)() = nullptr;
    bool (*findVector)(const char* name, int* index) = nullptr;
    bool (*findMatrix)(const char* name, int* index) = nullptr;
    bool (*findTexEnv)(const char* name, int* index) = nullptr;
    const char* (*vectorName)(int index) = nullptr;
    const char* (*matrixName)(int index) = nullptr;
    const char* (*texEnvName)(int index) = nullptr;
};
void SetBuiltinShaderParamNameTables(const BuiltinShaderParamNameTables& tables);

// CRC-32 of the name's bytes masked to 28 bits (animation bindings store it).
uint32_t ComputePropertyNameHash(const char* name);
// The ID of the last interned name (in name order) with that hash; -1 when none.
int32_t FindPropertyIDByNameHash(uint32_t hash);
// Frees the names (and the built-in name tables); the ordinary counter keeps its value.
void CleanupPropertyNames();
// Counts the clean-ups: an ID remembered under an older count may no longer be the name's.
uint32_t GetPropertyNameGeneration();

// Tag names and values share one case-insensitive table; IDs count up from 0 and restart after a clean-up.
int GetShaderTagID(const char* text);
const char* GetShaderTagName(int tagID);
void CleanupShaderTags();
