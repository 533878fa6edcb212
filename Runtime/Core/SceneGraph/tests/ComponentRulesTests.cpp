/*
 * Checks which components may be added to or destroyed on a game object, and in what order the
 * work happens. The results are read back as class lists in component order, exact message texts,
 * live-object counts and recorded callback events. Refused adds report through an error string,
 * while refused destroys are read from a CapturedLog that must be in scope before the call. The
 * two table tests build a fresh object per row; the later tests install callbacks by class ID and
 * then destroy objects from inside them. Objects that end up detached from their parents are
 * recorded in m_Created by instance ID.
 */
#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

class ComponentRulesTest : public SceneGraphTest {
  protected:
    // A game object with no component at all.
    GameObject* Bare(const char* name) {
        // Class ID 1 creates a GameObject, which is what makes the static_cast valid. No component
        // is attached, not even a Transform, so a test can watch the add rules supply it.
        auto* go = static_cast<GameObject*>(CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0));
        go->Reset();
        go->SetName(name);
        go->AwakeAfterLoad(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        // The ID is stored instead of the pointer because a test may destroy the object; looking
        // up the ID of a destroyed object gives null, where a stored pointer would dangle.
        m_Created.push_back(go->GetInstanceID());
        return go;
    }
    // Joins class names in component index order, so comparing the result checks order and
    // duplicates as well as membership: two box colliders give
    // "Transform,BoxCollider,BoxCollider". An object without components gives an empty string.
    std::string ClassList(GameObject* go) {
        std::string out;
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            if (i) out += ",";
            out += ClassNameForID(go->GetComponentClassIDAtIndex(i));
        }
        return out;
    }
};

TEST_F(ComponentRulesTest, RuleTablesExpandDerivedClassesAndSkipUnbuiltNames) {
    // The vectors are compared element by element, so the order of required classes matters too: 4
    // (Transform) stands ahead of 23, matching the order in which the add rules later attach them.
    const std::vector<int32_t>& textMesh = GetRequiredComponentClasses(ClassIDForName("TextMesh"));
    EXPECT_EQ(textMesh, (std::vector<int32_t>{4, 23}));
    EXPECT_EQ(GetRequiredComponentClasses(ClassIDForName("SkinnedMeshRenderer")), (std::vector<int32_t>{4}));
    EXPECT_EQ(GetConflictingComponentClasses(ClassIDForName("HingeJoint")), (std::vector<int32_t>{50, 53, 230}));
    EXPECT_TRUE(AllowsMultipleComponents(ClassIDForName("BoxCollider")));
    EXPECT_FALSE(AllowsMultipleComponents(ClassIDForName("Collider")));  // not widened to bases
    EXPECT_FALSE(AllowsMultipleComponents(ClassIDForName("Rigidbody")));
    // An ID without any rules must answer an empty list, so callers can loop over the result
    // without first checking that the class is known.
    EXPECT_TRUE(GetRequiredComponentClasses(5000).empty());
}

