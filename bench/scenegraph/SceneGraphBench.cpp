/*
 * Measures the scene graph on a tree of 10000 transforms and on mass creation and destruction of
 * game objects, each next to a bare baseline. BuildHierarchy creates the tree, and the matrix and
 * invalidation benchmarks then move its root once per iteration. The flat array baseline computes
 * the same matrices from the same index-based node values without any engine objects. The malloc
 * baseline allocates two blocks per object and runs no constructors.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "testsupport/EngineSetup.h"

namespace {

constexpr int kNodeCount = 10000;
// With 10 children per node the levels hold 1, 10, 100 and 1000 nodes, and the remaining 8889 sit
// on a fifth level.
constexpr int kBranching = 10;

void EnsureEngine() { testsupport::StartEngine(testsupport::EngineSetup{}); }

// Depends on the index alone, as do the rotation and scale, so the scene graph and the flat array
// get identical nodes. Node 18 gives (0.01, 0.5, -0.06), from 18 % 17 = 1 and 18 % 5 = 3.
Vector3f NodePosition(int i) { return Vector3f(0.01f * float(i % 17), 0.5f, -0.02f * float(i % 5)); }
Quaternionf NodeRotation(int i) { return EulerToQuaternion(Vector3f(0.01f * float(i % 7), 0.02f, 0.0f)); }
// Nodes 0, 3, 6 and so on have unit scale, and the others are slightly non-uniform.
Vector3f NodeScale(int i) { return (i % 3 == 0) ? Vector3f(1.0f, 1.0f, 1.0f) : Vector3f(1.01f, 0.99f, 1.0f); }

// Node i's parent is (i - 1) / kBranching: breadth-first order, parents before children.
void BuildHierarchy(std::vector<Morva::Transform*>& transforms, std::vector<Morva::GameObject*>& objects) {
    for (int i = 0; i < kNodeCount; ++i) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Node");
        Morva::Transform* t = go->GetTransform();
        // The parent's index is lower than i, so it is already in the vector: node 10 goes under
        // node 0 and node 25 under node 2. The root is skipped because it has no parent.
        if (i > 0) t->SetParent(transforms[size_t((i - 1) / kBranching)], false);
        t->SetLocalPosition(NodePosition(i));
        t->SetLocalRotation(NodeRotation(i));
        t->SetLocalScale(NodeScale(i));
        transforms.push_back(t);
        objects.push_back(go);
    }
}

void BM_WorldMatricesAfterMovingTheRoot_Transform(benchmark::State& state) {
    EnsureEngine();
    std::vector<Morva::Transform*> transforms;
    std::vector<Morva::GameObject*> objects;
    BuildHierarchy(transforms, objects);
    float x = 0.0f;
    float sink = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        transforms[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        // Walks parents before children, so a parent's matrix is asked for before those that build
        // on it. Adding one element to sink keeps the reads from being optimized away.
        for (Morva::Transform* t : transforms) sink += t->GetLocalToWorldMatrix()[12];
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
    // Destroying the root takes the subtree with it, so the pointers left in both vectors must not
    // be used afterwards.
    DestroyObjectImmediate(objects[0]);
}
BENCHMARK(BM_WorldMatricesAfterMovingTheRoot_Transform);

// The invalidation walk alone (no listeners): the share of the above spent telling the subtree.
void BM_MovingTheRootInvalidatesTheSubtree(benchmark::State& state) {
    EnsureEngine();
    std::vector<Morva::Transform*> transforms;
    std::vector<Morva::GameObject*> objects;
    BuildHierarchy(transforms, objects);
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        // No matrix is read in this loop, so the time is that of the write and whatever it sets
        // off below the root.
        transforms[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
    // One call per iteration is counted as 10000 items, which keeps the rate per node comparable
    // with the matrix benchmark.
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
    DestroyObjectImmediate(objects[0]);
}
BENCHMARK(BM_MovingTheRootInvalidatesTheSubtree);

// A node refers to its parent by index, with -1 for the root. The parent must come earlier in the
// array.
struct FlatNode {
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    int parent;
};

void BM_WorldMatricesAfterMovingTheRoot_FlatArrayBaseline(benchmark::State& state) {
    std::vector<FlatNode> nodes(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i)
        nodes[size_t(i)] = {NodePosition(i), NodeRotation(i), NodeScale(i), i == 0 ? -1 : (i - 1) / kBranching};
    std::vector<Matrix4x4f> world(kNodeCount);
    float x = 0.0f;
    float sink = 0.0f;
    Matrix4x4f local;
    for (auto _ : state) {
        x += 0.001f;
        // Replaces the root's initial position with the same moving one that the scene graph
        // benchmark sets.
        nodes[0].position = Vector3f(x, 0.0f, 0.0f);
        // One forward pass is enough because the parent's matrix for this iteration is already
        // done: node 25 reads world[2]. Local matrices are rebuilt for all nodes, though just the
        // root has moved.
        for (size_t i = 0; i < nodes.size(); ++i) {
            const FlatNode& n = nodes[i];
            local.SetTRS(n.position, n.rotation, n.scale);
            if (n.parent < 0)
                world[i] = local;
            else
                MultiplyMatrices3x4(world[size_t(n.parent)], local, world[i]);
            sink += world[i][12];
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}
BENCHMARK(BM_WorldMatricesAfterMovingTheRoot_FlatArrayBaseline);

void BM_AddAndDestroyGameObjects_SceneGraph(benchmark::State& state) {
    EnsureEngine();
    std::vector<Morva::GameObject*> objects(kNodeCount);
    for (auto _ : state) {
        // All objects are created before the first is destroyed, so 10000 are alive at the peak.
        // One item is one creation plus one destruction.
        for (int i = 0; i < kNodeCount; ++i) objects[size_t(i)] = Morva::CreateGameObjectWithTransform("Object");
        for (int i = 0; i < kNodeCount; ++i) DestroyObjectImmediate(objects[size_t(i)]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}
BENCHMARK(BM_AddAndDestroyGameObjects_SceneGraph)->Unit(benchmark::kMillisecond);

void BM_AddAndDestroyGameObjects_MallocBaseline(benchmark::State& state) {
    // Object i owns slots 2i and 2i + 1, so object 3 uses 6 and 7.
    std::vector<void*> blocks(size_t(kNodeCount) * 2);
    for (auto _ : state) {
        for (int i = 0; i < kNodeCount; ++i) {
            blocks[size_t(i) * 2] = std::malloc(sizeof(Morva::GameObject));
            blocks[size_t(i) * 2 + 1] = std::malloc(sizeof(Morva::Transform));
            benchmark::DoNotOptimize(blocks[size_t(i) * 2]);
        }
        for (void* block : blocks) std::free(block);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}
BENCHMARK(BM_AddAndDestroyGameObjects_MallocBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
