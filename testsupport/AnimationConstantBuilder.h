#pragma once
// Builds animation constants from small tables for tests, benchmarks and fuzzers: skeletons,
// avatars, controllers (layers, state machines, states, transitions, conditions, blend trees,
// parameters) and clips, in a given allocator or straight into an asset's own blob, so that
// suites need no stored assets.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"

class Avatar;
class AnimatorController;
namespace Morva {
class Object;
}

namespace testsupport {

typedef std::map<uint32_t, std::string> AnimationTOS;

struct SkeletonRow {
    std::string name;
    int32_t parent;  // -1 for the root
};

struct AvatarTable {
    std::vector<SkeletonRow> skeleton;
    std::vector<kinetra::xform> pose;  // empty: identity for every node
    bool human = false;
    std::vector<SkeletonRow> humanSkeleton;
    std::vector<std::pair<int32_t, int32_t>> humanBones;  // (human bone, human skeleton node)
    bool fillHumanIndexArray = true;
    int32_t rootMotionBone = -1;
};

struct ParameterRow {
    std::string name;
    uint32_t type;  // kinetra::ValueType
    float value = 0;
};

struct ConditionRow {
    uint32_t mode = 1;
    std::string parameter;
    float threshold = 0;
    float exitTime = 0;
};

struct TransitionRow {
    uint32_t destination = 0;
    float duration = 0.25f;
    float offset = 0;
    bool atomic = true;
    bool canTransitionToSelf = false;
    std::vector<ConditionRow> conditions;
    std::string name;
};

struct BlendNodeRow {
    uint32_t type = kinetra::kSimple1D;
    std::string parameter;
    std::string parameterY;
    std::vector<uint32_t> children;
    std::vector<float> thresholds;    // 1D
    std::vector<Vector2f> positions;  // 2D
    std::string clip;                 // empty for an interior node
    float duration = 1;
};

struct StateRow {
    std::string name;
    float speed = 1;
    bool loop = false;
    std::string tag;
    std::vector<TransitionRow> transitions;
    // Per motion set the nodes of its blend tree (node 0 the root); empty: no tree.
    std::vector<std::vector<BlendNodeRow>> motionSets;
};

struct StateMachineRow {
    std::vector<StateRow> states;
    std::vector<TransitionRow> anyState;
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct LayerRow {
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    float weight = 1;
    int32_t blendingMode = 0;
    std::vector<std::pair<std::string, float>> mask;
    uint32_t bodyMask[2] = {0xFFFFFFFFu, 0x07FFFFFFu};  // the whole body
};

struct ControllerTable {
    std::vector<ParameterRow> parameters;
    std::vector<LayerRow> layers;
    std::vector<StateMachineRow> machines;
};

struct StreamedKeyRow {
    int32_t curve;
    float c0, c1, c2, c3;
};
struct StreamedBlockRow {
    float time;
    std::vector<StreamedKeyRow> keys;
};
struct ClipTable {
    uint32_t streamedCurves = 0;
    std::vector<StreamedBlockRow> blocks;  // a final block later than every sampled time is added
    int32_t denseFrames = 0;
    uint32_t denseCurves = 0;
    float sampleRate = 30;
    float beginTime = 0;
    std::vector<float> denseSamples;
    std::vector<float> constants;
};

// The name ID of a text, with its text entered in tos when given.
uint32_t NameID(const std::string& text, AnimationTOS* tos = nullptr);

kinetra::Skeleton* BuildSkeleton(const std::vector<SkeletonRow>& rows, kinetra::memory::Allocator& allocator,
                                 AnimationTOS* tos);
kinetra::AvatarConstant* BuildAvatarConstant(const AvatarTable& table, kinetra::memory::Allocator& allocator,
                                             AnimationTOS* tos);
kinetra::ControllerConstant* BuildControllerConstant(const ControllerTable& table,
                                                     kinetra::memory::Allocator& allocator, AnimationTOS* tos);
kinetra::Clip* BuildClip(const ClipTable& table, kinetra::memory::Allocator& allocator);
// The words of a streamed clip's key blocks.
std::vector<uint32_t> StreamedClipWords(const std::vector<StreamedBlockRow>& blocks);

// Assets holding a constant built in their own blob (size hint 0).
Avatar* MakeAvatar(const AvatarTable& table, const char* name = "Avatar");
Avatar* MakeEmptyAvatar();
AnimatorController* MakeController(const ControllerTable& table, const char* name = "Controller");
AnimatorController* MakeEmptyController();

// The asset's bytes through its own binary write.
std::vector<uint8_t> WriteAsset(Morva::Object& object);
// A fresh asset of the class read from bytes; null (and the object destroyed) when the read fails.
Avatar* ReadAvatar(const std::vector<uint8_t>& bytes);
AnimatorController* ReadController(const std::vector<uint8_t>& bytes);

// Relocatable copies through the blob writer (running system's layout unless a target is given).
std::vector<uint8_t> BlobOfAvatar(kinetra::AvatarConstant& constant, int target = -2);
std::vector<uint8_t> BlobOfController(kinetra::ControllerConstant& constant, int target = -2);
std::vector<uint8_t> BlobOfClip(kinetra::Clip& clip, int target = -2);

// Hex text of bytes ("0a ff ...") for golden comparisons.
std::string HexOf(const std::vector<uint8_t>& bytes);

// Registers the animation asset classes and starts the object model once.
void StartAnimationEngine();

}  // namespace testsupport
