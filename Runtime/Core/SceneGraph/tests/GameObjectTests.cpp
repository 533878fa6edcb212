#include <functional>

#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

class GameObjectTest : public SceneGraphTest {};

// Switching off visits children before their parent, and the components of one object in list
// order, so Grand comes first and Root last. Switching on walks the same way but only queues; the
// queue is then awakened by bucket, which lets Child.Rigidbody pass Grand.Canvas.
TEST_F(GameObjectTest, DeactivationIsPostOrderAndActivationAwakensByClassBucketAfterTheWalk) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* grandchild = Make("Grand", child);
    GameObject* sibling = Make("Sibling", root);
    Attach<108>(root);
    Attach<95>(root);  // Animator
    Attach<108>(child);
    Attach<54>(child);        // Rigidbody
    Attach<223>(grandchild);  // Canvas
    Attach<108>(grandchild);
    Attach<108>(sibling);

    Events().clear();
    root->SetActive(false);
    EXPECT_EQ(
        EventsStartingWith("Deactivate:"),
        (std::vector<std::string>{"Deactivate:Grand.Canvas:0", "Deactivate:Grand.Light:0", "Deactivate:Child.Light:0",
                                  "Deactivate:Child.Rigidbody:0", "Deactivate:Sibling.Light:0",
                                  "Deactivate:Root.Light:0", "Deactivate:Root.Animator:0"}));
    // Only the root's own switch was moved. The grandchild is inactive through its ancestor, so it
    // comes back with the root and needs no call of its own.
    EXPECT_FALSE(grandchild->IsActiveInHierarchy());
    EXPECT_TRUE(grandchild->IsActive());

    // Awake runs only once every walk flag is clear; order: rigid bodies, Canvas, others, Animator.
    Hooks()[108].onAwake = [](Component* self) {
        // The text begins with "Awake", so a single awake inside the walk would appear in the
        // filtered list below and break the comparison.
        if (self->GetGameObjectPtr()->IsActivating()) Record("AwakeDuringWalk");
    };
    Events().clear();
    root->SetActive(true);
    EXPECT_EQ(EventsStartingWith("Awake"),
              (std::vector<std::string>{"Awake:Child.Rigidbody", "Awake:Grand.Canvas", "Awake:Grand.Light",
                                        "Awake:Child.Light", "Awake:Sibling.Light", "Awake:Root.Light",
                                        "Awake:Root.Animator"}));
    EXPECT_TRUE(grandchild->IsActiveInHierarchy());
}

TEST_F(GameObjectTest, ReenteringAnActivationWalkIsRefusedAndChangesNothing) {
    CapturedLog log;
    GameObject* root = Make("Root");
    Attach<108>(root);
    // The hook runs inside the deactivation walk, so its SetActive(true) meets an object still in
    // transition: it leaves one log line, and the outer switch-off finishes as if nothing had been
    // asked.
    Hooks()[108].onDeactivate = [](Component* self) { self->GetGameObjectPtr()->SetActive(true); };
    root->SetActive(false);
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1u);
    EXPECT_FALSE(root->IsActiveInHierarchy());
    EXPECT_FALSE(root->GetActiveListNode().IsLinked());
    EXPECT_FALSE(root->IsActivating());

    // An awake after the walk may change activation again: the walk is over by then.
    Hooks()[108].onDeactivate = nullptr;
    Hooks()[108].onAwake = [](Component* self) {
        Hooks()[108].onAwake = nullptr;
        self->GetGameObjectPtr()->SetActive(false);
    };
    root->SetActive(true);
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1u);
    EXPECT_FALSE(root->IsActiveInHierarchy());
}

