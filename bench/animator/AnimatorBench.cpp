// 200 animators of 40 transforms, each playing a controller of two layers (one looping clip of
// position and rotation curves per layer, the second layer at half weight), both passes per frame:
// the Animator update against a plain loop that samples the same dense clips, blends the layers
// and writes the same transforms. The update on the process's job workers against none, and on an
// avatar with a root-motion bone against none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

constexpr int kAnimators = 200;
constexpr int kBones = 40;
constexpr int kFrames = 31;
constexpr int kCurvesPerBone = 7;  // position (3) and rotation (4)
constexpr float kFrameDelta = 1.0f / 30.0f;

std::string BoneName(int b) { return "Bone" + std::to_string(b); }

// Frame-major samples of every bone's position and rotation; phase makes the two layers differ.
std::vector<float> ClipSamples(float phase) {
    std::vector<float> samples;
    for (int f = 0; f < kFrames; ++f)
        for (int b = 0; b < kBones; ++b) {
            float t = float(f) / float(kFrames - 1) * 6.2831853f + phase + 0.1f * float(b);
            samples.insert(samples.end(), {std::sin(t), std::cos(t), 0.5f * std::sin(2 * t)});
            float half = 0.5f * t;
            samples.insert(samples.end(), {0.0f, std::sin(half), 0.0f, std::cos(half)});
        }
    return samples;
}

Morva::AnimationClip* MakeBenchClip(const char* name, const std::vector<float>& samples) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name);
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    for (int b = 0; b < kBones; ++b)
        for (uint32_t attribute : {1u, 2u}) {
            GenericBinding g;
            g.path = testsupport::NameID(BoneName(b));
            g.attribute = attribute;
            g.classID = 4;
            clip->GetBindingConstant().genericBindings.push_back(g);
        }
    testsupport::ClipTable table;
    table.denseFrames = kFrames;
    table.denseCurves = kBones * kCurvesPerBone;
    table.sampleRate = float(kFrames - 1);
    table.denseSamples = samples;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    // The first bone's position and rotation curves double as the clip's motion curves; only an
    // avatar with a root-motion bone reads them.
    for (int i = 0; i < kCurvesPerBone; ++i) muscle->m_IndexArray[i] = i;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// A generic avatar of the bench's bones whose first bone carries the root motion.
Avatar* MakeRootMotionBoneAvatar() {
    testsupport::AvatarTable table;
    table.skeleton = {{"", -1}};
    for (int b = 0; b < kBones; ++b) table.skeleton.push_back({BoneName(b), 0});
    table.rootMotionBone = 1;
    Avatar* avatar = testsupport::MakeEmptyAvatar();
    testsupport::AnimationTOS tos;
    kinetra::memory::ChainedAllocator& memory = avatar->GetBlobAllocator();
    kinetra::AvatarConstant* constant = testsupport::BuildAvatarConstant(table, memory, &tos);
    constant->m_RootMotionSkeleton = testsupport::BuildSkeleton({{"", -1}, {BoneName(0), 0}}, memory, &tos);
    int32_t* chain = memory.ConstructArray<int32_t>(2);
    chain[0] = 0;
    chain[1] = 1;
    constant->m_RootMotionSkeletonIndexArray = chain;
    constant->m_RootMotionSkeletonIndexCount = 2;
    avatar->SetAvatarConstant(constant, tos, 0);
    return avatar;
}

struct AnimatorBenchWorld {
    std::vector<float> samplesA = ClipSamples(0.0f), samplesB = ClipSamples(1.0f);
    Morva::AnimationClip* clipA = nullptr;
    Morva::AnimationClip* clipB = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Morva::GameObject*> roots;
    std::vector<Morva::Animator*> animators;
    std::vector<std::vector<Morva::Transform*>> bones;

