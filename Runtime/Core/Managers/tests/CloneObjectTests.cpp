#include "Runtime/Core/Managers/CloneObject.h"
#include "Runtime/Core/Managers/tests/BehaviourTestSupport.h"

namespace behaviourtest {
namespace {

using Morva::GameObject;

class CloneObjectTest : public BehaviourTest {};

std::vector<std::string> ChildNames(Morva::Transform* transform) {
    std::vector<std::string> names;
    for (int i = 0; i < transform->GetChildCount(); ++i) names.push_back(transform->GetChild(i)->GetName());
    return names;
}

TEST_F(CloneObjectTest, HierarchyIsCopiedWithInternalReferencesRemappedAndExternalOnesKept) {
    GameObject* parent = Make("Parent");
    GameObject* outside = Make("Outside");
    GameObject* root = Make("Root", parent);
    TestBehaviour* rootBehaviour = AddBehaviour(root, 1);
    TestBehaviour* second = AddBehaviour(root, 2);
    GameObject* childA = Make("A", root);
    GameObject* childB = Make("B", root);
    GameObject* grand = Make("G", childA);
    TestBehaviour* grandBehaviour = AddBehaviour(grand, 3);
    TestBehaviour* disabled = AddBehaviour(childB, 4);
    disabled->SetEnabled(false);
    rootBehaviour->m_Target = childB->GetTransform();  // inside the hierarchy
    second->m_Target = root;                           // the root itself
    grandBehaviour->m_Target = outside;                // outside
    disabled->m_Target = parent->GetTransform();       // the original's parent is outside too

    // Cloning a component clones its whole game object and answers the clone of that component.
    Morva::Object* cloneObject = CloneObject(*second);
    auto* secondClone = dynamic_cast<TestBehaviour*>(cloneObject);
    ASSERT_NE(secondClone, nullptr);
    ASSERT_NE(secondClone, second);
    GameObject* rootClone = secondClone->GetGameObjectPtr();
    m_Created.push_back(rootClone->GetInstanceID());
    EXPECT_STREQ(rootClone->GetName(), "Root(Clone)");
    EXPECT_STREQ(root->GetName(), "Root");
    EXPECT_EQ(rootClone->GetTransform()->GetParent(), nullptr);
    EXPECT_LT(rootClone->GetInstanceID(), 0);
    EXPECT_EQ(rootClone->GetHideFlags(), 0);

    // Same component order and child order.
    ASSERT_EQ(rootClone->GetComponentCount(), root->GetComponentCount());
    for (int i = 0; i < root->GetComponentCount(); ++i)
        EXPECT_EQ(rootClone->GetComponentClassIDAtIndex(i), root->GetComponentClassIDAtIndex(i));
    EXPECT_EQ(rootClone->GetComponentAtIndex(2), secondClone);
    auto* rootBehaviourClone = static_cast<TestBehaviour*>(rootClone->GetComponentAtIndex(1));
    Morva::Transform* rootTransform = rootClone->GetTransform();
    EXPECT_EQ(ChildNames(rootTransform), (std::vector<std::string>{"A", "B"}));
    Morva::Transform* childBClone = rootTransform->GetChild(1);
    EXPECT_EQ(childBClone->GetParent(), rootTransform);
    GameObject* grandClone = rootTransform->GetChild(0)->GetChild(0)->GetGameObjectPtr();
    EXPECT_STREQ(grandClone->GetName(), "G");

    // Values copied; references into the copy point to the clones, others stay.
    EXPECT_EQ(rootBehaviourClone->m_Value, 1);
    EXPECT_EQ(rootBehaviourClone->m_Target.GetInstanceID(), childBClone->GetInstanceID());
    EXPECT_EQ(secondClone->m_Target.GetInstanceID(), rootClone->GetInstanceID());
    auto* grandBehaviourClone = static_cast<TestBehaviour*>(grandClone->GetComponentAtIndex(1));
    EXPECT_EQ(grandBehaviourClone->m_Target.GetInstanceID(), outside->GetInstanceID());
    auto* disabledClone = static_cast<TestBehaviour*>(childBClone->GetGameObjectPtr()->GetComponentAtIndex(1));
    EXPECT_EQ(disabledClone->m_Target.GetInstanceID(), parent->GetTransform()->GetInstanceID());

    // Cloned behaviours are awakened: the enabled ones join their managers.
    EXPECT_TRUE(rootBehaviourClone->IsAddedToManager());
    EXPECT_TRUE(grandBehaviourClone->IsAddedToManager());
    EXPECT_FALSE(disabledClone->GetEnabled());
    EXPECT_FALSE(disabledClone->IsAddedToManager());
    EXPECT_TRUE(rootClone->IsActiveInHierarchy());
    // The originals are untouched.
    EXPECT_EQ(rootBehaviour->m_Target.GetInstanceID(), childB->GetTransform()->GetInstanceID());
    EXPECT_EQ(root->GetTransform()->GetParent(), parent->GetTransform());
}

TEST_F(CloneObjectTest, InstantiatePlacesARootCloneAndAssetsCloneAlone) {
    GameObject* parent = Make("Parent");
    parent->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    GameObject* root = Make("Root", parent);
    AddBehaviour(root, 5);
    Morva::Object* clone =
        InstantiateObject(*root, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 2));  // normalised on the way
    auto* rootClone = dynamic_cast<GameObject*>(clone);
    ASSERT_NE(rootClone, nullptr);
    m_Created.push_back(rootClone->GetInstanceID());
    Morva::Transform* transform = rootClone->GetTransform();
    EXPECT_EQ(transform->GetParent(), nullptr);
    Vector3f position = transform->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 1);
    EXPECT_FLOAT_EQ(position.y, 2);
    EXPECT_FLOAT_EQ(position.z, 3);
    EXPECT_FLOAT_EQ(transform->GetLocalRotation().w, 1);
    EXPECT_STREQ(rootClone->GetName(), "Root(Clone)");