// An awake that switches another hierarchy on runs that hierarchy's whole activation (walk and
// awakes) before the outer awakes go on, each in its own class order.
TEST_F(GameObjectTest, AWalkStartedByAnAwakeRunsWholeBeforeTheOuterAwakesGoOn) {
    // Hooks are plain function pointers, so their lambdas cannot capture; the target is passed
    // through a static.
    static GameObject* s_Other = nullptr;
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    Attach<54>(root);  // Rigidbody
    Attach<95>(root);  // Animator
    Attach<108>(child);
    GameObject* other = Make("Other");
    Attach<54>(other);
    Attach<95>(other);
    GameObject* otherChild = Make("OtherChild", other);
    Attach<108>(otherChild);
    other->SetActive(false);
    root->SetActive(false);
    s_Other = other;
    // The hook is keyed by class, so it also fires for Other's own rigid body; that inner call
    // finds Other already switched on and adds no event.
    Hooks()[54].onAwake = [](Component*) { s_Other->SetActive(true); };
    Events().clear();
    root->SetActive(true);
    // Root's queue is Rigidbody, Child.Light, Animator. Its first awake starts Other, whose three
    // awakes fill places 1 to 3, and only then do Root's remaining two follow at 4 and 5.
    EXPECT_EQ(EventsStartingWith("Awake"),
              (std::vector<std::string>{"Awake:Root.Rigidbody", "Awake:Other.Rigidbody", "Awake:OtherChild.Light",
                                        "Awake:Other.Animator", "Awake:Child.Light", "Awake:Root.Animator"}));
    EXPECT_TRUE(otherChild->IsActiveInHierarchy());

    // The same nesting while switching off and on again wakes the same way.
    Hooks()[54].onAwake = nullptr;
    other->SetActive(false);
    root->SetActive(false);
    Hooks()[54].onAwake = [](Component*) { s_Other->SetActive(true); };
    Events().clear();
    root->SetActive(true);
    ASSERT_EQ(EventsStartingWith("Awake").size(), 6u);
    EXPECT_EQ(EventsStartingWith("Awake")[1], "Awake:Other.Rigidbody");
}

// The walk queues its components as it finds them; an awake that destroys one queued after it (or
// anything else) sends the rest to the instance-ID map, so the destroyed one is never awakened.
TEST_F(GameObjectTest, AComponentDestroyedByAnEarlierAwakeIsNotAwakened) {
    static Component* s_Doomed = nullptr;
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    Attach<54>(root);  // Rigidbody, awakened first
    // The light falls between the rigid body and the Animator in awake order, so it is still
    // queued when the first awake destroys it, and one component remains to be awakened after it.
    s_Doomed = Attach<108>(child);
    Attach<95>(child);  // Animator, awakened last
    root->SetActive(false);
    Hooks()[54].onAwake = [](Component*) { DestroyObjectImmediate(s_Doomed); };
    Events().clear();
    root->SetActive(true);
    EXPECT_EQ(EventsStartingWith("Awake"), (std::vector<std::string>{"Awake:Root.Rigidbody", "Awake:Child.Animator"}));
    s_Doomed = nullptr;
}

TEST_F(GameObjectTest, ActivationEdgeCases) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    Attach<108>(child);
    parent->SetActive(false);
    child->SetActive(false);
    Events().clear();
    child->SetActive(true);  // parent inactive: only the own switch moves
    EXPECT_TRUE(child->IsActive());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(child->GetActiveListNode().IsLinked());

    parent->SetActive(true);
    Events().clear();
    child->SetActive(true);  // already active: nothing sent
    EXPECT_TRUE(Events().empty());

    GameObject* persistent = Make("Persistent");
    persistent->SetIsPersistent(true);
    persistent->SetActive(false);
    persistent->SetActive(true);
    EXPECT_TRUE(persistent->IsActive());
    EXPECT_FALSE(persistent->IsActiveInHierarchy());
    persistent->SetIsPersistent(false);
}

