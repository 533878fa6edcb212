/*
 * Tests the string, manager slot, message, callback and module code that the engine's managers are
 * built on. The fixture registers two small classes and fills in the class IDs of the manager
 * slots before each test. Much of what is tested is global state, such as the slots, the handler
 * table and the module provider, so several tests put back what they changed to keep others
 * independent of run order. Handlers and callbacks add distinct amounts to counters, so a total
 * shows which of them ran.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Managers/ConstantString.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Core/Utilities/UserList.h"

namespace {

// A concrete manager and a concrete named object on class IDs the engine leaves free.
class TestLevelManager : public LevelGameManager {
  public:
    static constexpr int kClassID = 201;
    static constexpr const char* kClassName = "TestLevelManager";
    TestLevelManager(MemoryLabel label, int mode) : LevelGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    // The registry creates instances through ProduceObject, which is how CreateObjectOfClass can
    // build this class from its number alone.
    static void RegisterClass() {
        AddClassToRegistry(kClassID, LevelGameManager::kClassID, kClassName, sizeof(TestLevelManager),
                           &ProduceObject<TestLevelManager>, false);
    }
};

class TestAsset : public NamedObject {
  public:
    static constexpr int kClassID = 202;
    static constexpr const char* kClassName = "TestAsset";
    TestAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    // Gives tests access to the string object itself, since GetName returns only the text and
    // cannot tell a heap copy from a shared table entry.
    const ConstantString& Name() const { return m_Name; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(TestAsset), &ProduceObject<TestAsset>,
                           false);
    }
};

class ManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClass(TestLevelManager::kClassID, &TestLevelManager::RegisterClass);
        RegisterTestClass(TestAsset::kClassID, &TestAsset::RegisterClass);
        InitializeManagerClassIDs();
    }
};

// --- ConstantString --------------------------------------------------------------------------------

TEST_F(ManagerTest, CommonStringsAreSharedWithTheTable) {
    ConstantString empty;
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_FALSE(empty.IsHeapCopy());
    ConstantString textMesh;
    textMesh.AssignCString("TextMesh", MemoryLabel::Texture);
    EXPECT_FALSE(textMesh.IsHeapCopy());
    // Compares addresses and not text: the string points straight into the table, so no memory is
    // allocated whatever label is passed.
    EXPECT_EQ(textMesh.c_str(), FindCommonString("TextMesh"));
}

TEST_F(ManagerTest, HeapCopiesAreCountedSharedAndFreed) {
    ConstantString a, b;
    a.AssignCString("Hero", MemoryLabel::Texture);
    b.AssignCString("Hero", MemoryLabel::Texture);
    EXPECT_TRUE(a.IsHeapCopy());
    EXPECT_NE(a.c_str(), b.c_str());  // separate assignments make separate copies
    {
        // Copying one ConstantString to another shares the buffer and raises its count to 2; the
        // end of this scope drops it back to 1.
        ConstantString c(a);
        EXPECT_EQ(c.c_str(), a.c_str());
        EXPECT_EQ(a.GetReferenceCount(), 2);
    }
    EXPECT_EQ(a.GetReferenceCount(), 1);
    a.Release();
    // A released string is null, which differs from a default one that reads as "".
    EXPECT_TRUE(a.IsNull());
    a.AssignCString(b.c_str(), MemoryLabel::Texture);
    EXPECT_STREQ(a.c_str(), "Hero");
    // The source is the string's own buffer, so the old buffer must stay alive until the text has
    // been copied out of it.
    b.AssignCString(b.c_str(), MemoryLabel::Texture);  // its own text
    EXPECT_STREQ(b.c_str(), "Hero");
}

TEST_F(ManagerTest, TheReferenceCountNeverSpillsIntoTheLabel) {
    ConstantString original;
    original.AssignCString("Shared", MemoryLabel::Texture);
    std::unique_ptr<ConstantString[]> sharers(new ConstantString[ConstantString::kMaxReferenceCount]);
    // Fills all but the last element. With a maximum of 4, i runs from 0 to 2, and three sharers
    // plus the original make a count of 4.
    for (uint32_t i = 0; i + 1 < ConstantString::kMaxReferenceCount; ++i) sharers[i] = original;
    EXPECT_EQ(original.GetReferenceCount(), int(ConstantString::kMaxReferenceCount));
    ConstantString& extra = sharers[ConstantString::kMaxReferenceCount - 1];
    // A full count cannot take another sharer, so the assignment falls back to a new buffer with a
    // count of 1 and leaves the original at the maximum.
    extra = original;  // would overflow: gets its own copy
    EXPECT_NE(extra.c_str(), original.c_str());
    EXPECT_STREQ(extra.c_str(), "Shared");
    EXPECT_EQ(extra.GetReferenceCount(), 1);
    EXPECT_EQ(original.GetReferenceCount(), int(ConstantString::kMaxReferenceCount));
    // Destroying the array gives back every shared reference, and the extra element frees only its
    // own copy.
    sharers.reset();
    EXPECT_EQ(original.GetReferenceCount(), 1);
}

TEST_F(ManagerTest, NamedObjectsKeepTheirNameUnderTheirLabel) {
    TestAsset* asset = static_cast<TestAsset*>(CreateObjectOfClass(TestAsset::kClassID, 0, MemoryLabel::Texture, 0));
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    asset->SetName("Sword");
    const char* stored = asset->GetName();
    asset->SetName("Sword");
    // Compares addresses, since equal text alone would not show that the buffer was kept.
    EXPECT_EQ(asset->GetName(), stored);  // unchanged: no new copy
    // Moving from a heap name to a common one must drop the heap copy and point at the table.
    asset->SetName("TextMesh");
    EXPECT_FALSE(asset->Name().IsHeapCopy());
    DestroySingleObject(asset);
}

// --- Manager table ---------------------------------------------------------------------------------

TEST_F(ManagerTest, SlotClassIDsComeFromTheRegistry) {
    const GlobalManagerTable& table = GetGlobalManagerTable();
    EXPECT_EQ(table.m_ManagerClassIDs[kPlayerSettings], 129);
    EXPECT_EQ(table.m_ManagerClassIDs[kTimeManager], 5);
    // A slot with no class ID holds -1; the validation test below relies on such a slot not being
    // reported as missing.
    EXPECT_EQ(table.m_ManagerClassIDs[kNetworkManager], -1);
    EXPECT_EQ(table.m_ManagerClassIDs[kMasterServerInterface], -1);
    EXPECT_EQ(table.m_ManagerClassIDs[kNavMeshSettings], 196);
}

TEST_F(ManagerTest, ADestroyedManagerLeavesItsSlotEmpty) {
    Morva::Object* manager = CreateObjectOfClass(TestLevelManager::kClassID, 0, MemoryLabel::BaseObject, 0);
    ASSERT_NE(manager, nullptr);
    // This manager has no name of its own, so its class name is returned.
    EXPECT_STREQ(manager->GetName(), "TestLevelManager");
    SetGlobalManagerAt(kRenderSettings, manager);
    // The same manager sits in two slots on purpose: destroying the level managers must delete it
    // once and clear both slots, or the second would keep a dangling pointer.
    SetGlobalManagerAt(kHaloManager, manager);
    std::vector<int32_t> ids;
    CollectLevelManagerIDs(ids);
    // IDs are collected per slot, so a manager in two slots is listed twice.
    EXPECT_EQ(ids.size(), 2u);
    DestroyLevelGameManagers();
    EXPECT_EQ(GlobalManagerAt(kRenderSettings), nullptr);
    EXPECT_EQ(GlobalManagerAt(kHaloManager), nullptr);
}

TEST_F(ManagerTest, ValidationNamesEveryMissingGlobalManagerInSlotOrder) {
    std::string errors = ValidateGlobalManagers();
    // With position 0, rfind can match only at the very start, so this checks that the text begins
    // with these names in this order.
    EXPECT_EQ(errors.rfind(" Missing PlayerSettings Missing InputManager Missing TagManager", 0), 0u) << errors;
    EXPECT_EQ(errors.find("NetworkManager"), std::string::npos);
    // RenderSettings is a level manager, which this check of the global ones leaves out.
    EXPECT_EQ(errors.find("RenderSettings"), std::string::npos);
    EXPECT_NE(errors.find(" Missing Physics2DSettings"), std::string::npos);
}

TEST_F(ManagerTest, PreloadingWithoutADataFileFailsOnTheFirstSlot) {
    // Failure is reported as text and not by an exception, and the text is compared character by
    // character, so any rewording breaks this test.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #0   i=0");
}

// --- Messages --------------------------------------------------------------------------------------

TEST_F(ManagerTest, MessageIndicesFollowByteOrderOfTheNames) {
    MessageHandlers& handlers = GetMessageHandlers();
    // Indices run from 0 to 59 by sorted name. A new message changes this count and moves every
    // index after its own place up by one, so the numbers below would need updating as well.
    EXPECT_EQ(handlers.GetMessageCount(), 60);
    struct Case {
        const MessageIdentifier* identifier;
        int index;
    } cases[] = {{&kForceRecreateCollider, 0},
                 {&kAnimatorIK, 1},
                 {&kShiftLightmapIndex, 59},
                 {&kDestroyedComponent, -1},
                 {&kTransformChanged, 47},
                 {&kOnTriggerEnter, 50},
                 {&kBeforeTransformParentChanged, 9},
                 {&kRecreateRigidBodyDependencies2D, 57}};
    for (const Case& c : cases) EXPECT_EQ(c.identifier->messageID, c.index) << c.identifier->messageName;
    EXPECT_STREQ(handlers.GetMessageName(47), "OnTransformChanged");
    // This is the parameter type that the next test breaks on purpose by registering a handler for
    // 100001.
    EXPECT_EQ(handlers.GetMessageParameterClassID(47), 100000);
    EXPECT_EQ(handlers.GetMessageIndex("OnDestroyedComponent"), -1);
}

int g_Calls = 0;
void CountingHandler(Morva::Object*, int, MessageData&) { ++g_Calls; }
// Adds 100 where CountingHandler adds 1, so 101 means that each ran once.
void ScriptHandler(Morva::Object*, int, MessageData&) { g_Calls += 100; }

TEST_F(ManagerTest, HandlersAreCheckedInheritedAndReadThroughTheLiveBit) {
    CapturedLog log;
    // The table is indexed by class ID, so it needs a slot for every possible ID and not just for
    // the classes used here.
    std::vector<ClassMessageHandlers> perClass(kClassIDSlotCount);
    MessageHandlers& handlers = GetMessageHandlers();
    int transformChanged = kTransformChanged.messageID;
    perClass[2].SetHandler(transformChanged, CountingHandler, 0);        // Component: any argument
    perClass[25].SetHandler(transformChanged, CountingHandler, 100001);  // Renderer: wrong parameter
    perClass[114].SetAllMessagesHandler(ScriptHandler, nullptr);         // MonoBehaviour
    // Must run after the handlers are set and before Initialize, as it hands base class handlers
    // down to derived classes that have none of their own.
    InheritMessageHandlers(perClass);
    // Works on a copy, so the shared registry that other tests use keeps its own handlers.
    MessageHandlers registry = handlers;
    registry.Initialize(perClass);
    EXPECT_EQ(log.Count("The message: OnTransformChanged in the class with classID: 25 uses a parameter type that "
                        "is different from the message's parameter type: 100001 != 100000."),
              1u);
    EXPECT_TRUE(registry.HasMessageCallback(4, transformChanged));    // Transform inherits Component's
    EXPECT_FALSE(registry.HasMessageCallback(25, transformChanged));  // mismatch: never called
    EXPECT_FALSE(registry.HasMessageCallback(23, transformChanged));  // MeshRenderer inherits the mismatch
    // Scripts get only messages with option bit 0; MonoBehaviour also inherits Component's handler.
    EXPECT_TRUE(registry.HasMessageCallback(114, kApplicationQuit.messageID));
    EXPECT_FALSE(registry.HasMessageCallback(114, kDidModifyMesh.messageID));

    MessageData data;
    g_Calls = 0;
    // A null object will do here, as the class is passed separately and the handlers ignore the
    // object.
    EXPECT_TRUE(registry.DispatchMessage(nullptr, 4, transformChanged, data));
    EXPECT_EQ(g_Calls, 1);
    registry.SetMessageSupported(4, transformChanged, false);
    // With support switched off the dispatch reports false and the counter stays at 1, even though
    // a handler is still set for the class.
    EXPECT_FALSE(registry.DispatchMessage(nullptr, 4, transformChanged, data));
    EXPECT_EQ(g_Calls, 1);
    registry.SetMessageSupported(4, transformChanged, true);
    EXPECT_TRUE(registry.DispatchMessage(nullptr, 114, kApplicationQuit.messageID, data));
    // The quit message went to the script handler alone: 1 + 100 = 101.
    EXPECT_EQ(g_Calls, 101);
}

// Once the registry is built, asset user lists reach their users through the component dispatch:
// only users whose class handles the message are called.
TEST_F(ManagerTest, AssetUserListsNotifyThroughTheBuiltRegistry) {
    std::vector<ClassMessageHandlers>& perClass = GetClassMessageHandlersTable();
    // This is the live table, so the entry is saved here and put back at the end, followed by a
    // rebuild; otherwise later tests would see the extra handler.
    const ClassMessageHandlers saved = perClass[TestAsset::kClassID];
    perClass[TestAsset::kClassID].SetHandler(kDidModifyMesh.messageID, CountingHandler, 0);
    // Changes to the table take effect only once the registry has been built again from it.
    BuildMessageHandlers();

    TestAsset* handles = CreateObject<TestAsset>();
    TestLevelManager* ignores = CreateObject<TestLevelManager>();
    {
        AssetUserList list;
        AssetUserNode a(handles), b(ignores), c(handles);
        list.AddUser(a);
        list.AddUser(b);
        list.AddUser(c);
        g_Calls = 0;
        list.NotifyUsers(kDidModifyMesh);
        // One object is in the list twice and is called once per node; the other has no handler
        // for this message and is skipped, which gives 2 and not 3.
        EXPECT_EQ(g_Calls, 2);
    }
    DestroySingleObject(handles);
    DestroySingleObject(ignores);
    perClass[TestAsset::kClassID] = saved;
    BuildMessageHandlers();
}

TEST_F(ManagerTest, ConflictingDuplicateMessagesAreReportedAndShareTheFirstIndex) {
    GetMessageHandlers();
    // Static, so its address stays valid after the test: it is registered by reference and is not
    // unregistered here.
    static MessageIdentifier duplicate;
    // Both numbers are 0, while the existing message of this name has option bit 0 set, which is
    // the conflict that gets reported.
    RegisterMessageIdentifier(duplicate, "OnApplicationQuit", 0, 0, nullptr);
    CapturedLog log;
    MessageHandlers registry;
    registry.IndexMessageIdentifiers();
    EXPECT_EQ(log.Count("There are conflicting options of the message: OnApplicationQuit"), 1u);
    EXPECT_EQ(duplicate.messageID, kApplicationQuit.messageID);
    // The duplicate takes the existing index and adds no entry of its own, so the count is still
    // 60.
    EXPECT_EQ(registry.GetMessageCount(), 60);
}

// --- Callback arrays and module slots --------------------------------------------------------------

int g_Invoked = 0;
void Bump() { ++g_Invoked; }
void Bump10() { g_Invoked += 10; }

TEST_F(ManagerTest, CallbackArraysHoldSixAndUnregisterEveryCopy) {
    CallbackArray array;
    // Registering the same function again is not filtered out: it takes another of the six places
    // and is called once for each.
    for (int i = 0; i < 6; ++i) array.Register(Bump);
    array.Register(Bump10);  // seventh: dropped
    EXPECT_EQ(array.GetRegisteredCount(), 6);
    g_Invoked = 0;
    array.Invoke();
    // The seventh would have made this 16, so 6 shows that the extra callback was dropped and
    // replaced nothing.
    EXPECT_EQ(g_Invoked, 6);
    array.Unregister(Bump);
    g_Invoked = 0;
    array.Invoke();
    EXPECT_EQ(g_Invoked, 0);
}

int g_ModuleOrder = 0;
// Each initializer appends a digit, so the number records the order: A then B gives 1 and then 12,
// while the reverse would give 21.
void ModuleA() { g_ModuleOrder = g_ModuleOrder * 10 + 1; }
void ModuleB() { g_ModuleOrder = g_ModuleOrder * 10 + 2; }
void Provider() {
    AddModuleInitializer(RuntimeModuleEntry{ModuleA, nullptr});
    AddModuleInitializer(RuntimeModuleEntry{ModuleB, nullptr});
}

TEST_F(ManagerTest, ModuleClassesRegisterInTableOrder) {
    // Modules left from earlier would run too and spoil both the order and the count.
    ClearRuntimeModules();
    SetRuntimeModuleProvider(Provider);
    g_ModuleOrder = 0;
    RegisterModuleClasses();
    EXPECT_EQ(g_ModuleOrder, 12);
    EXPECT_EQ(GetRuntimeModuleCount(), 2);
    // Removes the provider and its entries, so a later registration does not call into this test's
    // functions.
    SetRuntimeModuleProvider(nullptr);
    ClearRuntimeModules();
}

TEST_F(ManagerTest, ModuleSlotsAndSmallQueries) {
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetFrameTimeGate(), nullptr);
    // Empties the slot explicitly, since without player settings the color space query has nothing
    // to read and answers -1.
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);

    EXPECT_EQ(GetDefaultCursorEntries(nullptr), nullptr);
    SetDefaultCursor(nullptr, 1, 2);
    // Starts as true so that the false checked below can only have been written by the call.
    bool changed = true;
    const DefaultCursorEntry* entries = GetDefaultCursorEntries(&changed);
    ASSERT_NE(entries, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(entries[0].textureInstanceID, 0);
    EXPECT_EQ(entries[1].hotspotY, 0.0f);
    // The check above that there are no entries yet needs this state to be cleared if the test is
    // repeated in one process.
    DestroyDefaultCursor();

    SegmentBounds empty = ComputeSegmentListBounds(nullptr, 0);
    // An empty list gives an inverted box with the minimum above the maximum, so callers can tell
    // it from a box around a point.
    EXPECT_GT(empty.min[0], empty.max[0]);
    // Two records of 28 bytes, each with 4 bytes ahead of six floats: the first floats start at 4,
    // the second at 28 + 4 = 32.
    unsigned char records[56] = {};
    float first[6] = {1, 2, 3, -1, 5, 0};
    float second[6] = {4, -2, 1, 0, 0, 9};
    std::memcpy(records + 4, first, sizeof(first));
    std::memcpy(records + 32, second, sizeof(second));
    SegmentBounds bounds = ComputeSegmentListBounds(records, 2);
    // The six floats are read as two points. The x values 1, -1, 4 and 0 give a minimum of -1, the
    // z values 3, 0, 1 and 9 a maximum of 9, and the y values 2, 5, -2 and 0 a minimum of -2.
    EXPECT_EQ(bounds.min[0], -1);
    EXPECT_EQ(bounds.max[2], 9);
    EXPECT_EQ(bounds.min[1], -2);

    // Boxes are given as center and extent, the query as minimum and maximum corners. The first
    // box spans 9 to 11 on each axis; the second spans 1 to 3 in x and -1 to 1 in y and z.
    CenterExtentBox boxes[] = {{{10, 10, 10}, {1, 1, 1}}, {{2, 0, 0}, {1, 1, 1}}};
    float a[3] = {0, -1, -1}, b[3] = {1, 1, 1};
    EXPECT_TRUE(BoxOverlapsAny(a, b, boxes, 2));  // touches the second box at x = 1
    // With a count of 1 only the distant first box is tested, so the second must not be read.
    EXPECT_FALSE(BoxOverlapsAny(a, b, boxes, 1));
}

}  // namespace
