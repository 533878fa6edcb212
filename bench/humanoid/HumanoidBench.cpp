// The human second pass (human pose, IK, retargeting) for 100 animators on 60-node avatars against
// the generic second pass (values to skeleton pose, local to global) on the same skeletons; and the
// skinning job for 60 bones against a plain loop of the same matrix products.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;

constexpr int kHumanoidAnimators = 100;
// Node 0 is the root, nodes 1..24 are the human bones and the remaining 35 are extras.
constexpr int kHumanoidNodes = 60;

// One animator's records on a 60-node human: 24 human bones, the rest finger and prop nodes.
struct HumanoidRig {
    // Backs the skeleton, poses and avatar records made below, so these live as long as the rig.
    memory::ChainedAllocator allocator{1 << 16};
    AvatarConstant* avatar = nullptr;
    ControllerConstant controller;
    AvatarInput input;
    AvatarOutput output;
    AvatarMemory memory;
    AvatarWorkspace workspace;
    HumanPose first, second, scratchPose;
    ValueArray values;

    HumanoidRig() {
        // parent of each human bone's node (nodes 1..24 hold bones 0..23).
        static const int kBoneParent[kLastHumanBone] = {-1, 0,  0,  1,  2,  3,  4,  0, 7, 8,  9,  8,
                                                        8,  11, 12, 13, 14, 15, 16, 5, 6, 10, 10, 10};
        std::vector<testsupport::SkeletonRow> rows = {{"", -1}};
        for (int b = 0; b < kLastHumanBone; ++b)
            rows.push_back({GetHumanBoneName(b), kBoneParent[b] < 0 ? 0 : kBoneParent[b] + 1});
        // Adds 35 leaf nodes, 25 to 59, hung on the two hands in turn: even numbers on the left,
        // odd ones on the right. The 1 + turns a bone number into its node number.
        for (int n = int(rows.size()); n < kHumanoidNodes; ++n)
            rows.push_back({"Extra" + std::to_string(n), 1 + (n % 2 == 0 ? kLeftHand : kRightHand)});
        Skeleton* skeleton = testsupport::BuildSkeleton(rows, allocator, nullptr);
        // One set of axes with limits of -1 to 1 serves all the human bones; the loop below points
        // nodes 1..24 at entry 0.
        Axes* axes = allocator.ConstructArray<Axes>(1);
        axes->m_Limit.m_Min = float4(-1, -1, -1, 0);
        axes->m_Limit.m_Max = float4(1, 1, 1, 0);
        axes->m_Type = 1;
        skeleton->m_AxesArray = axes;
        skeleton->m_AxesCount = 1;
        for (int b = 1; b <= kLastHumanBone; ++b) skeleton->m_Node[b].m_AxesId = 0;
        SkeletonPose* defaults = CreateSkeletonPose(*skeleton, allocator);
        // Gives the nodes varied but repeatable offsets: node 7 gets (0.05, -0.3, 0.04). The root
        // is left as CreateSkeletonPose made it.
        for (uint32_t i = 1; i < skeleton->m_Count; ++i)
            defaults->m_X[i].t = float4(0.05f * float(i % 3), -0.3f, 0.02f * float(i % 5), 0);
        // Must follow the loop, which also writes node 1. It puts bone 0 one unit above the root.
        defaults->m_X[1].t = float4(0, 1, 0, 0);
        Human* human = allocator.Construct<Human>();
        human->m_Skeleton = skeleton;
        human->m_SkeletonPose = defaults;
        // The same shift by one as in the rows above: bone b sits at node b + 1, because node 0 is
        // the root.
        for (int b = 0; b < kLastHumanBone; ++b) human->m_HumanBoneIndex[size_t(b)] = b + 1;
        avatar = allocator.Construct<AvatarConstant>();
        avatar->m_Human = human;
        // The human and the avatar share one skeleton, and all three pose pointers share one
        // default pose, so a change to either record shows everywhere.
        avatar->m_AvatarSkeleton = skeleton;
        avatar->m_AvatarSkeletonPose = defaults;
        avatar->m_DefaultPose = defaults;
        // An identity map: with a shared skeleton, node i of the human is node i of the avatar.
        int32_t* indices = allocator.ConstructArray<int32_t>(skeleton->m_Count);
        for (uint32_t i = 0; i < skeleton->m_Count; ++i) indices[i] = int32_t(i);
        avatar->m_HumanSkeletonIndexArray = indices;
        avatar->m_HumanSkeletonIndexCount = skeleton->m_Count;
        controller.m_LayerCount = 1;
        // These pointers lead into the rig itself, so a rig must not be copied or moved once
        // built. That is why the list below holds unique_ptrs and not the rigs.
        output.m_HumanPoseOutput = &first;
        output.m_HumanPoseBaseOutput = &second;
        output.m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, allocator);
        workspace.m_BodySkeletonPoseWs = CreateSkeletonPose(*skeleton, allocator);
        workspace.m_BodySkeletonPoseWsA = CreateSkeletonPose(*skeleton, allocator);
        workspace.m_BodySkeletonPoseWsB = CreateSkeletonPose(*skeleton, allocator);
        workspace.m_HumanPoseWs = &scratchPose;
        // Small values from 0 to 0.06, so the pose is not all zero: entry 9 gets 0.02.
        for (int i = 0; i < kHumanDoFCount; ++i) first.m_DoFArray[i] = 0.01f * float(i % 7);
    }
};

