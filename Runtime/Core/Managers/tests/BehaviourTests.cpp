#include <algorithm>

#include "Runtime/Core/Managers/tests/BehaviourTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

namespace behaviourtest {
namespace {

using Morva::GameObject;
typedef std::vector<std::string> Texts;

TEST_F(BehaviourTest, EnabledStateFollowsTheFlagAndTheGameObjectsActivity) {
    TestBehaviour* behaviour = MakeBehaviour("A", 1);
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_TRUE(behaviour->IsAddedToManager());
    EXPECT_TRUE(behaviour->m_UpdateNode.IsInList());

    GameObject* go = behaviour->GetGameObjectPtr();
    go->SetActive(false);
    EXPECT_TRUE(behaviour->GetEnabled());  // enabled still reads true
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_FALSE(behaviour->m_UpdateNode.IsInList());

    // Enabling on an inactive game object registers nothing until it is activated.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    go->SetActive(true);
    EXPECT_TRUE(behaviour->IsAddedToManager());
    EXPECT_TRUE(behaviour->m_UpdateNode.IsInList());

    behaviour->SetEnabled(false);
    EXPECT_FALSE(behaviour->m_UpdateNode.IsInList());
    EXPECT_FALSE(behaviour->m_FixedNode.IsInList());
}

TEST_F(BehaviourTest, PassesRunInExecutionOrderThenInsertionOrder) {
    MakeBehaviour("A", 1, 0);
    MakeBehaviour("B", 2, 5);
    MakeBehaviour("C", 3, -1);
    MakeBehaviour("D", 4, 0);
    GetBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(), (Texts{"Update:C:3", "Update:A:1", "Update:D:4", "Update:B:2"}));
    TestBehaviour::Calls().clear();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(), (Texts{"Fixed:3", "Fixed:1", "Fixed:4", "Fixed:2"}));
    // The order of the active list after a pass is the order before it.
    TestBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(), (Texts{"Update:C:3", "Update:A:1", "Update:D:4", "Update:B:2"}));
}

// The safe iterator: removal by itself or by another during the pass, and additions during the pass.
TEST_F(BehaviourTest, PassStaysValidWhileTheListsChange) {
    TestBehaviour* a = MakeBehaviour("A", 1);
    TestBehaviour* b = MakeBehaviour("B", 2);
    TestBehaviour* c = MakeBehaviour("C", 3);
    TestBehaviour* d = MakeBehaviour("D", 4);
    TestBehaviour* late = nullptr;

    a->onUpdate = [&](TestBehaviour* self) {
        self->SetEnabled(false);  // itself
        c->SetEnabled(false);     // a later one of the same bucket
    };
    b->onUpdate = [&](TestBehaviour*) {
        late = AddBehaviour(b->GetGameObjectPtr(), 5);  // first runs in the next pass
        AddBehaviour(b->GetGameObjectPtr(), 6, 7);      // new bucket after the current one: pending
        AddBehaviour(b->GetGameObjectPtr(), 8, -3);     // new bucket before the current one
    };
    GetBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(), (Texts{"Update:A:1", "Update:B:2", "Update:D:4"}));

    b->onUpdate = nullptr;
    a->onUpdate = nullptr;
    c->SetEnabled(true);  // re-enabled: goes to the end of its bucket
    TestBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(),
              (Texts{"Update:B:8", "Update:B:2", "Update:D:4", "Update:B:5", "Update:C:3", "Update:B:6"}));
    ASSERT_NE(late, nullptr);

    // A behaviour destroyed by another during the pass is not called.
    TestBehaviour::Calls().clear();
    GameObject* dObject = d->GetGameObjectPtr();
    b->onUpdate = [&](TestBehaviour*) { DestroyObjectImmediate(dObject, true); };
    m_Created.erase(std::remove(m_Created.begin(), m_Created.end(), dObject->GetInstanceID()), m_Created.end());
    GetBehaviourManager().Update();
    EXPECT_EQ(TestBehaviour::Calls(), (Texts{"Update:B:8", "Update:B:2", "Update:B:5", "Update:C:3", "Update:B:6"}));
}

TEST_F(BehaviourTest, ManagerWithoutBehavioursCallsNothingAndFreesItsHeadsSafely) {
    TestBehaviour* a = MakeBehaviour("A", 1);
    a->SetEnabled(false);
    GetBehaviourManager().Update();  // one empty bucket
    EXPECT_TRUE(TestBehaviour::Calls().empty());

    // A manager destroyed before its behaviours leaves no link into freed heads.
    ListNode node(a);
    {
        BehaviourManager manager;
        manager.AddBehaviour(node, 3);
        manager.IntegrateLists();
        EXPECT_EQ(manager.CountBehaviours(), 1u);
    }
    EXPECT_FALSE(node.IsInList());
}

TEST_F(BehaviourTest, EnabledFlagIsSerializedAsOneAlignedByte) {
    TestBehaviour* a = MakeBehaviour("A", 7);
    a->SetEnabled(false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*a, bytes, kIsCloningObject));
    // m_Enabled (1 byte, padded to 4), m_Value, the reference (instance ID and 0).
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 0);
    TypeTree tree;
    GenerateTypeTree(*a, tree, kIsCloningObject);
    const TypeTree* node = FindTypeTreeChildByPath(tree, "m_Enabled");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->m_Type.c_str(), "UInt8");
    EXPECT_EQ(node->m_ByteSize, 1);
    EXPECT_EQ(node->m_MetaFlag & 0x4101u, 0x4101u);
}

}  // namespace
}  // namespace behaviourtest