TEST_F(GameObjectTest, LayersAreCheckedAndTagsMoveObjectsBetweenTheActiveLists) {
    CapturedLog log;
    GameObject* go = Make("Tagged");
    go->SetLayer(31);
    EXPECT_EQ(go->GetLayer(), 31u);
    go->SetLayer(32);
    // The value wraps to 4294967295 and fails the same upper limit as 32, hence two messages and
    // an unchanged layer.
    go->SetLayer(uint32_t(-1));
    EXPECT_EQ(go->GetLayer(), 31u);
    EXPECT_EQ(log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 2u);

    Morva::ActiveGameObjectLists lists = Morva::GetActiveGameObjectLists();
    // Each list is a ring closed by its head, so the walk ends on coming back to it. The answer is
    // 0 for tagged, 1 for untagged and -1 for an object in neither list.
    auto listOf = [&](GameObject* object) {
        for (int i = 0; i < 2; ++i)
            for (Morva::ActiveListNode* n = lists.heads[i]->next; n != lists.heads[i]; n = n->next)
                if (n->owner == object) return i;
        return -1;
    };
    GameObject* other = Make("Other");
    // Tagged first so that list 0 already has an entry; otherwise go would be both first and last
    // there, and the check for appending at the end would prove nothing.
    other->SetTag(7);
    EXPECT_EQ(listOf(go), 1);
    go->SetTag(5);
    EXPECT_EQ(listOf(go), 0);
    EXPECT_EQ(lists.heads[0]->previous->owner, go);  // appended at the end
    go->SetActive(false);
    EXPECT_EQ(listOf(go), -1);
}

void AddCameraOnce(Morva::Object* receiver, int, MessageData&) {
    auto* self = static_cast<Component*>(receiver);
    GameObject* go = self->GetGameObjectPtr();
    Record("Handler:" + std::string(self->GetClassName()));
    // The appended camera runs this handler too; without the check each camera would append
    // another and the dispatch would not end.
    if (go->FindComponentOfExactClass(20) == nullptr) {
        auto* camera = CreateObjectOfClass(20, 0, MemoryLabel::BaseObject, 0);
        go->AppendComponentEntry(static_cast<Component*>(camera));
    }
}