// Built once and shared by the human and generic benchmarks, so both run on the same skeletons.
// What a pass writes into a rig stays there for later iterations and for the other benchmark.
std::vector<std::unique_ptr<HumanoidRig>>& Rigs() {
    static std::vector<std::unique_ptr<HumanoidRig>> rigs = [] {
        InitNameHashTable();
        std::vector<std::unique_ptr<HumanoidRig>> made;
        for (int i = 0; i < kHumanoidAnimators; ++i) made.push_back(std::make_unique<HumanoidRig>());
        return made;
    }();
    return rigs;
}

void BM_HumanSecondPass(benchmark::State& state) {
    auto& rigs = Rigs();
    for (auto _ : state) {
        for (auto& rig : rigs) {
            // The passes hand data on through the rig's output, memory and workspace, so their
            // order matters: pose, then IK, then retargeting, then global transforms.
            HumanPosePass(*rig->avatar, rig->input, rig->output, rig->memory, rig->workspace, &rig->controller);
            // One foot and one hand goal per frame, as a script's IK callback would set them.
            rig->second.m_GoalArray[0].m_WeightT = 1.0f;
            // second is the pose behind m_HumanPoseBaseOutput, so the IK pass can reach these
            // weights through rig->output. They are written on every frame, after the pose pass.
            rig->second.m_GoalArray[2].m_WeightR = 0.5f;
            HumanIKPass(*rig->avatar, rig->input, rig->output, rig->memory, rig->workspace, &rig->controller);
            RetargetToAvatarSkeleton(*rig->avatar, rig->input, rig->output, rig->memory, rig->workspace,
                                     &rig->controller);
            // Converts in place, so the pose holds global transforms afterwards; the next frame
            // has to fill it with local ones again before this call.
            SkeletonPoseLocalToGlobal(*rig->avatar->m_AvatarSkeleton, *rig->output.m_SkeletonPoseOutput,
                                      *rig->output.m_SkeletonPoseOutput);
        }
        // Makes the compiler treat the poses as read, so the work on them is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoidAnimators);
}
BENCHMARK(BM_HumanSecondPass);

void BM_GenericSecondPass(benchmark::State& state) {
    auto& rigs = Rigs();
    for (auto _ : state) {
        for (auto& rig : rigs) {
            const Skeleton& skeleton = *rig->avatar->m_AvatarSkeleton;
            GenericValuesToSkeletonPose(skeleton, *rig->avatar->m_DefaultPose, rig->values, nullptr,
                                        *rig->output.m_SkeletonPoseOutput, nullptr, 1);
            // The root takes the avatar's own transform before the conversion below, which carries
            // it down to every node.
            rig->output.m_SkeletonPoseOutput->m_X[0] = rig->memory.m_AvatarX;
            SkeletonPoseLocalToGlobal(skeleton, *rig->output.m_SkeletonPoseOutput, *rig->output.m_SkeletonPoseOutput);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoidAnimators);
}
BENCHMARK(BM_GenericSecondPass);

// Input for both skinning benchmarks: a chain of 60 nodes, each the child of the one before, with
// fixed values so that both multiply the same matrices.
struct SkinningFixture {
    memory::ChainedAllocator allocator{1 << 16};
    SkeletonPose* pose = nullptr;
    std::vector<uint16_t> nodes;
    std::vector<Matrix4x4f> bind, out;
    Matrix4x4f base;
    SkinningFixture() {
        std::vector<testsupport::SkeletonRow> rows = {{"", -1}};
        for (int i = 1; i < kHumanoidNodes; ++i) rows.push_back({"B" + std::to_string(i), i - 1});
        Skeleton* skeleton = testsupport::BuildSkeleton(rows, allocator, nullptr);
        pose = CreateSkeletonPose(*skeleton, allocator);
        for (int i = 0; i < kHumanoidNodes; ++i) {
            // Node 10 gets position (1, 1, 0) and a turn of 0.1 radians about y. The pose goes to
            // the skinning as it stands, with no local-to-global step.
            pose->m_X[i] =
                xform(float4(0.1f * float(i), 1, 0, 0), QuatAxisAngle(0, 1, 0, 0.01f * float(i)), float4(1, 1, 1, 1));
            // Maps bones to nodes in reverse, so bone 0 reads node 59 and bone 59 reads node 0.
            // Bind matrices go by bone, not by node.
            nodes.push_back(uint16_t(kHumanoidNodes - 1 - i));
            Matrix4x4f m;
            m.SetTRS(Vector3f(0, -0.1f * float(i), 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
            bind.push_back(m);
        }
        // Sized here because the job writes through a raw pointer and cannot grow the vector.
        out.resize(kHumanoidNodes);
        base.SetTRS(Vector3f(1, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    }
};

void BM_SkinningJob60(benchmark::State& state) {
    SkinningFixture f;
    // Holds plain pointers into the fixture, whose vectors must not be resized while the job is in
    // use.
    BoneJob job{f.pose, f.nodes.data(), f.base, kHumanoidNodes, f.bind.data(), f.out.data()};
    for (auto _ : state) {
        SkinningJob(&job);
        benchmark::DoNotOptimize(f.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kHumanoidNodes);
}
BENCHMARK(BM_SkinningJob60);

// Baseline: the same matrices by a plain loop (full square-root normalisation, operator*).
void BM_PlainSkinningLoop60(benchmark::State& state) {
    SkinningFixture f;
    for (auto _ : state) {
        for (int i = 0; i < kHumanoidNodes; ++i) {
            const xform& x = f.pose->m_X[f.nodes[size_t(i)]];
            Quaternionf q(x.q.x, x.q.y, x.q.z, x.q.w);
            Matrix4x4f m;
            m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), q, Vector3f(x.s.x, x.s.y, x.s.z));
            // Matrix products do not commute, so the order base, pose, bind must stay. For bone 0,
            // whose bind is the identity, the base (1, 0, 0) and node 59's position (5.9, 1, 0)
            // give the translation (6.9, 1, 0).
            f.out[size_t(i)] = f.base * m * f.bind[size_t(i)];
        }
        benchmark::DoNotOptimize(f.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kHumanoidNodes);
}
BENCHMARK(BM_PlainSkinningLoop60);

}  // namespace

BENCHMARK_MAIN();
