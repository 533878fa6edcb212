#pragma once
// One animator's controller evaluation in three stages (state machines; layers and clips; root
// motion), and the creation and release of the per-animator records those stages work in.

#include <cstdint>

#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

struct AvatarConstant;
struct AnimationSet;
struct AnimationSetMemory;

// What the controller binding hands to the layer stage: the output values, their defaults, and
// per layer whether it carries generic root motion.
struct ControllerBindingConstant {
    const ValueArrayConstant* m_OutputConstant = nullptr;
    ValueArray* m_DefaultValues = nullptr;
    uint8_t* m_LayerRootMotion = nullptr;  // one byte per controller layer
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
void AccumulateRootMotion(const AvatarConstant& avatar, const AvatarInput* input, const AvatarOutput& output,
                          AvatarMemory& memory, const AvatarWorkspace* workspace);

// The clip time in seconds of a leaf at a normalized time; cycleFraction receives the fraction used.
float ComputeClipTime(bool loop, bool reverse, float normalizedTime, float start, float stop, float cycleOffset,
                      float& cycleFraction);

}  // namespace kinetra