TEST_F(GameObjectTest, DispatchReachesComponentsAppendedByAnEarlierHandler) {
    GameObject* go = Make("Sender");
    Attach<108>(go);
    // The light's "OnLayersChanged" handler is the recording one; the camera records "OnDidAddComponent" only.
    MessageData data;
    auto* light = go->FindComponentOfExactClass(108);
    ASSERT_NE(light, nullptr);
    Events().clear();
    go->SetLayer(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnLayersChanged:Sender"}));

    // A handler that appends a camera: the camera is visited in the same dispatch.
    std::vector<ClassMessageHandlers>& table = GetClassMessageHandlersTable();
    ClassMessageHandlers saved = table[108];
    table[108].SetHandler(kApplicationQuit.messageID, AddCameraOnce, 0);
    table[20].SetHandler(kApplicationQuit.messageID, AddCameraOnce, 0);
    GameObject::InitializeMessageHandlers();
    Events().clear();
    go->SendMessageToComponents(kApplicationQuit, data);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Handler:Light", "Handler:Camera"}));
    table[108] = saved;
    // The one-time set-up will not run again, so the camera's entry is rebuilt by hand with the
    // handler that set-up gave it; later tests rely on it.
    table[20] = ClassMessageHandlers();
    table[20].SetHandler(kDidAddComponent.messageID, RecordingHandler, 0);
    GameObject::InitializeMessageHandlers();
}

TEST_F(GameObjectTest, ComponentsTakeTheirNameFromTheGameObjectAndQueriesReadStoredClassIDs) {
    auto* loose = static_cast<Component*>(CreateObjectOfClass(4, 0, MemoryLabel::BaseObject, 0));
    EXPECT_STREQ(loose->GetName(), "Transform");
    loose->SetName("Ignored");
    EXPECT_STREQ(loose->GetName(), "Transform");
    DestroyObjectImmediate(loose);

    GameObject* go = Make("Named");
    Component* light = Attach<108>(go);
    // A component on a game object has no name of its own: the call renames the object, and the
    // transform then answers with the new name.
    light->SetName("Renamed");
    EXPECT_STREQ(go->GetTransform()->GetName(), "Renamed");
    EXPECT_EQ(go->GetComponentIndex(light), 1);
    EXPECT_EQ(go->FindComponentOfClass(8), light);  // Light derives from Behaviour
    EXPECT_EQ(go->FindComponentOfExactClass(8), nullptr);
    EXPECT_EQ(go->CountComponentsDerivedFrom(2), 2);
    Events().clear();
    Attach<20>(go);  // "OnDidAddComponent" reaches the light and the new camera
    // Both receivers answer with the game object's name, so the two events read the same; their
    // count shows that the light and the camera were both reached.
    EXPECT_EQ(EventsStartingWith("OnDidAddComponent"),
              (std::vector<std::string>{"OnDidAddComponent:Renamed", "OnDidAddComponent:Renamed"}));
}

// Managed code keeps component queries' answers while this number stands still, so every way a list
// changes must move it, and reading a list must not.
TEST_F(GameObjectTest, ComponentListVersionMovesWithEveryChangeToAComponentList) {
    GameObject* go = Make("Versioned");
    Component* light = Attach<108>(go);
    Attach<20>(go);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    // The steps share one object and depend on their order. From Transform, Light, Camera, the add
    // gives four entries, the swap puts the Camera at 1, the removal takes the Light out, and the
    // last step destroys what is then at 1, the Camera.
    const Step steps[] = {
        {"reading the list", [&] { (void)go->GetComponentEntries().size(); }, false},
        {"a component added", [&] { Attach<54>(go); }, true},
        {"two entries swapped", [&] { go->SwapComponentEntries(1, 2); }, true},
        {"the list handed out for writing", [&] { (void)go->GetComponentContainerInternal(); }, true},
        {"a component removed", [&] { go->RemoveComponentAtIndex(go->GetComponentIndex(light)); }, true},
        {"a component destroyed", [&] { DestroyObjectImmediate(go->GetComponentAtIndex(1)); }, true},
    };
    for (const Step& step : steps) {
        const uint32_t before = GetComponentListVersion();
        step.run();
        EXPECT_EQ(GetComponentListVersion() != before, step.moves) << step.what;
    }
    // Removal only took the light off the list, and the fixture tracks root game objects alone, so
    // the test destroys it here.
    DestroyObjectImmediate(light);
}

TEST_F(GameObjectTest, SerializedFormRoundTripsAndSkipsComponentsWhenCloning) {
    GameObject* go = Make("Saved");
    go->SetLayer(9);
    go->SetTag(6);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*go, bytes, 0));
    // count 1 + (class ID, file ID, path ID), layer, name "Saved" padded, tag, active
    EXPECT_EQ(bytes.size(), size_t(4 + 12 + 4 + 4 + 8 + 2 + 1));
    auto* copy = static_cast<GameObject*>(CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_STREQ(copy->GetName(), "Saved");
    EXPECT_EQ(copy->GetLayer(), 9u);
    EXPECT_EQ(copy->GetTag(), 6u);
    EXPECT_TRUE(copy->IsActive());
    ASSERT_EQ(copy->GetComponentCount(), 1);
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(0), 4);
    // The entry was read from go's own list; emptying the copy's list first lets the copy be
    // destroyed alone.
    copy->GetComponentContainerInternal().clear();
    DestroySingleObject(copy);

    std::vector<uint8_t> cloned;
    ASSERT_TRUE(WriteObjectToVector(*go, cloned, kIsCloningObject));
    // Cloning leaves out the 4-byte count and the one 12-byte entry, so 35 bytes become 19.
    EXPECT_EQ(cloned.size(), size_t(4 + 4 + 8 + 2 + 1));
}

}  // namespace
}  // namespace scenetest
