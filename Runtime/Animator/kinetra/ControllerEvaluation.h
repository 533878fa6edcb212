#pragma once
// One animator's controller evaluation in three stages (state machines; layers and clips; root
// motion), and the creation and release of the per-animator records those stages work in.

#include <cstdint>

#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

struct AvatarConstant;
struct AnimationSet;
struct AnimationSetMemory;
struct SkeletonTQSMap;

// What the controller binding hands to the layer stage: the output values, their defaults, per
// layer whether it carries generic root motion, and per avatar skeleton node the values that
// animate it.
struct ControllerBindingConstant {
    const ValueArrayConstant* m_OutputConstant = nullptr;
    ValueArray* m_DefaultValues = nullptr;
    // One byte per controller layer: its skeleton mask holds the avatar's root-motion bone.
    uint8_t* m_LayerRootMotion = nullptr;
    // Per avatar skeleton node (m_NodeValueCount of them) its position, rotation and scale value
    // indices; null without a skeleton.
    const SkeletonTQSMap* m_NodeValueIndices = nullptr;
    uint32_t m_NodeValueCount = 0;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

bool AvatarHasRootMotion(const AvatarConstant& avatar);
bool AvatarIsHuman(const AvatarConstant& avatar);

// The animator's own avatar constant when it has no Avatar: no skeleton, no human, no root-motion bone.
AvatarConstant* CreateEmptyAvatarConstant(memory::Allocator& allocator);
void DestroyOwnedAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

// Each Create returns null when an allocation failed (after releasing what it made).
AvatarMemory* CreateAvatarMemory(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ValueArrayConstant& outputConstant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& outputConstant,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
StateRequest* CreateStateRequests(uint32_t layerCount, memory::Allocator& allocator);

// The three stages.
void UpdateStateMachines(const AvatarConstant* avatar, AvatarInput& input, AvatarOutput* output, AvatarMemory& memory,
                         AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set);
void EvaluateLayers(const ControllerBindingConstant& constants, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory);
// The feet pivot of a human: keeps the supporting foot planted across the frame's motion.
void ApplyFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace);
// Takes the clip's motion out of the generic root-motion bone: the chain from the avatar root to the
// bone is posed from values (or the default pose), its root set to motionX, and the bone's local
// values rewritten so that it keeps the place it had under an unmoved root.
void RebaseRootMotionBone(const AvatarConstant& avatar, const SkeletonTQSMap* nodeValueIndices, uint32_t nodeCount,
                          const xform& motionX, ValueArray& values, SkeletonPose& localPose, SkeletonPose& globalPose);
void AccumulateRootMotion(const AvatarConstant& avatar, const AvatarInput* input, const AvatarOutput& output,
                          AvatarMemory& memory, const AvatarWorkspace* workspace);

// The clip time in seconds of a leaf at a normalized time; cycleFraction receives the fraction used.
float ComputeClipTime(bool loop, bool reverse, float normalizedTime, float start, float stop, float cycleOffset,
                      float& cycleFraction);

}  // namespace kinetra
