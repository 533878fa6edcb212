/*
 * Times four engine operations, each beside a baseline: cloning a hierarchy, switching one off and
 * on, reparenting one that is switched off, and running an update pass. Every benchmark calls
 * EnsureEngine first, which starts the engine once and points a class record's factory at
 * BenchBehaviour; only after that can AddBenchBehaviour create one by class ID. The builders give
 * each game object one such behaviour, and each benchmark destroys what it built so that the next
 * does not run with leftover objects. Item counts are in game objects, which makes the rates
 * within a pair comparable.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/CloneObject.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "testsupport/EngineSetup.h"

namespace {

using Morva::GameObject;

// A behaviour with a counter and a reference, placed on a behaviour class of the table that this
// program does not otherwise build.
class BenchBehaviour : public Morva::Behaviour {
  public:
    // EnsureEngine looks up the class record by this value and GetClassID returns it, so creation
    // by ID and the object's own answer agree.
    static constexpr int kClassID = 208;
    // The node is built with this behaviour as its payload; it is the one link through which the
    // manager's list reaches the object.
    BenchBehaviour(MemoryLabel label, int mode) : Morva::Behaviour(label, mode), m_Node(this) {}
    int GetClassID() const override { return kClassID; }
    void Update() override { ++m_Counter; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    // Unlinks through the node itself, so no search by behaviour is needed here and the call needs
    // no reference to the manager.
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

    // One body serves the write, read and remap overrides below, so the three visit the same
    // fields in the same order. The base class goes first; a field added to only one direction
    // would put reading out of step with writing.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Morva::Behaviour::Transfer(transfer);
        transfer.Transfer(m_Counter, "m_Counter");
        transfer.Transfer(m_Target, "m_Target");
    }
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void TransferBinaryRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    int32_t m_Counter = 0;
    PPtr<Morva::Object> m_Target;
    ListNode m_Node;
};

// The flag makes repeated calls free, since each benchmark calls this and the engine must be
// started once per process. The record is looked up after StartEngine because the classes are
// registered through the setup passed to it.
void EnsureEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::EngineSetup setup;
    setup.sceneGraph = false;
    setup.registerClasses = &RegisterBehaviourClasses;
    testsupport::StartEngine(setup);
    RTTI* record = FindClassRecord(BenchBehaviour::kClassID);
    // Redirects creation for this class ID to BenchBehaviour. The size has to change together with
    // the factory, as the record would otherwise describe a different type from the one produced.
    record->factory = &ProduceObject<BenchBehaviour>;
    record->size = int(sizeof(BenchBehaviour));
}

BenchBehaviour* AddBenchBehaviour(GameObject* go) {
    // The cast is unchecked; it holds because EnsureEngine has made the factory of this class ID
    // produce BenchBehaviour.
    auto* behaviour = static_cast<BenchBehaviour*>(
        CreateObjectOfClass(BenchBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    go->AddComponentInternal(behaviour);
    return behaviour;
}

// 100 game objects, branching 4, each with a transform and a behaviour pointing at its parent.
GameObject* BuildHierarchy(int count) {
    // Kept in creation order so that a parent can be found by index. The count must be at least 1,
    // because the root is returned as element 0.
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* go = Morva::CreateGameObjectWithTransform("Node");
        BenchBehaviour* behaviour = AddBenchBehaviour(go);
        if (i > 0) {
            // Integer division gives each object up to four children: objects 1 to 4 get parent 0,
            // 5 to 8 get parent 1, and 99 gets parent 24. The parent index is always below i, so
            // the parent is already in the vector.
            GameObject* parent = objects[size_t((i - 1) / 4)];
            go->GetTransform()->SetParent(parent->GetTransform(), false);
            behaviour->m_Target = parent;
        }
        objects.push_back(go);
    }
    return objects[0];
}

void BM_Instantiate100ObjectHierarchy(benchmark::State& state) {
    EnsureEngine();
    GameObject* original = BuildHierarchy(100);
    for (auto _ : state) {
        Morva::Object* clone = CloneObject(*original);
        benchmark::DoNotOptimize(clone);
        // Destroying the clone is kept out of the measurement, but it must happen in each pass, or
        // copies would pile up and later passes would run in a growing scene.
        state.PauseTiming();
        DestroyObjectImmediate(clone, true);
        state.ResumeTiming();
    }
    DestroyObjectImmediate(original, true);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Instantiate100ObjectHierarchy);

// Baseline: the same hierarchy made from code.
void BM_Build100ObjectHierarchyFromCode(benchmark::State& state) {
    EnsureEngine();
    for (auto _ : state) {
        GameObject* root = BuildHierarchy(100);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        DestroyObjectImmediate(root, true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Build100ObjectHierarchyFromCode);

// A prefab-sized hierarchy: a root and 19 children, each with a transform and a behaviour.
constexpr int kPrefabObjects = 20;

// Fills postOrder, when given, with the children in creation order and the root last. Callers that
// do not need the order pass null.
GameObject* BuildFlatHierarchy(std::vector<GameObject*>* postOrder) {
    GameObject* root = Morva::CreateGameObjectWithTransform("Root");
    AddBenchBehaviour(root);
    for (int i = 1; i < kPrefabObjects; ++i) {
        GameObject* go = Morva::CreateGameObjectWithTransform("Part");
        AddBenchBehaviour(go);
        go->GetTransform()->SetParent(root->GetTransform(), false);
        if (postOrder != nullptr) postOrder->push_back(go);
    }
    if (postOrder != nullptr) postOrder->push_back(root);
    return root;
}

// Switching the hierarchy off and on: the walks, the awake queue and the behaviours leaving and
// joining their manager.
void BM_DeactivateActivate20ObjectHierarchy(benchmark::State& state) {
    EnsureEngine();
    GameObject* root = BuildFlatHierarchy(nullptr);
    for (auto _ : state) {
        // Each pass ends with the root active again, so every pass starts from the same state and
        // both calls have a real change to make.
        root->SetActive(false);
        root->SetActive(true);
    }
    DestroyObjectImmediate(root, true);
    state.SetItemsProcessed(state.iterations() * kPrefabObjects);
}
BENCHMARK(BM_DeactivateActivate20ObjectHierarchy);

// Baseline: the component calls those walks end in, made directly in the same order (each
// component's Deactivate, then each awake with the activation mode); the objects stay active.
void BM_DirectDeactivateAndAwake20Objects(benchmark::State& state) {
    EnsureEngine();
    std::vector<GameObject*> postOrder;
    GameObject* root = BuildFlatHierarchy(&postOrder);
    for (auto _ : state) {
        // All deactivations finish before the first awake, as when the whole hierarchy is switched
        // off and then on; merging the two loops would measure a different order.
        for (GameObject* go : postOrder)
            for (int i = 0; i < go->GetComponentCount(); ++i) go->GetComponentAtIndex(i)->Deactivate(0);
        for (GameObject* go : postOrder)
            for (int i = 0; i < go->GetComponentCount(); ++i)
                go->GetComponentAtIndex(i)->AwakeAfterLoad(Morva::kActivateAwakeFromLoad);
    }
    DestroyObjectImmediate(root, true);
    state.SetItemsProcessed(state.iterations() * kPrefabObjects);
}
BENCHMARK(BM_DirectDeactivateAndAwake20Objects);

// A switched-off hierarchy moved under another parent and back, as a pool moves a returned copy.
void ReparentSwitchedOffBackAndForth(benchmark::State& state, GameObject* moved, int objects) {
    // The holder gives the moved hierarchy a parent to return to. The first SetParent, before the
    // loop, makes every timed pass start from the same place.
    GameObject* holder = Morva::CreateGameObjectWithTransform("Holder");
    moved->SetActive(false);
    moved->GetTransform()->SetParent(holder->GetTransform(), false);
    for (auto _ : state) {
        moved->GetTransform()->SetParent(nullptr, false);
        moved->GetTransform()->SetParent(holder->GetTransform(), false);
    }
    // The last move of a pass leaves the hierarchy under the holder, so destroying the holder
    // takes the moved objects with it, and the callers destroy nothing themselves.
    DestroyObjectImmediate(holder, true);
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_ReparentSwitchedOff20ObjectHierarchy(benchmark::State& state) {
    EnsureEngine();
    // The hierarchy is built active; the helper switches it off before timing. The object count
    // passed here only scales the reported items and does not affect the moves.
    ReparentSwitchedOffBackAndForth(state, BuildFlatHierarchy(nullptr), kPrefabObjects);
}
BENCHMARK(BM_ReparentSwitchedOff20ObjectHierarchy);

// Baseline: the same moves of one switched-off object.
void BM_ReparentSwitchedOffSingleObject(benchmark::State& state) {
    EnsureEngine();
    GameObject* single = Morva::CreateGameObjectWithTransform("Single");
    AddBenchBehaviour(single);
    ReparentSwitchedOffBackAndForth(state, single, 1);
}
BENCHMARK(BM_ReparentSwitchedOffSingleObject);

constexpr int kBehaviourCount = 10000;

void BM_UpdatePass10kBehaviours(benchmark::State& state) {
    EnsureEngine();
    // These objects have no common parent, so they are remembered here and destroyed one by one
    // after the loop.
    std::vector<GameObject*> objects;
    for (int i = 0; i < kBehaviourCount; ++i) {
        GameObject* go = Morva::CreateGameObjectWithTransform("B");
        AddBenchBehaviour(go);
        objects.push_back(go);
    }
    for (auto _ : state) GetBehaviourManager().Update();
    for (GameObject* go : objects) DestroyObjectImmediate(go, true);
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_UpdatePass10kBehaviours);

// Baseline: a vector of the same behaviours, one virtual call each.
void BM_VectorOfVirtualCalls10k(benchmark::State& state) {
    EnsureEngine();
    std::vector<GameObject*> objects;
    std::vector<Morva::Behaviour*> behaviours;
    for (int i = 0; i < kBehaviourCount; ++i) {
        GameObject* go = Morva::CreateGameObjectWithTransform("B");
        behaviours.push_back(AddBenchBehaviour(go));
        objects.push_back(go);
    }
    for (auto _ : state) {
        for (Morva::Behaviour* behaviour : behaviours) behaviour->Update();
        // Makes the compiler treat the counters as observable memory, so the increments of one
        // pass cannot be dropped or merged with those of the next.
        benchmark::ClobberMemory();
    }
    for (GameObject* go : objects) DestroyObjectImmediate(go, true);
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_VectorOfVirtualCalls10k);

}  // namespace
