#pragma once
// Test classes for the behaviour, delayed-call and cloning tests: a behaviour that takes part in the
// Update and FixedUpdate passes with a chosen execution order and a per-instance hook, with two
// serialized fields (a number and a reference); and a plain asset.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace behaviourtest {

// Lives on a behaviour class of the table that no module builds in these tests (no new class ID, so
// the registry's class counts stay as other tests expect).
class TestBehaviour : public Morva::Behaviour {
  public:
    static constexpr int kClassID = 208;
    static constexpr const char* kClassName = "NavMeshObstacle";
    TestBehaviour(MemoryLabel label, int mode) : Morva::Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this) {}
    int GetClassID() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override;
    void TransferBinaryRead(BinaryReadTransfer& transfer) override;
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Update() override {
        Calls().push_back("Update:" + std::string(GetName()) + ":" + std::to_string(m_Value));
        if (onUpdate) onUpdate(this);
    }
    void FixedUpdate() override { Calls().push_back("Fixed:" + std::to_string(m_Value)); }
    void AddToManager() override {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, m_Order);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, m_Order);
    }
    void RemoveFromManager() override {
        BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
        BaseBehaviourManager::RemoveBehaviour(m_FixedNode);
    }

    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

    int m_Value = 0;
    int m_Order = 0;
    PPtr<Morva::Object> m_Target;
    std::function<void(TestBehaviour*)> onUpdate;
    ListNode m_UpdateNode;
    ListNode m_FixedNode;
};

class TestAsset : public NamedObject {
  public:
    static constexpr int kClassID = 215;
    static constexpr const char* kClassName = "TestCloneAsset";
    TestAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(TestAsset), &ProduceObject<TestAsset>,
                           false);
    }
};

void EnsureBehaviourTestClasses();

class BehaviourTest : public scenetest::SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        EnsureBehaviourTestClasses();
        m_Factories.push_back(ScopedClassFactory::For<TestBehaviour>());
        m_Factories.push_back(ScopedClassFactory::For<DelayedCallManager>());
        TestBehaviour::Calls().clear();
    }
    void TearDown() override {
        SceneGraphTest::TearDown();
        m_Factories.clear();
    }
    std::vector<ScopedClassFactory> m_Factories;
    // An active game object with a test behaviour of the given value and order.
    TestBehaviour* MakeBehaviour(const char* name, int value, int order = 0, Morva::GameObject* parent = nullptr) {
        Morva::GameObject* go = Make(name, parent);
        return AddBehaviour(go, value, order);
    }
    TestBehaviour* AddBehaviour(Morva::GameObject* go, int value, int order = 0) {
        auto* behaviour = static_cast<TestBehaviour*>(
            CreateObjectOfClass(TestBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        behaviour->m_Value = value;
        behaviour->m_Order = order;
        go->AddComponentInternal(behaviour);
        return behaviour;
    }
};

}  // namespace behaviourtest
