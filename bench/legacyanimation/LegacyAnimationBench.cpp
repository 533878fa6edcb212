/*
 * Measures sampling 100 animated hierarchies, each blending two looping clips over 30 child
 * transforms, against evaluating the same curves by hand. Both cases share one world, built on
 * first use: two clips, the hierarchies with their animation components, and output arrays for the
 * direct case. The sampling case sets the times of each component's two states and then samples
 * it. The direct case wraps the times itself, blends the curve values half and half, and writes
 * them to the arrays without touching a transform. Clip paths, child names, weights and time steps
 * must stay matched for the comparison to hold.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

constexpr int kAnimations = 100;
constexpr int kTransforms = 30;

// Eleven keys from time 0 to 1, a tenth apart. The phase makes each transform's curve differ. The
// slopes are one fixed value, not the derivative of the sine and cosine, so the curve passes
// through the keys but doesn't follow those functions between them.
AnimationCurveVec3 BenchPositionCurve(float phase) {
    std::vector<KeyframeTpl<Vector3f>> keys;
    for (int k = 0; k <= 10; ++k) {
        float t = k * 0.1f;
        KeyframeTpl<Vector3f> key(t, Vector3f(std::sin(t * 6.28f + phase), std::cos(t + phase), t));
        key.inSlope = key.outSlope = Vector3f(1, 0.5f, 1);
        keys.push_back(key);
    }
    AnimationCurveVec3 curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

AnimationCurveQuat BenchRotationCurve(float phase) {
    std::vector<KeyframeTpl<Quaternionf>> keys;
    for (int k = 0; k <= 10; ++k) {
        // The quaternion holds the sine and cosine of half the turn about y, so it has unit length
        // and the turn is k * 0.1 + phase radians: with phase 0, the last key has a = 0.5 and
        // turns by 1 radian.
        float a = (k * 0.1f + phase) * 0.5f;
        KeyframeTpl<Quaternionf> key(k * 0.1f, Quaternionf(0, std::sin(a), 0, std::cos(a)));
        key.inSlope = key.outSlope = Quaternionf(0, 0.2f, 0, -0.1f);
        keys.push_back(key);
    }
    AnimationCurveQuat curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

Morva::AnimationClip* BenchClip(const char* name, float phase) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name);
    clip->SetWrapMode(kWrapLoop);
    for (int t = 0; t < kTransforms; ++t) {
        Vector3Curve position;
        // The path has to equal the name World gives the child, "c0" to "c29", since that is how a
        // curve finds its transform.
        position.path = "c" + std::to_string(t);
        position.curve = BenchPositionCurve(phase + t);
        clip->GetPositionCurves().push_back(position);
        QuaternionCurve rotation;
        rotation.path = position.path;
        rotation.curve = BenchRotationCurve(phase + t);
        clip->GetRotationCurves().push_back(rotation);
    }
    // Called after all curves are in the clip, so it sees the complete set.
    clip->AwakeAfterLoad(0);
    return clip;
}

struct BenchWorld {
    std::vector<Morva::Animation*> animations;
    // Entry n holds the walk and run states of animations[n], in that order, so the timed loop
    // needs no lookup by name.
    std::vector<std::pair<Morva::AnimationState*, Morva::AnimationState*>> states;
    Morva::AnimationClip* walk = nullptr;
    Morva::AnimationClip* run = nullptr;
    // The baseline's own copy of the values it writes.
    std::vector<Vector3f> positions;
    std::vector<Quaternionf> rotations;
};

BenchWorld& World() {
    static BenchWorld world = [] {
        // The engine has to be up before the clips and game objects below are created.
        testsupport::StartAnimationEngine();
        BenchWorld w;
        w.walk = BenchClip("walk", 0.0f);
        w.run = BenchClip("run", 0.5f);
        for (int a = 0; a < kAnimations; ++a) {
            Morva::GameObject* root = Morva::CreateGameObjectWithTransform("root");
            for (int t = 0; t < kTransforms; ++t) {
                Morva::GameObject* child = Morva::CreateGameObjectWithTransform(("c" + std::to_string(t)).c_str());
                child->GetTransform()->SetParent(root->GetTransform(), false);
            }
            std::string error;
            Morva::Animation* animation = static_cast<Morva::Animation*>(
                AddComponentByClassID(*root, Morva::Animation::kClassID, nullptr, nullptr, &error));
            // The clips go in before the states are asked for by name, as the states come from
            // them.
            animation->SetClips({PPtr<Morva::AnimationClip>(w.walk), PPtr<Morva::AnimationClip>(w.run)});
            for (const char* name : {"walk", "run"}) {
                Morva::AnimationState* state = animation->GetState(name);
                state->SetEnabled(true);
                // Two weights of 0.5 add up to 1 and match the factors in the direct case.
                state->SetWeight(0.5f);
            }
            // One sample during setup keeps any first-time work out of the timed loop.
            animation->Sample();
            w.animations.push_back(animation);
            w.states.emplace_back(animation->GetState("walk"), animation->GetState("run"));
        }
        w.positions.resize(size_t(kAnimations * kTransforms));
        w.rotations.resize(size_t(kAnimations * kTransforms));
        return w;
    }();
    return world;
}

void BM_SampleAnimations(benchmark::State& state) {
    BenchWorld& world = World();
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.013f;
        for (size_t n = 0; n < world.animations.size(); ++n) {
            world.states[n].first->SetTime(time);
            // Run advances a tenth faster than walk, so the pair drifts through different phases:
            // at time 1.0 walk is back at 0 while run stands at 0.1.
            world.states[n].second->SetTime(time * 1.1f);
            world.animations[n]->Sample();
        }
    }
    // One item is a whole animation with its 30 transforms, in both cases.
    state.SetItemsProcessed(state.iterations() * kAnimations);
}
BENCHMARK(BM_SampleAnimations);

// The same curves evaluated and blended directly: the floor a sampler can reach.
void BM_EvaluateCurvesDirectly(benchmark::State& state) {
    BenchWorld& world = World();
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.013f;
        // Does by hand what the clips' loop mode does, for keys that span 0 to 1: a time of 1.3
        // gives a = 0.3 and b = 0.43.
        float a = std::fmod(time, 1.0f), b = std::fmod(time * 1.1f, 1.0f);
        for (int n = 0; n < kAnimations; ++n) {
            for (int t = 0; t < kTransforms; ++t) {
                const AnimationCurveVec3& pa = world.walk->GetPositionCurves()[size_t(t)].curve;
                const AnimationCurveVec3& pb = world.run->GetPositionCurves()[size_t(t)].curve;
                const AnimationCurveQuat& ra = world.walk->GetRotationCurves()[size_t(t)].curve;
                const AnimationCurveQuat& rb = world.run->GetRotationCurves()[size_t(t)].curve;
                // Rows of 30 transforms per animation: animation 2, transform 5 writes slot 65 of
                // 3000.
                size_t slot = size_t(n * kTransforms + t);
                world.positions[slot] = pa.EvaluateClamp(a) * 0.5f + pb.EvaluateClamp(b) * 0.5f;
                Quaternionf qa = ra.EvaluateClamp(a), qb = rb.EvaluateClamp(b);
                // q and -q are the same rotation. Without the flip, two opposite signs would blend
                // the long way round or nearly cancel, leaving Normalize almost nothing to work
                // with.
                if (Dot(qa, qb) < 0.0f) qb = -qb;
                world.rotations[slot] = Normalize(qa * 0.5f + qb * 0.5f);
            }
        }
        benchmark::DoNotOptimize(world.positions.data());
        benchmark::DoNotOptimize(world.rotations.data());
    }
    state.SetItemsProcessed(state.iterations() * kAnimations);
}
BENCHMARK(BM_EvaluateCurvesDirectly);

}  // namespace
