/*
 * Forwards the renderer's off-screen switch to the engine and gives BoneWeight its hash and its
 * two kinds of equality. Both equality paths compare the bone indices first and then the weights
 * as one Vector4; they differ in which Vector4 comparison decides. The bind blocks describe the
 * two types to the managed runtime, and the register function adds them to the engine image.
 */
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

namespace {
// The runtime's hash of a float: its bit pattern as a signed integer.
int32_t BoneWeightFloatHash(float f) {
    int32_t bits;
    // Copying the bytes avoids the aliasing trouble of a pointer cast; 1.0f gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}
int32_t BoneWeightShiftLeft(int32_t value, int bits) {
    // Shifting as unsigned drops the high bits with defined behaviour, even for negative values:
    // 0x3F800000 shifted by 5 gives 0xF0000000.
    return static_cast<int32_t>(static_cast<uint32_t>(value) << bits);
}
Vector4 BoneWeightWeights(const BoneWeight& w) { return Vector4{w.m_Weight0, w.m_Weight1, w.m_Weight2, w.m_Weight3}; }
bool BoneWeightSameIndices(const BoneWeight& a, const BoneWeight& b) {
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 && a.m_BoneIndex2 == b.m_BoneIndex2 &&
           a.m_BoneIndex3 == b.m_BoneIndex3;
}
}  // namespace

void SkinnedMeshRenderer::set_updateWhenOffscreen(bool value) {
    ICallCell<ICall::SkinnedMeshRenderer_set_updateWhenOffscreen>::Invoke(this, value ? 1 : 0);
}

int32_t BoneWeight::GetHashCode() const {
    // The right shifts work on signed values, so a negative index or weight fills with sign bits.
    // Indices 1, 2, 3, 4 with weights 1, 0, 0, 0 give 1 ^ 8 ^ 0 ^ 2 = 11, then 11 ^ 0xF0000000 =
    // 0xF000000B.
    return m_BoneIndex0 ^ BoneWeightShiftLeft(m_BoneIndex1, 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           BoneWeightShiftLeft(BoneWeightFloatHash(m_Weight0), 5) ^
           BoneWeightShiftLeft(BoneWeightFloatHash(m_Weight1), 4) ^ (BoneWeightFloatHash(m_Weight2) >> 4) ^
           (BoneWeightFloatHash(m_Weight3) >> 3);
}

bool BoneWeight::Equals(System::Object* other) const {
    // The null test must come first, since the class is read from the object; the unboxing below
    // relies on the class match.
    if (other == nullptr || managed::GetObjectClass(other) != managed::ClassOf<BoneWeight>()) return false;
    const BoneWeight rhs = managed::Unbox<BoneWeight>(other);
    if (!BoneWeightSameIndices(*this, rhs)) return false;
    // Vector4::Equals takes an object, hence the boxing; differing indices have already returned
    // without it.
    return BoneWeightWeights(*this).Equals(managed::Box(BoneWeightWeights(rhs)));
}

bool BoneWeight::op_Equality(BoneWeight lhs, BoneWeight rhs) {
    return BoneWeightSameIndices(lhs, rhs) && BoneWeightWeights(lhs) == BoneWeightWeights(rhs);
}

MORVA_BIND(SkinnedMeshRenderer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(set_updateWhenOffscreen, MethodAttr::Public | MethodAttr::SpecialName);
}

MORVA_BIND(BoneWeight) {
    using namespace managed;
    constexpr uint32_t kOperator = MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName;
    // The fields are public in the C++ struct but private to scripts, which go through the
    // properties below.
    MORVA_FIELD(m_Weight0, FieldAttr::Private);
    MORVA_FIELD(m_Weight1, FieldAttr::Private);
    MORVA_FIELD(m_Weight2, FieldAttr::Private);
    MORVA_FIELD(m_Weight3, FieldAttr::Private);
    MORVA_FIELD(m_BoneIndex0, FieldAttr::Private);
    MORVA_FIELD(m_BoneIndex1, FieldAttr::Private);
    MORVA_FIELD(m_BoneIndex2, FieldAttr::Private);
    MORVA_FIELD(m_BoneIndex3, FieldAttr::Private);
    MORVA_PROPERTY(weight0);
    MORVA_PROPERTY(weight1);
    MORVA_PROPERTY(weight2);
    MORVA_PROPERTY(weight3);
    MORVA_PROPERTY(boneIndex0);
    MORVA_PROPERTY(boneIndex1);
    MORVA_PROPERTY(boneIndex2);
    MORVA_PROPERTY(boneIndex3);
    MORVA_METHOD(Equals, kVirtualMethod);
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(op_Equality, kOperator);
    MORVA_METHOD(op_Inequality, kOperator);
}

void RegisterSkinnedMeshRendererApiClasses() {
    managed::ClassList<SkinnedMeshRenderer, BoneWeight>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
