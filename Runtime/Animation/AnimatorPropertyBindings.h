#pragma once
// What the skeletal animator needs of the clips' bindings: the controller's binding set (the union
// of its clips' bindings numbered into output values, each clip's value-to-curve tables, layer
// masks and the parameters curves drive), and, per animator, those values resolved to the
// transforms of its hierarchy with the write-back of evaluated values.

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"

namespace Morva {
class Transform;
}

namespace kinetra {
struct AnimationSet;
struct SkeletonPose;
struct SkeletonTQSMap;
namespace memory {
class Allocator;
}
}  // namespace kinetra

// The controller's animation-set bindings for its clips, allocated in the allocator; null without
// a controller constant or when an allocation failed.
kinetra::AnimationSet* CreateAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                  const AnimationClipReferences& clips,
                                                  kinetra::memory::Allocator& allocator);
void DestroyAnimationSetBindings(kinetra::AnimationSet* set, kinetra::memory::Allocator& allocator);

// One output value bound to a transform channel of the animator's hierarchy.
struct AnimatorBoundTransform {
    Morva::Transform* transform = nullptr;  // null when unbound or destroyed
    uint32_t valueIndex = 0;                // within its section of the output values
    uint32_t kind = 0;                      // 1 position, 2 rotation, 3 scale
};

// The per-animator controller binding: the evaluation constants and the bound transforms.
struct AnimatorControllerBinding {
    kinetra::ControllerBindingConstant m_Constants;
    AnimatorBoundTransform* m_Transforms = nullptr;
    uint32_t m_TransformCount = 0;
    // Float and object-reference values bound to properties below the root (value order; kind 0 when
    // unbound or destroyed).
    BoundProperty* m_FloatProperties = nullptr;
    uint32_t m_FloatPropertyCount = 0;
    BoundProperty* m_ReferenceProperties = nullptr;
    uint32_t m_ReferencePropertyCount = 0;
    Morva::Transform* m_Root = nullptr;
    // The animator's own output values when constant transform values were dropped from the end of
    // the set's (owned; null when the set's values are used whole).
    kinetra::ValueArrayConstant* m_OwnedOutputConstant = nullptr;
    bool m_BindsRoot = false;
    bool m_HasTransformHierarchy = true;
    // The constant optimisation dropped every constant transform value of the set.
    bool m_AllConstantsDropped = false;
    // Per avatar skeleton node, the indices of the values that animate its position, rotation and
    // scale (owned; null without a skeleton). The evaluation reads it through m_Constants.
    kinetra::SkeletonTQSMap* m_NodeValueIndices = nullptr;
    uint32_t m_NodeCount = 0;
};

// How many of the set's transform bindings the animator must evaluate: the varying ones, plus the
// constant ones up to the last whose constant differs (by 1e-5 or more) from what its transform
// holds now (with a hierarchy) or from the avatar's default pose at its node (without).
uint32_t CountTransformBindingsToKeep(const kinetra::AnimationSet& set, const kinetra::AvatarConstant& avatar,
                                      Morva::Transform* root, bool hasTransformHierarchy);

// Binds the set's values below root (the transforms whose path hash matches); null on failure. With
// optimizeConstants, constant transform values that the transforms already hold are neither bound
// nor evaluated.
AnimatorControllerBinding* CreateAnimatorControllerBinding(const kinetra::AnimationSet& set,
                                                           const kinetra::ControllerConstant& controller,
                                                           const kinetra::AvatarConstant& avatar,
                                                           Morva::Transform* root, bool hasTransformHierarchy,
                                                           bool optimizeConstants,
                                                           kinetra::memory::Allocator& allocator);
void DestroyAnimatorControllerBinding(AnimatorControllerBinding* binding, kinetra::memory::Allocator& allocator);

// Worker-safe: writes the animated position, rotation and scale values into the bound transforms
// through their deferred local setters (no messages). With skipRoot the root's own values stay.
// True when any transform was written.
bool WriteTransformValues(const AnimatorControllerBinding& binding, const kinetra::ValueArray& values, bool skipRoot);
// Main thread: announces the deferred writes of every bound transform.
void AnnounceTransformChanges(const AnimatorControllerBinding& binding);
// Main thread: writes the evaluated float and object-reference values into their properties; each
// object whose properties changed is told once (its AwakeAfterLoad with mode 16). True when any
// property changed.
bool WritePropertyValues(const AnimatorControllerBinding& binding, const kinetra::ValueArray& values);
// Main thread: writes the root's own animated values (the root-motion fallback); false when the
// binding has none.
bool WriteRootTransformValues(const AnimatorControllerBinding& binding, const kinetra::ValueArray& values);

// A direct child of an animator without transform hierarchy that follows a skeleton node: its own
// node, and the node it is placed at (a skinned mesh's root bone, else its own).
struct AnimatorExposedTransform {
    Morva::Transform* transform = nullptr;  // null once destroyed
    int32_t node = -1;
    int32_t placementNode = -1;
};

struct AnimatorSkeletonBindings {
    // Without transform hierarchy: the exposed children.
    AnimatorExposedTransform* m_Exposed = nullptr;
    uint32_t m_ExposedCount = 0;
    // With transform hierarchy: per skeleton node the transform the human pose is written into
    // (null for nodes generic curves drive through the controller binding, and once destroyed).
    Morva::Transform** m_NodeTransforms = nullptr;
    uint32_t m_NodeCount = 0;
    // 3 when some human bone or its chain to the root found a transform, else 0.
    uint8_t m_HumanBonesBound = 0;
};

// The avatar skeleton's transforms below root: with a transform hierarchy the human bones and the
// nodes from the first human bone up to the root (matched by path); without, the exposed children
// (below). Null on failure.
AnimatorSkeletonBindings* CreateSkeletonTransformBindings(Morva::Transform& root, const kinetra::AvatarConstant& avatar,
                                                          bool hasTransformHierarchy,
                                                          kinetra::memory::Allocator& allocator);
// For an animator without transform hierarchy: the root's direct children whose name (or whose
// skinned mesh's root bone) is a node of the avatar's skeleton. Null on failure.
AnimatorSkeletonBindings* CreateExposedTransformBindings(Morva::Transform& root, const kinetra::AvatarConstant& avatar,
                                                         kinetra::memory::Allocator& allocator);
void DestroySkeletonBindings(AnimatorSkeletonBindings* bindings, kinetra::memory::Allocator& allocator);
// Worker-safe: writes the local skeleton pose into the bound node transforms (every node but the
// root) through their deferred setters; no message.
void WriteSkeletonPose(const AnimatorSkeletonBindings& bindings, const kinetra::SkeletonPose& localPose);
// Main thread: announces the deferred writes of the bound node transforms.
void AnnounceSkeletonTransformChanges(const AnimatorSkeletonBindings& bindings);
// Main thread: puts each exposed transform at its placement node of the global pose.
void PlaceExposedTransforms(const AnimatorSkeletonBindings& bindings, const kinetra::SkeletonPose& globalPose);