    // A cloned clone is named once more.
    Morva::Object* again = CloneObject(*rootClone);
    ASSERT_NE(again, nullptr);
    m_Created.push_back(again->GetInstanceID());
    EXPECT_STREQ(again->GetName(), "Root(Clone)(Clone)");

    auto* asset = CreateObject<TestAsset>();
    asset->SetName("Material");
    const size_t objectsBefore = GetLiveObjectCount();
    Morva::Object* assetClone = CloneObject(*asset);
    ASSERT_NE(assetClone, nullptr);
    EXPECT_EQ(GetLiveObjectCount(), objectsBefore + 1);
    EXPECT_EQ(assetClone->GetClassID(), TestAsset::kClassID);
    EXPECT_STREQ(assetClone->GetName(), "Material(Clone)");
    DestroySingleObject(assetClone);
    DestroySingleObject(asset);
}

TEST(TempRemapTableTest, KeepsOriginalsSortedWithoutDuplicatesAndMapsOnlyKnownIDs) {
    TempRemapTable table;
    table.Insert(8, -2);
    table.Insert(2, -4);
    table.Insert(8, -6);  // already there
    table.Insert(-10, -8);
    EXPECT_EQ(table.Pairs(), (std::vector<TempRemapTable::Pair>{{-10, -8}, {2, -4}, {8, -2}}));
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(8, 0), -2);
    EXPECT_EQ(functor.GenerateInstanceID(4, 0), 4);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);

    // Pairs added after a question join the order, and an original already there keeps its clone.
    table.Insert(5, -12);
    table.Insert(2, -14);
    EXPECT_EQ(functor.GenerateInstanceID(5, 0), -12);
    EXPECT_EQ(table.Pairs(), (std::vector<TempRemapTable::Pair>{{-10, -8}, {2, -4}, {5, -12}, {8, -2}}));
    EXPECT_EQ(table.size(), 4u);

    // A hierarchy made at run time comes with its IDs counting down.
    TempRemapTable countingDown;
    for (int32_t id : {-2, -4, -6}) countingDown.Insert(id, id - 100);
    EXPECT_EQ(countingDown.Find(-4), -104);
    countingDown.Insert(-8, -108);
    countingDown.Insert(-3, -103);
    EXPECT_EQ(countingDown.Pairs(),
              (std::vector<TempRemapTable::Pair>{{-8, -108}, {-6, -106}, {-4, -104}, {-3, -103}, {-2, -102}}));
}

