#pragma once
// The animation set of a controller (one clip entry per clip, with the sizes the per-animator
// records must provide) and each animator's animation-set memory (per clip the streamed-curve
// cache, and one curve buffer for the largest clip).

#include <cstdint>

struct GenericBinding;

namespace kinetra {

namespace memory {
class Allocator;
}
struct ControllerConstant;
struct BlendTreeConstant;
struct ClipMuscleConstant;
struct ValueArrayConstant;
struct ValueArrayMask;
struct ClipMemory;
struct ClipOutput;

// One clip of the set, filled by the animation bindings (alignment 8).
struct AnimationSetClip {
    const ClipMuscleConstant* m_Clip = nullptr;  // null for a missing clip
    int32_t m_ClipIndex = -1;                    // the clip's event index
    uint32_t m_TotalUsedOptimizedCurveCount = 0;
    // Curve-binding tables of the output's position, quaternion, scale, float and integer values.
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_QuaternionIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_IntIndex = nullptr;
    // The words integer curves index into (object references); curve values outside it read the default.
    const int32_t* m_IntegerTable = nullptr;
    uint32_t m_IntegerTableCount = 0;
};

struct AnimationSet {
    uint32_t m_MaxBlendState = 0;  // leaf slots each blend-tree output provides
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_ClipConstant = nullptr;
    uint32_t m_AdditionalCount = 0;  // the controller's value count
    int32_t* m_AdditionalIndexArray = nullptr;
    ValueArrayConstant* m_DynamicFullValuesConstant = nullptr;
    ValueArrayMask** m_LayerMaskArray = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntegerRemapStride = -1;
    // The clips' bindings of the float and object-reference values, in value order: animators bind
    // them to the properties of their hierarchy. Owned by the animation bindings.
    uint32_t m_FloatBindingCount = 0;
    GenericBinding* m_FloatBindings = nullptr;
    uint32_t m_ReferenceBindingCount = 0;
    GenericBinding* m_ReferenceBindings = nullptr;
    // Transform bindings as (path hash, attribute) pairs in value order: the first
    // m_AnimatedTransformCount vary in some clip, the rest hold one value in every clip that has
    // them, listed in m_ConstantValues (3 or 4 floats each, in order). Owned by the animation bindings.
    uint32_t m_TransformBindingCount = 0;
    uint32_t* m_TransformBindings = nullptr;
    uint32_t m_AnimatedTransformCount = 0;
    uint32_t m_ConstantValueCount = 0;
    float* m_ConstantValues = nullptr;
};

struct AnimationSetMemory {
    uint32_t m_ClipCount = 0;
    ClipMemory** m_ClipMemory = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
};

AnimationSet* CreateAnimationSet(const ControllerConstant* controller, uint32_t clipCount,
                                 memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet* set, bool constantClipOptimization,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);
// The largest number of leaves a tree can weight at once.
uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree);

}  // namespace kinetra
