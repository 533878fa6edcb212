/*
 * Puts component lists, owner references and transform links into broken states through low-level
 * calls, then runs the repair and checks what is left. The damage is written straight into the
 * containers, since the ordinary calls keep both ends of a link in step. Repairs start from a game
 * object, a component or a transform, and each mends the links it can see from its own side. Log
 * messages are compared as whole lists, so an extra, absent or reordered message fails a test.
 */
#include <cmath>
#include <limits>

#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

class RepairTest : public SceneGraphTest {
  protected:
    // The component has no game object and is not in m_Created, so TearDown reaches it only if a
    // test ties it to an object that the fixture destroys.
    Component* Loose(int classID) {
        auto* component = static_cast<Component*>(CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, 0));
        component->Reset();
        return component;
    }
};

TEST_F(RepairTest, ASecondTransformKindIsMergedAndTheSurvivorMovesToIndexZero) {
    GameObject* parent = Make("Parent");
    // Siblings on both sides make place 1 in the parent's list distinguishable from first and
    // last.
    GameObject* before = Make("Before", parent);
    GameObject* go = Make("Go", parent);
    GameObject* after = Make("After", parent);
    GameObject* kid = Make("Kid", go);
    Morva::Transform* old = go->GetTransform();
    old->SetLocalPosition(Vector3f(1, 2, 3));
    old->SetLocalScale(Vector3f(2, 2, 2));
    Attach<108>(go);
    auto* rect = static_cast<Morva::Transform*>(Loose(224));
    go->AppendComponentEntry(rect);
    // Read before the repair, which destroys the old transform; afterwards only the ID may be used
    // to ask for it.
    int32_t oldID = old->GetInstanceID();

    go->CheckConsistency();
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentAtIndex(0), rect);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(1), 108);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(oldID), nullptr);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 2));
    // Bits 0, 1 and 3 must all be set; other bits are ignored.
    EXPECT_EQ(rect->GetPendingChanges() & 0xB, 0xB);
    ASSERT_EQ(rect->GetChildCount(), 1);
    EXPECT_EQ(rect->GetChild(0), kid->GetTransform());
    EXPECT_EQ(kid->GetTransform()->GetParent(), rect);
    Morva::Transform* tp = parent->GetTransform();
    ASSERT_EQ(tp->GetChildCount(), 3);
    EXPECT_EQ(tp->GetChild(0), before->GetTransform());
    EXPECT_EQ(tp->GetChild(1), rect);  // the same sibling place
    EXPECT_EQ(tp->GetChild(2), after->GetTransform());
}

TEST_F(RepairTest, PersistentObjectsKeepTheirDuplicatesUnlessForced) {
    GameObject* go = Make("Persistent");
    Morva::Transform* second = static_cast<Morva::Transform*>(Loose(4));
    go->AppendComponentEntry(second);
    go->SetIsPersistent(true);
    Morva::EnsureUniqueTransform(*go, false, false);
    EXPECT_EQ(go->GetComponentCount(), 2);
    // Only the last argument differs: with it false the persistent object keeps both class 4
    // transforms, with it true one is removed.
    Morva::EnsureUniqueTransform(*go, false, true);
    EXPECT_EQ(go->GetComponentCount(), 1);
    go->SetIsPersistent(false);
}