// Each row states the whole outcome: the error text and the class list afterwards. Make already
// supplies a Transform, which is why each expected list starts with one even where nothing was
// added beforehand.
TEST_F(ComponentRulesTest, AddRulesTable) {
    struct Case {
        const char* what;
        std::vector<const char*> before;  // added without checks first
        const char* add;
        const char* error;  // "" = success
        const char* after;  // component classes afterwards
    } cases[] = {
        {"requirements come first", {}, "TextMesh", "", "Transform,MeshRenderer,TextMesh"},
        {"existing conflict",
         {"SpriteRenderer"},
         "MeshRenderer",
         "Can't add component 'MeshRenderer' to G because it conflicts with the existing 'SpriteRenderer' derived "
         "component!",
         "Transform,SpriteRenderer"},
        {"multiple allowed", {"BoxCollider"}, "BoxCollider", "", "Transform,BoxCollider,BoxCollider"},
        {"single instance",
         {"Rigidbody"},
         "Rigidbody",
         "Can't add component 'Rigidbody' to G because such a component is already added to the game object!",
         "Transform,Rigidbody"},
        {"conflict through a base class",
         {"Rigidbody2D"},
         "HingeJoint",
         "Can't add component 'HingeJoint' to G because it conflicts with the existing 'Rigidbody2D' derived "
         "component!",
         "Transform,Rigidbody2D"},
        {"abstract requirement",
         {},
         "AudioEchoFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object "
         "'G' first.",
         "Transform"},
        {"abstract class",
         {},
         "Behaviour",
         "Cannot add component of type 'Behaviour' because it is abstract. Add component of type that is derived from "
         "'Behaviour' instead.",
         "Transform"},
        {"prefixed name", {}, "MorvaEngine.Light", "", "Transform,Light"},
        {"unknown name",
         {},
         "NoSuchThing",
         "Can't add component because class 'NoSuchThing' doesn't exist!",
         "Transform"},
        {"not a component",
         {},
         "Material",
         "Can't add component because 'Material' is not derived from Component.",
         "Transform"},
        {"class not built",
         {},
         "Tree",
         "Can't add component because the component 'Tree' can't be produced.",
         "Transform"},
        {"second transform",
         {},
         "Transform",
         "Can't add component 'Transform' to G because such a component is already added to the game object!",
         "Transform"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        GameObject* go = Make("G");
        // A failed ASSERT returns from the whole test function, so a broken setup stops the rows
        // after it as well; the streamed row label tells which one it was.
        for (const char* name : c.before)
            ASSERT_NE(AddComponentByClassID(*go, ClassIDForName(name), nullptr, nullptr, nullptr), nullptr) << c.what;
        std::string error;
        Component* added = AddComponentByName(*go, c.add, &error);
        EXPECT_EQ(error, c.error) << c.what;
        // "MorvaEngine." is 12 characters long, so "MorvaEngine.Light" is compared as "Light" and
        // an unprefixed name is used whole. GetClassName answers the bare name, whichever form was
        // asked for.
        const char* plain = std::strncmp(c.add, "MorvaEngine.", 12) == 0 ? c.add + 12 : c.add;
        if (*c.error == '\0') {
            ASSERT_NE(added, nullptr) << c.what;
            EXPECT_STREQ(added->GetClassName(), plain) << c.what;
        } else if (std::string(c.what) != "class not built") {
            // The "class not built" row does not reach this check, so its return value is not
            // compared; its error text and class list still are.
            EXPECT_EQ(added, nullptr) << c.what;
        }
        // Runs for refused rows too, which proves that a refusal leaves nothing half done:
        // "AudioEchoFilter" fails on its missing requirement and the object still holds just its
        // Transform.
        EXPECT_EQ(ClassList(go), c.after) << c.what;
        DestroyObjectImmediate(go);
    }
}

TEST_F(ComponentRulesTest, AnEmptyGameObjectGetsItsTransformFirstAndCreationHelpersAddByName) {
    GameObject* go = Bare("Empty");
    std::string error;
    // TextMesh requires classes 4 and 23 and the object has neither, so a single call has to
    // attach three components, with the requested one last.
    Component* textMesh = AddComponentWithChecks(*go, ClassIDForName("TextMesh"), nullptr, &error);
    EXPECT_EQ(error, "");
    ASSERT_NE(textMesh, nullptr);
    EXPECT_EQ(textMesh->GetCachedClassID(), 102);
    EXPECT_EQ(ClassList(go), "Transform,MeshRenderer,TextMesh");

    CapturedLog log;
    // The names end with nullptr. "Nope" names no class and must be skipped without losing the
    // components before it, and naming "Transform" explicitly must still leave exactly one.
    GameObject* made = CreateGameObject("Made", "Transform", "Light", "Nope", nullptr);
    m_Created.push_back(made->GetInstanceID());
    EXPECT_EQ(ClassList(made), "Transform,Light");
    EXPECT_TRUE(made->IsActiveInHierarchy());
    GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", false, kHideAndDontSave, "Transform", nullptr);
    m_Created.push_back(hidden->GetInstanceID());
    EXPECT_FALSE(hidden->IsActive());
    // The hide flags must reach the components as well as the game object, so they are read from
    // the Transform here.
    EXPECT_EQ(hidden->GetTransform()->GetHideFlags(), int(kHideAndDontSave));
    EXPECT_EQ(FormatObjectDescription(nullptr), "null");
    EXPECT_EQ(FormatObjectDescription(made->FindComponentOfExactClass(108)), "Made (MorvaEngine.Light)");
}

TEST_F(ComponentRulesTest, GeneratedPrefabsCannotGainComponents) {
    GameObject* go = Make("Prefab");
    // Both marks are set before the add and tested together, so this case does not tell whether
    // one of them alone would be refused.
    go->SetHideFlags(kNotEditable);
    go->SetIsPersistent(true);
    std::string error;
    EXPECT_EQ(AddComponentByName(*go, "Light", &error), nullptr);
    EXPECT_EQ(error,
              "Can't add component 'Light' to Prefab because the game object is a generated prefab and can only be "
              "modified through an AssetPostprocessor.");
    go->SetIsPersistent(false);
}

TEST_F(ComponentRulesTest, DestroyRulesTable) {
    struct Case {
        const char* what;
        std::vector<const char*> components;  // after the transform
        const char* destroy;                  // class name of the component destroyed
        bool force;
        const char* report;  // "" = destroyed without report
    } cases[] = {
        {"depended on",
         {"MeshRenderer", "TextMesh"},
         "MeshRenderer",
         false,
         "Can't remove MeshRenderer because TextMesh depends on it"},
        {"a second one may go", {"MeshRenderer", "MeshRenderer", "TextMesh"}, "MeshRenderer", false, ""},
        {"transform",
         {},
         "Transform",
         false,
         "Can't destroy Transform component of 'G'. If you want to destroy the game object, please call 'Destroy' on "
         "the game object instead. Destroying the transform component is not allowed."},
        {"transform forced", {}, "Transform", true, ""},
        {"plain component", {"Light"}, "Light", false, ""},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        GameObject* go = Make("G");
        for (const char* name : c.components)
            AddComponentByClassID(*go, ClassIDForName(name), nullptr, nullptr, nullptr);
        int before = go->GetComponentCount();
        Component* target = go->FindComponentOfExactClass(ClassIDForName(c.destroy));
        // The ID is read before the destroy because target may dangle afterwards; the lookup below
        // then shows whether the object is really gone.
        int32_t id = target->GetInstanceID();
        DestroyObjectImmediate(target, c.force);
        if (*c.report == '\0') {
            EXPECT_TRUE(log.messages.empty()) << c.what;
            // Exactly one component may disappear. For the forced transform the count goes from 1
            // to 0, and the game object itself must survive so that it can be destroyed at the end
            // of the row.
            EXPECT_EQ(go->GetComponentCount(), before - 1) << c.what;
            EXPECT_EQ(FindObjectFromInstanceIDUnlocked(id), nullptr) << c.what;
        } else {
            // An ASSERT rather than an EXPECT, because the next line indexes messages[0] and must
            // not run on an empty list.
            ASSERT_EQ(log.messages.size(), 1u) << c.what;
            EXPECT_EQ(log.messages[0], c.report) << c.what;
            EXPECT_EQ(go->GetComponentCount(), before) << c.what;
        }
        DestroyObjectImmediate(go);
    }
}

TEST_F(ComponentRulesTest, RectTransformsAndGuardedCallbacksRefuseImmediateDestruction) {
    CapturedLog log;
    GameObject* go = Make("UI");
    AddComponentByClassID(*go, 224, nullptr, nullptr, nullptr);  // replaces the Transform
    ASSERT_EQ(ClassList(go), "RectTransform");
    // Without the rule checks a second one merges into the first, and the survivor is handed back.
    Component* first = go->GetComponentAtIndex(0);
    EXPECT_EQ(AddComponentByClassID(*go, 224, nullptr, nullptr, nullptr), first);
    ASSERT_EQ(ClassList(go), "RectTransform");
    // Force is passed here and the destroy is still refused, unlike the plain Transform in the
    // table above, which force does remove.
    DestroyObjectImmediate(go->GetComponentAtIndex(0), true);
    EXPECT_EQ(log.Count("Can't destroy RectTransform component of 'UI'."), 1u);

    Component* light = Attach<108>(go);
    // The switch outlives this call, so it has to be turned off again below. No ASSERT stands in
    // between, so a failing check cannot return early and leave it set for later tests.
    SetDisableImmediateDestruction(true);
    DestroyObjectImmediate(light);
    DestroyObjectImmediate(go);
    // An object that is neither a component nor a game object is not covered by the guard: it is
    // destroyed while the switch is on, and its ID no longer resolves afterwards.
    Morva::Object* plain = CreateObject<EditorExtension>();
    int32_t plainID = plain->GetInstanceID();
    DestroyObjectImmediate(plain);
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(log.Count("Destroying components immediately is not permitted during physics trigger/contact, animation "
                        "event callbacks or OnValidate. You must use Destroy instead."),
              1u);
    EXPECT_EQ(log.Count("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                        "animation event callbacks or OnValidate. You must use Destroy instead."),
              1u);
    // The two are the RectTransform and the Light. Reading go is still valid because its own
    // destruction was refused as well.
    EXPECT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(plainID), nullptr);
}

TEST_F(ComponentRulesTest, HierarchiesAreDeactivatedThenPreparedThenDeletedInOnePass) {
    GameObject* outer = Make("Outer");
    GameObject* root = Make("Root", outer);
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    // Light is attached before Animator on each object, which fixes their order within each
    // object's events in the expected list below.
    for (GameObject* go : {root, a, b}) {
        Attach<108>(go);
        Attach<95>(go);
    }
    // Counted after the setup and before the destroy, and the events are cleared at the same
    // point, so creation and activation do not distort the results.
    size_t live = GetLiveObjectCount();
    Events().clear();
    DestroyObjectImmediate(root);
    // Three game objects go, each with a Transform, a Light and an Animator: 3 x 4 = 12 objects.
    // Outer stays alive but must lose its child link.
    EXPECT_EQ(GetLiveObjectCount(), live - 12);
    EXPECT_EQ(outer->GetTransform()->GetChildCount(), 0);
    // Every deactivation (mode 3) comes before the first destroy notice, parents' notices first.
    std::vector<std::string> expected{
        "Deactivate:A.Light:3",    "Deactivate:A.Animator:3",    "Deactivate:B.Light:3",   "Deactivate:B.Animator:3",
        "Deactivate:Root.Light:3", "Deactivate:Root.Animator:3", "WillDestroy:Root.Light", "WillDestroy:Root.Animator",
        "WillDestroy:A.Light",     "WillDestroy:A.Animator",     "WillDestroy:B.Light",    "WillDestroy:B.Animator"};
    std::vector<std::string> got;
    // rfind with position 0 matches only at the start of the string, making this a prefix test.
    // Other kinds of event are dropped, so the comparison covers only the order of these two.
    for (const std::string& e : Events())
        if (e.rfind("Deactivate", 0) == 0 || e.rfind("WillDestroy", 0) == 0) got.push_back(e);
    EXPECT_EQ(got, expected);
}

TEST_F(ComponentRulesTest, DestroyingFromInsideTheDestructionCallbacksIsRefused) {
    CapturedLog log;
    GameObject* root = Make("Root");
    Attach<108>(root);
    // This hook runs while the object is being deactivated as part of its own destruction, so the
    // nested call meets the "activated or deactivated" refusal, once.
    Hooks()[108].onDeactivate = [](Component* self) { DestroyObjectImmediate(self->GetGameObjectPtr()); };
    // By this point destruction is under way for both the object and its component, so each of the
    // two calls is refused, giving the two "multiple times" messages counted below.
    Hooks()[108].onWillDestroy = [](Component* self) {
        DestroyObjectImmediate(self->GetGameObjectPtr());
        DestroyObjectImmediate(self);
    };
    size_t live = GetLiveObjectCount();
    DestroyObjectImmediate(root);
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 1u);
    EXPECT_EQ(log.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable "
                        "or OnDestroy."),
              2u);
    // The game object, its Transform and its Light make 3. An exact drop shows that the nested
    // calls neither stopped the outer destroy nor freed anything twice.
    EXPECT_EQ(GetLiveObjectCount(), live - 3);
}

