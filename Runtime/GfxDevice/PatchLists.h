#pragma once
// Patch lists: while a display list is recorded, every value that comes from a global or built-in
// property (or from a default that may later be set) is noted with its byte offset in the recorded
// bytes, so that each call of the list can refresh those bytes with the values of its moment.

#include <cstdint>
#include <vector>

namespace Tintora {
class PropertySheet;
class TexEnv;
struct TexEnvData;
struct FloatVal;
struct VectorVal;
}  // namespace Tintora

// One value that comes from a property. With no source the value is looked up by ID in the global
// property sheet at every call.
struct PropertyPatch {
    int32_t name = -1;
    const void* source = nullptr;
    uint64_t offset = 0;
};

enum TexturePatchFlags {
    kTexturePatchTexture = 1 << 0,  // the texture part of the binding is refreshed at every call
    kTexturePatchMatrix = 1 << 1,   // the texture matrix is
};

// A texture binding that comes from properties.
struct TexturePatch {
    int32_t textureName = -1;
    int32_t matrixName = -1;
    Tintora::TexEnv* texEnv = nullptr;
    int32_t dimension = 0;
    uint64_t offset = 0;
    int32_t flags = 0;
};

// The five lists of a recording, in the order float, vector, matrix, buffer, texture.
struct GfxPatchLists {
    std::vector<PropertyPatch> floats;
    std::vector<PropertyPatch> vectors;
    std::vector<PropertyPatch> matrices;
    std::vector<PropertyPatch> buffers;
    std::vector<TexturePatch> textures;
};

// Empties the five lists, keeping their storage.
void ClearPatchLists(GfxPatchLists& patches);

// Writes a literal value (property ID -1) or the property's value with fallback to dest; with patch lists,
// a value from the global sheet, a built-in or a default is noted at its offset from start.
void WritePatchableFloat(GfxPatchLists* patches, const Tintora::FloatVal& value, float* dest, const uint8_t* start,
                         const Tintora::PropertySheet* sheet);
// Four floats: the vector property, or each component through WritePatchableFloat when it has none.
void WritePatchableVector(GfxPatchLists* patches, const Tintora::VectorVal& value, float* dest, const uint8_t* start,
                          const Tintora::PropertySheet* sheet);
// Prepares the texture binding of textureName (matrixName -1: the environment's own matrix property) into
// dest. False when the texture fell back to the default; otherwise true, with a texture patch noted when
// the texture or its matrix comes from the global sheet, a built-in or (for the matrix) a default.
bool WritePatchableTexEnv(GfxPatchLists* patches, int textureName, int matrixName, int dimension,
                          Tintora::TexEnvData* dest, const uint8_t* start, const Tintora::PropertySheet* sheet);