    AnimatorBenchWorld() {
        testsupport::StartAnimationEngine();
        clipA = MakeBenchClip("A", samplesA);
        clipB = MakeBenchClip("B", samplesB);
        testsupport::ControllerTable table;
        testsupport::StateMachineRow first, second;
        testsupport::StateRow a, b;
        a.name = "A";
        testsupport::BlendNodeRow leafA, leafB;
        leafA.clip = "A";
        leafB.clip = "B";
        a.motionSets = {{leafA}};
        b.name = "B";
        b.motionSets = {{leafB}};
        first.states = {a};
        second.states = {b};
        table.machines = {first, second};
        testsupport::LayerRow upper;
        upper.stateMachine = 1;
        upper.weight = 0.5f;
        table.layers = {testsupport::LayerRow{}, upper};
        controller = testsupport::MakeController(table);
        controller->SetAnimationClips({{clipA->GetInstanceID()}, {clipB->GetInstanceID()}});
        controller->RebuildAnimationSetBindings();
        for (int i = 0; i < kAnimators; ++i) {
            Morva::GameObject* root = Morva::CreateGameObjectWithTransform("Root");
            std::vector<Morva::Transform*> list;
            for (int bone = 0; bone < kBones; ++bone) {
                Morva::GameObject* child = Morva::CreateGameObjectWithTransform(BoneName(bone).c_str());
                child->GetTransform()->SetParent(root->GetTransform(), false);
                list.push_back(child->GetTransform());
            }
            std::string error;
            Morva::Animator* animator = static_cast<Morva::Animator*>(
                AddComponentByClassID(*root, Morva::Animator::kClassID, nullptr, nullptr, &error));
            animator->SetRuntimeAnimatorController(controller);
            roots.push_back(root);
            animators.push_back(animator);
            bones.push_back(list);
        }
    }
};

AnimatorBenchWorld& World() {
    static AnimatorBenchWorld* world = new AnimatorBenchWorld();
    return *world;
}

void BM_AnimatorUpdate(benchmark::State& state) {
    AnimatorBenchWorld& world = World();
    if (state.range(0) != 0) CreateJobScheduler();
    for (auto _ : state)
        Morva::Animator::UpdateAnimators(world.animators.data(), world.animators.size(), true, true, kFrameDelta, 0.0f);
    if (state.range(0) != 0) {
        state.counters["workers"] = GetJobScheduler()->GetWorkerCount();
        DestroyJobScheduler();
    }
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same animators on an avatar whose first bone carries the root motion: every clip leaf also
// samples its motion and rebases the bone, and the roots move (against BM_AnimatorUpdate/0).
void BM_AnimatorUpdateRootMotionBone(benchmark::State& state) {
    AnimatorBenchWorld& world = World();
    static Avatar* avatar = MakeRootMotionBoneAvatar();
    for (Morva::Animator* animator : world.animators) animator->SetAvatar(avatar);
    for (auto _ : state)
        Morva::Animator::UpdateAnimators(world.animators.data(), world.animators.size(), true, true, kFrameDelta, 0.0f);
    for (Morva::Animator* animator : world.animators) animator->SetAvatar(nullptr);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorUpdateRootMotionBone)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same work written plainly: sample both clips' frames, blend the upper layer at half weight,
// write each bone's local position and rotation and announce the changes.
void BM_PlainSampleBlendWrite(benchmark::State& state) {
    AnimatorBenchWorld& world = World();
    float time = 0.0f;
    for (auto _ : state) {
        time = std::fmod(time + kFrameDelta, 1.0f);
        float r = time * float(kFrames - 1);
        int f0 = int(r);
        int f1 = f0 + 1 < kFrames ? f0 + 1 : f0;
        float u = r - float(f0);
        const int stride = kBones * kCurvesPerBone;
        for (int i = 0; i < kAnimators; ++i) {
            for (int b = 0; b < kBones; ++b) {
                float v[7];
                for (int c = 0; c < kCurvesPerBone; ++c) {
                    int k = b * kCurvesPerBone + c;
                    float a = world.samplesA[f0 * stride + k] +
                              u * (world.samplesA[f1 * stride + k] - world.samplesA[f0 * stride + k]);
                    float bb = world.samplesB[f0 * stride + k] +
                               u * (world.samplesB[f1 * stride + k] - world.samplesB[f0 * stride + k]);
                    v[c] = a + (bb - a) * 0.5f;
                }
                float n = 1.0f / std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5] + v[6] * v[6]);
                Morva::Transform* t = world.bones[size_t(i)][size_t(b)];
                t->SetLocalPositionDeferred(Vector3f(v[0], v[1], v[2]));
                t->SetLocalRotationDeferred(Quaternionf(v[3] * n, v[4] * n, v[5] * n, v[6] * n));
            }
            for (Morva::Transform* t : world.bones[size_t(i)]) t->SendPendingTransformChanges();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_PlainSampleBlendWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