TEST_F(RepairTest, GameObjectListsAreCleanedAndAMissingTransformIsAdded) {
    CapturedLog log;
    // Built by hand because Make would add a transform, and registered below so that TearDown
    // still destroys it.
    auto* go = static_cast<GameObject*>(CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0));
    go->Reset();
    go->SetName("Loaded");
    m_Created.push_back(go->GetInstanceID());
    GameObject::ComponentPair missing;
    missing.first = 108;
    missing.second.SetInstanceID(987654);  // never loaded
    go->GetComponentContainerInternal().push_back(missing);
    go->CheckConsistency();
    EXPECT_EQ(log.messages,
              (std::vector<std::string>{"Component Light could not be loaded when loading game object. Cleaning up!",
                                        "Transform component could not be found on game object. Adding one!"}));
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), 4);

    // A listed component with no owner is claimed; one owned elsewhere is dropped and hidden.
    GameObject* other = Make("Other");
    Component* orphan = Loose(108);
    Component* foreign = Loose(20);
    other->AppendComponentEntry(foreign);
    GameObject::ComponentPair pair;
    pair.first = 108;
    pair.second.SetObject(orphan);
    // Pushed straight into the list, which leaves orphan without an owner until the repair sets
    // one.
    go->GetComponentContainerInternal().push_back(pair);
    pair.first = 20;
    pair.second.SetObject(foreign);
    go->GetComponentContainerInternal().push_back(pair);
    log.messages.clear();
    go->CheckConsistency();
    EXPECT_EQ(log.messages, (std::vector<std::string>{"Component (Light) has a broken GameObject reference. Fixing!",
                                                      "Failed to load component (Camera)! Removing it!"}));
    EXPECT_EQ(orphan->GetGameObjectPtr(), go);
    EXPECT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(foreign->GetHideFlags(), int(kHideAndDontSave));
    EXPECT_EQ(foreign->GetGameObjectPtr(), other);

    // A component naming a game object that does not list it is appended and awakened.
    Component* unlisted = Loose(108);
    unlisted->SetGameObjectInternal(go);
    go->Activate();
    log.messages.clear();
    // Activation awakens orphan, which records the same text as unlisted does, since both are
    // lights on Loaded; without this clear the count below would not be one.
    Events().clear();
    unlisted->CheckConsistency();
    EXPECT_EQ(log.messages,
              (std::vector<std::string>{"CheckConsistency: GameObject does not reference component Light. Fixing."}));
    EXPECT_EQ(go->GetComponentAtIndex(go->GetComponentCount() - 1), unlisted);
    EXPECT_EQ(CountEvents("Awake:Loaded.Light"), 1u);
}

TEST_F(RepairTest, TransformValuesAndChildLinksAreRepaired) {
    CapturedLog log;
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    GameObject* stray = Make("Stray");
    Morva::Transform* tp = parent->GetTransform();
    Morva::Transform* tc = child->GetTransform();
    float nan = std::numeric_limits<float>::quiet_NaN();
    // The rotation has length 2 and is normalized to w = 1; in the scale only the NaN becomes 0
    // and the two ones stay.
    tc->SetLocalValuesInternal(Quaternionf(0, 0, 0, 2), Vector3f(1, 1, 1), Vector3f(nan, 1, 1));
    uint8_t typeBefore = tc->GetInternalTransformType();
    TaggedReference<Morva::Transform> twice;
    twice.SetObject(tc);
    tp->GetChildrenInternal().push_back(twice);
    tp->GetChildrenInternal().push_back(twice);
    TaggedReference<Morva::Transform> foreign;
    foreign.SetObject(stray->GetTransform());  // its parent is not tp
    // The list now holds tc three times and the stray once; the repair leaves one entry, and the
    // two extra links give a single message.
    tp->GetChildrenInternal().push_back(foreign);

    tc->CheckConsistency();
    EXPECT_EQ(tc->GetLocalScale(), Vector3f(0, 1, 1));
    EXPECT_EQ(tc->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(tc->GetInternalTransformType(), typeBefore);
    tp->CheckConsistency();
    EXPECT_EQ(log.messages,
              (std::vector<std::string>{"CheckConsistency: Transform child is linked multiple times to parent; removed "
                                        "extraneous links from parent",
                                        "CheckConsistency: Transform child has another parent"}));
    ASSERT_EQ(tp->GetChildCount(), 1);

    // A transform whose parent does not list it is appended, silently.
    log.messages.clear();
    // tc still names tp as its parent, so only one direction of the link is broken, and the
    // child's own check restores it.
    tp->GetChildrenInternal().clear();
    tc->CheckConsistency();
    EXPECT_TRUE(log.messages.empty());
    ASSERT_EQ(tp->GetChildCount(), 1);
    EXPECT_EQ(tp->GetChild(0), tc);
}

}  // namespace
}  // namespace scenetest