TEST_F(ComponentRulesTest, ASubtreeRefusedDuringDestructionSurvivesAsARootWithoutAParent) {
    CapturedLog log;
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* leaf = Make("Leaf", child);
    Attach<108>(child);
    // A static local can be used in the lambda without a capture. The hook resolves the ID on each
    // run, so it never holds a pointer to a root that has already been destroyed.
    static int32_t s_RootID;
    s_RootID = root->GetInstanceID();
    Hooks()[108].onDeactivate = [](Component*) { DestroyObjectImmediate(FindObjectFromInstanceIDUnlocked(s_RootID)); };
    child->SetActive(false);  // the child's own walk destroys the root meanwhile
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(s_RootID), nullptr);
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 2u);
    // The link to the destroyed root has to be cut, while the link from Leaf to Child below the
    // refused object stays whole, so the subtree survives as a unit.
    EXPECT_EQ(child->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(leaf->GetTransform()->GetParent(), child->GetTransform());
    // The refused destroy must not leave its mark on Child, or the survivor would still count as
    // being destroyed.
    EXPECT_FALSE(child->IsDestroying());
    // Child is now a root and can no longer be reached through Root, so it is recorded under its
    // own ID. Leaf is still its child and needs no entry.
    m_Created.push_back(child->GetInstanceID());
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

TEST_F(ComponentRulesTest, AForcedTransformDestroyLeavesNoLinkToTheFreedTransform) {
    GameObject* parent = Make("Parent");
    GameObject* middle = Make("Middle", parent);
    GameObject* leaf = Make("Leaf", middle);
    Morva::Transform* tm = middle->GetTransform();
    // Destroying the middle transform has to clear links on both sides: the entry in Parent's
    // child list and the parent link held by Leaf. The checks below go through the neighbours and
    // never read tm again.
    DestroyObjectImmediate(tm, true);
    EXPECT_EQ(middle->GetTransform(), nullptr);
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0);
    EXPECT_EQ(leaf->GetTransform()->GetParent(), nullptr);
    // Without a transform Middle no longer leads to Leaf, and neither hangs under Parent, so both
    // are recorded separately.
    m_Created.push_back(middle->GetInstanceID());
    m_Created.push_back(leaf->GetInstanceID());
}

}  // namespace
}  // namespace scenetest
