#pragma once
// Interned shader property names. The top two bits of an ID mark the device's built-in parameters
// (vector, matrix, texture); ordinary names get 0, 1, 2, ... in order of first use, and the counter is
// never reset, so an ID handed out before a clean-up never names another property later.

#include <cstdint>

struct FastPropertyName {
    int32_t index = -1;

    void Init(const char* name);
    const char* GetName() const;
    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return uint32_t(index) > 0x3FFFFFFFu && index != -1; }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// The device's built-in parameter names (vector, matrix, texture tables); the graphics layer installs
// them before the first name is interned. Without them no name is built-in.
struct BuiltinShaderParamNames {
    const char* const* vectorNames = nullptr;
    int vectorCount = 0;
    const char* const* matrixNames = nullptr;
    int matrixCount = 0;
    const char* const* textureNames = nullptr;
    int textureCount = 0;
};
void SetBuiltinShaderParamNames(const BuiltinShaderParamNames& names);

// CRC-32 of the name's bytes masked to 28 bits (animation bindings store it).
uint32_t ComputePropertyNameHash(const char* name);
// The ID of the last interned name (in name order) with that hash; -1 when none.
int32_t FindPropertyIDByNameHash(uint32_t hash);
// Frees the names; the ordinary counter keeps its value.
void CleanupPropertyNames();

// Tag names and values share one case-insensitive table; IDs count up from 0 and restart after a clean-up.
int GetShaderTagID(const char* text);
const char* GetShaderTagName(int tagID);
void CleanupShaderTags();
