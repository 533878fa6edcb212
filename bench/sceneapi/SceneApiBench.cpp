/*
 * Times calls made through the managed scene wrappers against native or plain-pointer versions of
 * the same work: component lookup, position and scale access, and checked references. MakeObject
 * starts the scripting world and builds a wrapper object. ChildTransform uses it twice to make a
 * parent and child pair. Each benchmark passes a lambda to TimeCalls, which repeats it and reports
 * the call count. NativeOf crosses from a wrapper to its native object, both for the baselines and
 * for the cleanup that follows the timing.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Runs for each object made, so twice for one ChildTransform. It relies on StartScriptingWorld
// accepting repeated calls with the same settings.
void EnsureBridge() {
    testsupport::ScriptingSetup setup;
    setup.messageHandlers = false;
    setup.keepManagedStackTraces = true;
    testsupport::StartScriptingWorld(setup);
}

// A root game object with its transform.
MorvaEngine::GameObject* MakeObject() {
    // The world has to be up before the managed allocation below.
    EnsureBridge();
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Bench"));
    go->get_transform()->set_position(MorvaEngine::Vector3{1, 2, 3});
    return go;
}

// Spreads the cost of the benchmark's own loop over many calls, which matters when a single call
// takes a few nanoseconds.
constexpr int kCalls = 1000;

// kCalls calls of call() per iteration.
template <class F>
void TimeCalls(benchmark::State& state, F&& call) {
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) call();
    // Counts single calls, so 5 iterations report 5000 items. The items rate is per call, while
    // the time shown for an iteration covers all 1000.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// Reads the pointer straight from the wrapper, so the wrapper must not be null. The result has the
// base type, and callers cast it to the class they know they created.
Morva::Object* NativeOf(MorvaEngine::Object* wrapper) { return wrapper->m_MorvaRuntimeReferenceData.cachedPtr; }

void BM_ManagedGetComponentTransform(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    // Handing the result to DoNotOptimize keeps the compiler from dropping a call whose value is
    // otherwise unused.
    TimeCalls(state, [&] { benchmark::DoNotOptimize(go->GetComponent<MorvaEngine::Transform>()); });
    // Cleanup goes through the native object and comes after the timed loop, so it adds nothing to
    // the result.
    DestroyObjectImmediate(NativeOf(go), true);
}
BENCHMARK(BM_ManagedGetComponentTransform);

// Baseline: the native lookup the managed call ends in, on the same game object.
void BM_NativeGetTransform(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    // The cast is unchecked. It holds because MakeObject made this wrapper as a game object.
    auto* native = static_cast<Morva::GameObject*>(NativeOf(go));
    TimeCalls(state, [&] {
        // Makes the compiler assume the pointer may have changed, so it can't do the lookup once
        // and reuse the answer for all the calls.
        benchmark::DoNotOptimize(native);
        benchmark::DoNotOptimize(native->GetTransform());
    });
    DestroyObjectImmediate(native, true);
}
BENCHMARK(BM_NativeGetTransform);

// Baseline: a direct scan of the component array with the class test the managed search makes
// (class ID, then the derivation matrix).
void BM_NativeScanForTransform(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    auto* native = static_cast<Morva::GameObject*>(NativeOf(go));
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(native);
        Morva::Component* found = nullptr;
        // The count is read once per search, and the loop ends at the first match because found is
        // then no longer null.
        for (int i = 0, n = native->GetComponentCount(); i < n && found == nullptr; ++i) {
            const int classID = native->GetComponentClassIDAtIndex(i);
            // The exact ID comparison comes first, so the derivation lookup runs just for
            // components of another class.
            if (classID == Morva::Transform::kClassID || IsDerivedFrom(classID, Morva::Transform::kClassID))
                found = native->GetComponentAtIndex(i);
        }
        benchmark::DoNotOptimize(found);
    });
    DestroyObjectImmediate(native, true);
}
BENCHMARK(BM_NativeScanForTransform);

// The world position of a transform one level below a root, so the read walks a parent.
struct ChildTransform {
    // Both objects must exist before they are linked. The wrapper and native pointers stored at
    // the end refer to the same transform, so the managed and native benchmarks work on the same
    // kind of hierarchy.
    ChildTransform() {
        root = MakeObject();
        child = MakeObject();
        child->get_transform()->SetParent(root->get_transform(), false);
        transform = child->get_transform();
        native = static_cast<Morva::Transform*>(NativeOf(transform));
    }
    // Destroys the root alone and leaves the child to go with its parent. As a local in each
    // benchmark, the struct is torn down after TimeCalls has returned.
    ~ChildTransform() { DestroyObjectImmediate(NativeOf(root), true); }
    MorvaEngine::GameObject* root;
    MorvaEngine::GameObject* child;
    MorvaEngine::Transform* transform;
    Morva::Transform* native;
};

// Copies the managed vector into the native type. The native setter benchmarks call it inside the
// timed lambda, so their figures include this conversion.
Vector3f NativeVector(const MorvaEngine::Vector3& v) { return Vector3f(v.x, v.y, v.z); }

void BM_ManagedGetPosition(benchmark::State& state) {
    ChildTransform t;
    TimeCalls(state, [&] { benchmark::DoNotOptimize(t.transform->get_position()); });
}
BENCHMARK(BM_ManagedGetPosition);
// Baseline: the native world position of the same transform.
void BM_NativeGetPosition(benchmark::State& state) {
    ChildTransform t;
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(t.native);
        benchmark::DoNotOptimize(t.native->GetPosition());
    });
}
BENCHMARK(BM_NativeGetPosition);

void BM_ManagedSetPosition(benchmark::State& state) {
    ChildTransform t;
    MorvaEngine::Vector3 v{1, 2, 3};
    TimeCalls(state, [&] {
        // Steps x through 2, 3, 4 and so on, so consecutive calls pass different positions as long
        // as x is below 2^24, where a float can still take a step of 1.
        v.x += 1.0f;
        t.transform->set_position(v);
    });
}
BENCHMARK(BM_ManagedSetPosition);
void BM_NativeSetPosition(benchmark::State& state) {
    ChildTransform t;
    MorvaEngine::Vector3 v{1, 2, 3};
    TimeCalls(state, [&] {
        v.x += 1.0f;
        // Reloads the pointer for each call, as in the getter baselines, so the setter's work is
        // not merged across calls.
        benchmark::DoNotOptimize(t.native);
        t.native->SetPosition(NativeVector(v));
    });
}
BENCHMARK(BM_NativeSetPosition);

void BM_ManagedGetLocalScale(benchmark::State& state) {
    ChildTransform t;
    TimeCalls(state, [&] { benchmark::DoNotOptimize(t.transform->get_localScale()); });
}
BENCHMARK(BM_ManagedGetLocalScale);
void BM_NativeGetLocalScale(benchmark::State& state) {
    ChildTransform t;
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(t.native);
        benchmark::DoNotOptimize(t.native->GetLocalScale());
    });
}
BENCHMARK(BM_NativeGetLocalScale);

void BM_ManagedSetLocalPosition(benchmark::State& state) {
    ChildTransform t;
    MorvaEngine::Vector3 v{1, 2, 3};
    TimeCalls(state, [&] {
        v.x += 1.0f;
        t.transform->set_localPosition(v);
    });
}
BENCHMARK(BM_ManagedSetLocalPosition);
void BM_NativeSetLocalPosition(benchmark::State& state) {
    ChildTransform t;
    MorvaEngine::Vector3 v{1, 2, 3};
    TimeCalls(state, [&] {
        v.x += 1.0f;
        benchmark::DoNotOptimize(t.native);
        t.native->SetLocalPosition(NativeVector(v));
    });
}
BENCHMARK(BM_NativeSetLocalPosition);

// The checked reference: Ref's truth value (the liveness test through the cached pointer) and a
// member call through its checked -> against the same through a plain pointer.
void BM_RefLivenessTest(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    // Built once outside the loop, so the timing covers the test and not the making of the
    // reference.
    managed::Ref<MorvaEngine::Transform> ref(go->get_transform());
    TimeCalls(state, [&] {
        // Treats the reference as changed before each test. Without it the compiler could reuse
        // the first liveness answer.
        benchmark::DoNotOptimize(ref);
        benchmark::DoNotOptimize(static_cast<bool>(ref));
    });
    DestroyObjectImmediate(NativeOf(go), true);
}
BENCHMARK(BM_RefLivenessTest);
void BM_PointerNullTest(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    MorvaEngine::Transform* pointer = go->get_transform();
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(pointer);
        // Compares the address alone and never looks at the native object, which is the difference
        // from the Ref test above.
        benchmark::DoNotOptimize(pointer != nullptr);
    });
    DestroyObjectImmediate(NativeOf(go), true);
}
BENCHMARK(BM_PointerNullTest);

void BM_RefCheckedGetPosition(benchmark::State& state) {
    ChildTransform t;
    // Declared after t, so it is destroyed before t takes the transform down.
    managed::Ref<MorvaEngine::Transform> ref(t.transform);
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(ref);
        benchmark::DoNotOptimize(ref->get_position());
    });
}
BENCHMARK(BM_RefCheckedGetPosition);
void BM_PointerGetPosition(benchmark::State& state) {
    ChildTransform t;
    MorvaEngine::Transform* pointer = t.transform;
    TimeCalls(state, [&] {
        benchmark::DoNotOptimize(pointer);
        // The same managed getter as in the checked version, so the gap between the two results is
        // the cost of going through Ref.
        benchmark::DoNotOptimize(pointer->get_position());
    });
}
BENCHMARK(BM_PointerGetPosition);

}  // namespace