// The table answers the clone objects it was given only while their order is the pairs' and no object
// anywhere has been released since it was made; otherwise the caller must look each one up.
TEST_F(CloneObjectTest, RemapTableVouchesForItsClonesOnlyWhileNoObjectIsReleased) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    {
        TempRemapTable table;  // run-time IDs count down: inserted counting down, sorted by reversing
        table.Insert(100, *a);
        table.Insert(50, *b);
        table.Insert(10, *c);
        ASSERT_EQ(table.Pairs(), (std::vector<TempRemapTable::Pair>{
                                     {10, c->GetInstanceID()}, {50, b->GetInstanceID()}, {100, a->GetInstanceID()}}));
        EXPECT_EQ(table.KnownClone(0), c);
        EXPECT_EQ(table.KnownClone(1), b);
        EXPECT_EQ(table.KnownClone(2), a);
        EXPECT_EQ(table.KnownClone(3), nullptr);
        GameObject* gone = Make("Gone");
        DestroyObjectImmediate(gone, true);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table.KnownClone(i), nullptr) << i;
    }
    {
        TempRemapTable unsorted;  // an order the table had to sort: pointers no longer line up
        unsorted.Insert(10, *a);
        unsorted.Insert(100, *b);
        unsorted.Insert(50, *c);
        ASSERT_EQ(unsorted.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(unsorted.KnownClone(i), nullptr) << i;
    }
    {
        TempRemapTable mixed;  // a pair given by IDs alone
        mixed.Insert(100, *a);
        mixed.Insert(50, b->GetInstanceID());
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(mixed.KnownClone(i), nullptr) << i;
    }
}

// With the originals at hand the table answers them too, under the same rule; the remap functor hands
// back the clone of the ID it has just given, and only that one.
TEST_F(CloneObjectTest, RemapTableVouchesForItsOriginalsAndTheFunctorForItsLastClone) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    GameObject* x = Make("X");
    GameObject* y = Make("Y");
    GameObject* z = Make("Z");
    {
        TempRemapTable table;  // originals counting down, as a hierarchy made at run time
        table.Insert(*a, *x);
        table.Insert(*b, *y);
        table.Insert(*c, *z);
        EXPECT_EQ(table.KnownOriginal(0), c);
        EXPECT_EQ(table.KnownOriginal(2), a);
        EXPECT_EQ(table.KnownClone(0), z);
        EXPECT_EQ(table.FindIndex(b->GetInstanceID()), 1u);
        EXPECT_EQ(table.FindIndex(12345), TempRemapTable::kNotFound);
        RemapFunctorTempRemapTable functor(table);
        EXPECT_EQ(functor.GenerateInstanceID(b->GetInstanceID(), 0), y->GetInstanceID());
        EXPECT_EQ(functor.GeneratedObject(y->GetInstanceID()), y);
        EXPECT_EQ(functor.GeneratedObject(z->GetInstanceID()), nullptr);
        EXPECT_EQ(functor.GenerateInstanceID(12345, 0), 12345);
        EXPECT_EQ(functor.GeneratedObject(12345), nullptr);
        EXPECT_EQ(functor.GenerateInstanceID(c->GetInstanceID(), 0), z->GetInstanceID());
        DestroyObjectImmediate(Make("Gone"), true);
        EXPECT_EQ(functor.GeneratedObject(z->GetInstanceID()), nullptr);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table.KnownOriginal(i), nullptr) << i;
    }
    {
        TempRemapTable mixed;  // one pair without its original: none is vouched for
        mixed.Insert(*a, *x);
        mixed.Insert(b->GetInstanceID(), *y);
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(mixed.KnownOriginal(i), nullptr) << i;
        EXPECT_NE(mixed.KnownClone(0), nullptr);
    }
}

}  // namespace
}  // namespace behaviourtest
