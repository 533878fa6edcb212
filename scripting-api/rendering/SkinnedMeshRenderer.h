#pragma once
// MorvaEngine.SkinnedMeshRenderer and BoneWeight: the skinned renderer's off-screen update switch,
// and the per-vertex record of up to four bone influences.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Renderer.h"

namespace System {
class Object;
}

namespace MorvaEngine {

class SkinnedMeshRenderer : public Renderer {
    MORVA_CLASS("MorvaEngine", SkinnedMeshRenderer, Renderer)
  public:
    // Skin the mesh every frame even while no camera sees it.
    void set_updateWhenOffscreen(bool value);
};

// Four weights then four bone indices, 32 bytes; the accessors do no checks.
struct BoneWeight {
    MORVA_VALUE_TYPE("MorvaEngine", BoneWeight)
  public:
    float get_weight0() const { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float get_weight1() const { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float get_weight2() const { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float get_weight3() const { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    int32_t get_boneIndex0() const { return m_BoneIndex0; }
    void set_boneIndex0(int32_t value) { m_BoneIndex0 = value; }
    int32_t get_boneIndex1() const { return m_BoneIndex1; }
    void set_boneIndex1(int32_t value) { m_BoneIndex1 = value; }
    int32_t get_boneIndex2() const { return m_BoneIndex2; }
    void set_boneIndex2(int32_t value) { m_BoneIndex2 = value; }
    int32_t get_boneIndex3() const { return m_BoneIndex3; }
    void set_boneIndex3(int32_t value) { m_BoneIndex3 = value; }

    int32_t GetHashCode() const;
    // Exact: the indices, then the weights as a Vector4 compared exactly; false for another type.
    bool Equals(System::Object* other) const;
    // The indices exactly, the weights with the Vector4 tolerance.
    static bool op_Equality(BoneWeight lhs, BoneWeight rhs);
    static bool op_Inequality(BoneWeight lhs, BoneWeight rhs) { return !op_Equality(lhs, rhs); }

    float m_Weight0;
    float m_Weight1;
    float m_Weight2;
    float m_Weight3;
    int32_t m_BoneIndex0;
    int32_t m_BoneIndex1;
    int32_t m_BoneIndex2;
    int32_t m_BoneIndex3;
};
static_assert(sizeof(BoneWeight) == 32, "a bone weight is 32 bytes");

void RegisterSkinnedMeshRendererApiClasses();

}  // namespace MorvaEngine
