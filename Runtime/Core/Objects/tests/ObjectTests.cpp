/*
 * Exercises the life of engine objects: how they get instance IDs, enter the ID table, are found
 * through lookups and references, fire their destruction callbacks, release managed wrappers and
 * leave the table again. The object model starts once and is shared, so the ID counter and the
 * table carry over from one test to the next. Tests therefore destroy what they create, and
 * compare counts with a baseline taken at their own start instead of with fixed totals. Callbacks
 * are plain functions, which report through a global log that a test sets before destroying an
 * object and clears afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "Runtime/Core/Managers/EventManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"

namespace {

// The run-time counter as the registries came up: captured before any test made an object.
int32_t g_FirstRuntimeID = 0;
// The constructor runs during static initialization, ahead of the test bodies. g_FirstRuntimeID
// has a constant initializer, so it is already 0 by then and nothing overwrites the captured value
// later.
struct CaptureFirstID {
    CaptureFirstID() {
        EnsureObjectModelForTests();
        g_FirstRuntimeID = PeekNextRuntimeInstanceID();
    }
} g_CaptureFirstID;

class ObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureObjectModelForTests(); }
};

TEST_F(ObjectTest, RuntimeInstanceIDsStartAtMinus12AndStepDownByTwo) {
    EXPECT_EQ(g_FirstRuntimeID, -12);
    EditorExtension* a = CreateObject<EditorExtension>();
    EditorExtension* b = CreateObject<EditorExtension>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(a->GetInstanceID(), 0);
    // Run-time IDs have to be even because TaggedReference uses bit 0 of its slot to mark an ID
    // that is not resolved yet.
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    EXPECT_EQ(a->GetCachedClassID(), 18);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(a->GetInstanceID()), a);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

TEST_F(ObjectTest, ReserveLowersTheCounterOnlyWhenAboveTheReserve) {
    ReserveLowRuntimeInstanceIDs();
    // Less-or-equal, because other tests share the counter and may already have taken it below the
    // reserve.
    EXPECT_LE(PeekNextRuntimeInstanceID(), -10002);
    Morva::Object* first = CreateObject<EditorExtension>();
    int32_t before = PeekNextRuntimeInstanceID();
    ReserveLowRuntimeInstanceIDs();  // already below: unchanged
    EXPECT_EQ(PeekNextRuntimeInstanceID(), before);
    DestroySingleObject(first);
}

TEST_F(ObjectTest, ClassesWithoutAFactoryGiveNullWithoutMovingTheCounter) {
    struct Case {
        int classID;
        const char* what;
    } cases[] = {{0, "Object"},          {8, "abstract Behaviour"}, {130, "abstract NamedObject"},
                 {7, "unregistered ID"}, {-5, "negative ID"},       {5000, "ID beyond the table"}};
    for (const Case& c : cases) {
        // 0 asks for a run-time ID and 4242 is an ID chosen by the caller. On either path a failed
        // creation must use up no run-time ID and leave no entry behind under 4242.
        for (int32_t givenID : {0, 4242}) {
            int32_t before = PeekNextRuntimeInstanceID();
            EXPECT_EQ(CreateObjectOfClass(c.classID, givenID, MemoryLabel::BaseObject, 0), nullptr) << c.what;
            EXPECT_EQ(PeekNextRuntimeInstanceID(), before) << c.what;
            EXPECT_EQ(FindObjectFromInstanceIDUnlocked(4242), nullptr);
        }
    }
}

TEST_F(ObjectTest, AClassNotBuiltYetIsReportedAndGivesNull) {
    CapturedLog log;
    int32_t before = PeekNextRuntimeInstanceID();
    EXPECT_EQ(CreateObjectOfClass(20, 0, MemoryLabel::BaseObject, 0), nullptr);  // Camera
    EXPECT_EQ(PeekNextRuntimeInstanceID(), before);
    // Unlike the classes of the previous test, Camera is known to the registry and only lacks a
    // factory, so the failure is reported with its name and ID.
    EXPECT_EQ(log.Count("'Camera' (20) is not built"), 1u);
}

TEST_F(ObjectTest, GivenIDsAreKeptAndModeOneWaitsForPublishing) {
    Morva::Object* kept = CreateObjectOfClass(18, 88888, MemoryLabel::BaseObject, kCreateObjectDefault);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetInstanceID(), 88888);
    EXPECT_EQ(FindObjectFromInstanceID(88888), kept);

    // In this mode the object is complete, with its class ID cached, but stays out of the ID
    // table. Lookups miss it until RegisterObjectInIDMapLocked enters it.
    Morva::Object* loading = CreateObjectOfClass(18, 88890, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetCachedClassID(), 18);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(88890), nullptr);
    RegisterObjectInIDMapLocked(loading);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(88890), loading);

    // A second insert under a present key leaves the first entry.
    Morva::Object* duplicate = CreateObjectOfClass(18, 88890, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    RegisterObjectInIDMapLocked(duplicate);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(88890), loading);
    // Deleting the unpublished duplicate must not take the published object's entry with it.
    LockedDeleteObject(duplicate);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(88890), loading);
    DestroySingleObject(loading);
    DestroySingleObject(kept);
}

TEST_F(ObjectTest, AStaleOrDestroyedIDNeverResolvesToANewerObject) {
    Morva::Object* old = CreateObject<EditorExtension>();
    // The ID is copied out now because the object cannot be asked for it once it is destroyed.
    int32_t oldID = old->GetInstanceID();
    PPtr<EditorExtension> reference(oldID);
    EXPECT_EQ(reference.Get(), old);
    DestroySingleObject(old);
    // The new object may well land at the old one's address. Only the ID tells them apart, which
    // is why a reference keeps the ID and looks it up on each Get().
    Morva::Object* newer = CreateObject<EditorExtension>();
    EXPECT_NE(newer->GetInstanceID(), oldID);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(oldID), nullptr);
    EXPECT_EQ(ResolveObjectReference(oldID), nullptr);
    EXPECT_EQ(ResolveInstanceReferenceThreaded(oldID), nullptr);
    EXPECT_EQ(reference.Get(), nullptr);
    EXPECT_FALSE(IsObjectAvailable(oldID));
    DestroySingleObject(newer);
}

// Objects made in runs and destroyed in scattered holes and whole runs, as a battle's spawns and
// effects do: the table grows past its first size, shrinks when nearly empty and grows again. At
// every stage each live ID finds its own object however many erased entries lie on its probe, and
// every erased or never given ID finds nothing, through either lookup and the class search.
TEST_F(ObjectTest, ChurnedTableFindsEveryLiveObjectAndNoErasedOrUnknownOne) {
    // The fixed seed, used with plain remainders and no library distribution, repeats the same
    // sequence on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    // Ordered by ID on purpose: neighbours in the map are neighbours in ID, and walking it gives
    // the ascending order that the class search is compared with.
    std::map<int32_t, Morva::Object*> live;
    std::vector<int32_t> erased;
    int32_t nextGiven = 500001;  // given IDs of loaded objects, consecutive as a file's are
    const size_t before = GetLiveObjectCount();
    // A run draws all its IDs from one source, about one run in four from the given IDs counting
    // up by one, the others from the run-time counter stepping down by two. Neither source hands
    // out an ID twice, so an erased ID stays erased for good.
    auto makeRun = [&](int length) {
        bool given = random() % 4 == 0;
        for (int i = 0; i < length; ++i) {
            Morva::Object* object = given ? CreateObjectOfClass(18, nextGiven++, MemoryLabel::BaseObject, 0)
                                          : CreateObject<EditorExtension>();
            live[object->GetInstanceID()] = object;
        }
    };
    // Notes the ID before the entry goes and returns the next iterator, which lets the caller go
    // on through a run of neighbours.
    auto destroy = [&](std::map<int32_t, Morva::Object*>::iterator it) {
        erased.push_back(it->first);
        DestroySingleObject(it->second);
        return live.erase(it);
    };
    // Picks a random value between the lowest and highest live ID and takes the first live ID at
    // or above it. The highest is live itself, so lower_bound cannot return the end. With -20 and
    // 500001 alive, a pick of 300 lands on 500001. A run removes up to 12 objects, so the size may
    // end up to 11 below keep.
    auto destroyDownTo = [&](size_t keep) {
        while (live.size() > keep) {
            // 64-bit arithmetic, because the distance between two 32-bit IDs of opposite sign can
            // exceed the 32-bit range.
            int64_t low = live.begin()->first, high = live.rbegin()->first;
            auto it = live.lower_bound(int32_t(low + int64_t(random() % uint64_t(high - low + 1))));
            if (random() % 3 == 0) {  // a whole run of neighbours, or a single hole
                for (int n = 0; n < 12 && it != live.end(); ++n) it = destroy(it);
            } else {
                destroy(it);
            }
        }
    };
    // Compares the table with the live map and the erased list, in both directions. Mismatches are
    // counted first, so a broken table gives one failure line for a group and not thousands.
    auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        size_t wrong = 0;
        for (auto& [id, object] : live)
            if (FindObjectFromInstanceIDUnlocked(id) != object || FindObjectFromInstanceID(id) != object) ++wrong;
        EXPECT_EQ(wrong, 0u) << "live IDs not finding their object";
        size_t found = 0;
        for (int32_t id : erased)
            if (FindObjectFromInstanceIDUnlocked(id) != nullptr || FindObjectFromInstanceID(id) != nullptr) ++found;
        EXPECT_EQ(found, 0u) << "erased IDs still found";
        // IDs that were never given: the next ones of both sources, and small values lying between
        // the first run-time ID, -12, and the given ones.
        for (int32_t id :
             {PeekNextRuntimeInstanceID(), PeekNextRuntimeInstanceID() - 2, nextGiven, nextGiven + 7, -1, -2, -3, 1})
            EXPECT_EQ(FindObjectFromInstanceIDUnlocked(id), nullptr) << id;
        EXPECT_EQ(GetLiveObjectCount(), before + live.size());
        std::vector<int32_t> ids;
        // The result may hold class 18 objects from outside this test, so it is filtered by the
        // live map. Comparing the filtered list with the map's keys checks order and completeness
        // at once.
        FindInstanceIDsOfClass(18, &ids, true);
        std::vector<int32_t> ours;
        for (int32_t id : ids)
            if (live.count(id) != 0) ours.push_back(id);
        std::vector<int32_t> expected;
        for (auto& entry : live) expected.push_back(entry.first);
        EXPECT_EQ(ours, expected);
        for (int32_t id : erased) EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    };

    while (live.size() < 70000) makeRun(1 + int(random() % 40));
    check("grown past its first size");
    // Each round destroys at least 35000 objects and refills to 70000, so over 20 rounds at least
    // 700000 entries are erased while the live count stays in the same range.
    for (int round = 0; round < 20; ++round) {
        destroyDownTo(live.size() / 2);
        while (live.size() < 70000) makeRun(1 + int(random() % 40));
    }
    check("churned at full size");
    destroyDownTo(300);
    makeRun(5);  // the insert after so many erases shrinks the table
    check("shrunk");
    for (int round = 0; round < 10; ++round) {
        while (live.size() < 8000) makeRun(1 + int(random() % 40));
        destroyDownTo(2000);
    }
    check("churned after shrinking");
    // The map is left alone while its objects are destroyed and is emptied afterwards, since the
    // destroy helper would erase entries under this loop.
    for (auto& entry : live) DestroySingleObject(entry.second);
    live.clear();
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST_F(ObjectTest, FlagsWordKeepsLabelHideFlagsPersistenceAndFreeBit) {
    Morva::Object* object = CreateObjectOfClass(18, 0, MemoryLabel::Texture, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMemoryLabel(), MemoryLabel::Texture);
    // 0x1D is binary 11101. The hide flags keep the low four bits, 1101, so 13 comes back and the
    // bit worth 16 is dropped without touching its neighbours.
    object->SetHideFlags(0x1D);
    EXPECT_EQ(object->GetHideFlags(), 13);
    object->SetIsPersistent(true);
    object->SetFreeFlagBit14(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), MemoryLabel::Texture);
    EXPECT_EQ(object->GetCachedClassID(), 18);
    // None of the setters above may spill into bit 13.
    EXPECT_EQ(object->GetFlagsWord() & (1u << 13), 0u);
    object->SetIsPersistent(false);
    EXPECT_TRUE(object->GetFreeFlagBit14());
    EXPECT_EQ(object->GetHideFlags(), 13);
    EXPECT_STREQ(object->GetClassName(), "EditorExtension");
    DestroySingleObject(object);
}

TEST_F(ObjectTest, NullDeletionsDoNothing) {
    DestroySingleObject(nullptr);
    LockedDeleteObject(nullptr);
    DeleteObjectInternal(nullptr);
}

TEST_F(ObjectTest, DestroyingByIDSkipsRepeatedAndMissingIDs) {
    Morva::Object* a = CreateObject<EditorExtension>();
    Morva::Object* b = CreateObject<EditorExtension>();
    // Four entries name two objects: 999998 has no object, and the third entry's object is already
    // gone when its turn comes. The live count therefore falls by 2.
    int32_t ids[] = {a->GetInstanceID(), 999998, a->GetInstanceID(), b->GetInstanceID()};
    size_t before = GetLiveObjectCount();
    DestroyObjectsByInstanceID(ids, 4);
    EXPECT_EQ(GetLiveObjectCount(), before - 2);
    EXPECT_EQ(FindObjectFromInstanceIDUnlocked(ids[0]), nullptr);
}

TEST_F(ObjectTest, FindObjectsOfClassSortsByInstanceID) {
    Morva::Object* given = CreateObjectOfClass(18, 70000, MemoryLabel::BaseObject, 0);
    Morva::Object* runtime = CreateObject<EditorExtension>();
    std::vector<Morva::Object*> objects;
    // Class 0 is the root, so the search takes in objects of all classes. Run-time IDs are
    // negative and sort ahead of given ones such as 70000.
    int count = FindObjectsOfClass(0, &objects, true);
    EXPECT_EQ(size_t(count), objects.size());
    EXPECT_TRUE(std::is_sorted(objects.begin(), objects.end(), [](Morva::Object* a, Morva::Object* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    }));
    EXPECT_LT(std::find(objects.begin(), objects.end(), runtime), std::find(objects.begin(), objects.end(), given));
    std::vector<int32_t> ids;
    // A null output vector asks for the count alone.
    EXPECT_EQ(FindInstanceIDsOfClass(18, &ids, true), FindInstanceIDsOfClass(18, nullptr, false));
    EXPECT_EQ(FindInstanceIDsOfClass(130, nullptr, false), 0);  // no NamedObject alive
    DestroySingleObject(given);
    DestroySingleObject(runtime);
}

// --- Event callbacks -------------------------------------------------------------------------------

struct EventLog {
    std::vector<int> order;
    Morva::Object* removeTarget = nullptr;
    ObjectEventCallback removeCallback = nullptr;
    void* removeUserData = nullptr;
    bool foundSelf = false;
};

// Points at a log on the running test's stack. Record uses it unchecked, so it must be set before
// an object with these callbacks is destroyed.
EventLog* g_Events = nullptr;

// The user data is a small number carried in a pointer and never dereferenced. Tag and kind are
// packed into one number: tag 2 with the destruction kind 2 gives 22.
void Record(void* userData, Morva::Object* sender, int32_t kind) {
    int tag = int(reinterpret_cast<intptr_t>(userData));
    g_Events->order.push_back(tag * 10 + kind);
    if (FindObjectFromInstanceIDUnlocked(sender->GetInstanceID()) == sender) g_Events->foundSelf = true;
}

// Records first, then removes the entry chosen by the test, which may be the very one now running.
void RecordAndRemove(void* userData, Morva::Object* sender, int32_t kind) {
    Record(userData, sender, kind);
    sender->RemoveEventCallback(g_Events->removeCallback, g_Events->removeUserData);
}

TEST_F(ObjectTest, DestroyEventsRunNewestFirstWhileTheObjectIsStillFound) {
    EventLog events;
    g_Events = &events;
    Morva::Object* object = CreateObject<EditorExtension>();
    object->AddEventCallback(Record, reinterpret_cast<void*>(1));
    object->AddEventCallback(Record, reinterpret_cast<void*>(2));
    EXPECT_TRUE(object->HasEventCallback(Record, reinterpret_cast<void*>(1)));
    DestroySingleObject(object);
    EXPECT_EQ(events.order, (std::vector<int>{22, 12}));
    EXPECT_TRUE(events.foundSelf);
    g_Events = nullptr;
}

TEST_F(ObjectTest, CallbacksMayRemoveTheirOwnOrALaterEntryDuringTheWalk) {
    size_t baseline = GetEventManager().GetAllocatedEntryCount();
    struct Case {
        intptr_t removed;  // which entry the first callback removes
        std::vector<int> expected;
    } cases[] = {
        {3, {32, 22, 12}},  // itself (the newest, walked first)
        {2, {32, 12}},      // the next one: never runs
        {1, {32, 22}},      // the last one
    };
    for (const Case& c : cases) {
        EventLog events;
        g_Events = &events;
        Morva::Object* object = CreateObject<EditorExtension>();
        object->AddEventCallback(Record, reinterpret_cast<void*>(1));
        object->AddEventCallback(Record, reinterpret_cast<void*>(2));
        object->AddEventCallback(RecordAndRemove, reinterpret_cast<void*>(3));
        // An entry is matched by function and user data together. Entry 3 was added with
        // RecordAndRemove and the others with Record, so the function has to follow the case.
        events.removeCallback = c.removed == 3 ? RecordAndRemove : Record;
        events.removeUserData = reinterpret_cast<void*>(c.removed);
        DestroySingleObject(object);
        EXPECT_EQ(events.order, c.expected) << "removing entry " << c.removed;
        // An entry removed in the middle of the walk must be given back once, like those the walk
        // itself releases, or the count would drift from the baseline.
        EXPECT_EQ(GetEventManager().GetAllocatedEntryCount(), baseline);
    }
    g_Events = nullptr;
}

void DestroyOther(void* userData, Morva::Object*, int32_t) {
    DestroySingleObject(static_cast<Morva::Object*>(userData));
}

TEST_F(ObjectTest, ACallbackThatDestroysAnotherObjectWithCallbacksIsSafe) {
    size_t baseline = GetEventManager().GetAllocatedEntryCount();
    EventLog events;
    g_Events = &events;
    Morva::Object* other = CreateObject<EditorExtension>();
    other->AddEventCallback(Record, reinterpret_cast<void*>(7));
    Morva::Object* object = CreateObject<EditorExtension>();
    object->AddEventCallback(Record, reinterpret_cast<void*>(1));
    object->AddEventCallback(DestroyOther, other);
    DestroySingleObject(object);
    // DestroyOther was added last and runs first. It destroys the other object, whose own callback
    // logs 72 in a nested walk, and then the outer walk goes on to log 12. The other object is
    // gone by then, so the test does not destroy it.
    EXPECT_EQ(events.order, (std::vector<int>{72, 12}));
    EXPECT_EQ(GetEventManager().GetAllocatedEntryCount(), baseline);
    g_Events = nullptr;
}

TEST_F(ObjectTest, RemoveEventRemovesOnlyTheFirstOfTwoIdenticalEntries) {
    EventManager& manager = GetEventManager();
    // A list is known only by its head. Adding and removing both return the head to use from then
    // on, and null stands for an empty list.
    EventEntry* head = nullptr;
    head = manager.AddEvent(Record, nullptr, head);
    head = manager.AddEvent(Record, nullptr, head);
    head = manager.RemoveEvent(head, Record, nullptr);
    EXPECT_TRUE(manager.HasEvent(head, Record, nullptr));
    head = manager.RemoveEvent(head, Record, nullptr);
    EXPECT_EQ(head, nullptr);
    manager.InvokeEvents(nullptr, nullptr, 1);  // empty list: nothing
}

// --- References ------------------------------------------------------------------------------------

TEST_F(ObjectTest, TaggedReferencesResolveOnceAndKeepTheirAddress) {
    TaggedReference<EditorExtension> none;
    none.SetInstanceID(0);
    EXPECT_EQ(none.GetRawSlot(), 1u);
    EXPECT_EQ(none.Get(), nullptr);
    // Resolving turned the marked 1 into a plain 0, so a further Get() returns null without
    // another lookup.
    EXPECT_EQ(none.GetRawSlot(), 0u);

    EditorExtension* object = CreateObject<EditorExtension>();
    TaggedReference<EditorExtension> slot;
    slot.SetInstanceID(object->GetInstanceID());
    EXPECT_FALSE(slot.IsResolved());
    // Before resolving, the ID is read back by clearing bit 0: -12 ends in hex F4, is stored
    // ending in F5 and comes back as F4.
    EXPECT_EQ(slot.GetInstanceID(), object->GetInstanceID());
    EXPECT_EQ(slot.Get(), object);
    EXPECT_TRUE(slot.IsResolved());
    EXPECT_EQ(slot.GetRawSlot(), reinterpret_cast<uintptr_t>(object));
    DestroySingleObject(object);
    // Only the raw value is compared. Get() would hand out the address of a destroyed object, and
    // GetInstanceID() would read through it.
    EXPECT_EQ(slot.GetRawSlot(), reinterpret_cast<uintptr_t>(object));  // owners clear their slots
}

TEST_F(ObjectTest, AReferenceToAnObjectOfAnotherClassGivesNull) {
    Morva::Object* object = CreateObject<EditorExtension>();
    PPtr<Morva::Object> asObject(object->GetInstanceID());
    EXPECT_EQ(asObject.Get(), object);
    // The ID is live, but its object is no GameManager, so the class check turns the result into
    // null.
    PPtr<GameManager> wrong(object->GetInstanceID());
    EXPECT_EQ(wrong.Get(), nullptr);
    EXPECT_STREQ(PPtr<Morva::Object>::GetTypeString(), "PPtr<Object>");
    EXPECT_STREQ(PPtr<EditorExtension>::GetTypeString(), "PPtr<EditorExtension>");
    DestroySingleObject(object);
}

TEST_F(ObjectTest, ConversionsWithoutAPersistentManagerGiveNoIdentity) {
    // Starting from 5 shows that both outputs are really written, not merely left at zero.
    int32_t fileID = 5, pathID = 5;
    InstanceIDToFileIDAndPathID(-12, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 0);
    EXPECT_EQ(FileIDAndPathIDToInstanceID(0, 0), 0);
    EXPECT_EQ(FileIDAndPathIDToInstanceID(1, 3), 0);
    EXPECT_EQ(LoadPersistentObject(4), nullptr);
    EXPECT_EQ(LoadPersistentObject(-4), nullptr);
}

}  // namespace

namespace {

// A stand-in managed wrapper: what the bridge keeps for an engine object.
struct FakeWrapper {
    Morva::Object* cached;
    int32_t instanceID;
};
// The number of handles now held, which also serves as the next handle's value. It is raised
// before use, so the first handle is 1 and differs from the 0 that means none.
int g_Handles = 0;
uint32_t NewHandle(ScriptingObjectPtr) { return uint32_t(++g_Handles); }
void FreeHandle(uint32_t) { --g_Handles; }
void SetCached(ScriptingObjectPtr wrapper, Morva::Object* native) {
    static_cast<FakeWrapper*>(wrapper)->cached = native;
}
Morva::Object* GetCached(ScriptingObjectPtr wrapper) { return static_cast<FakeWrapper*>(wrapper)->cached; }
int32_t GetID(ScriptingObjectPtr wrapper) { return static_cast<FakeWrapper*>(wrapper)->instanceID; }

TEST_F(ObjectTest, ManagedWrappersAreBoundReleasedAndCompared) {
    ScriptingObjectHooks hooks{NewHandle, FreeHandle, SetCached, GetCached, GetID};
    SetScriptingObjectHooks(hooks);
    Morva::Object* object = CreateObject<EditorExtension>();
    FakeWrapper wrapper{object, object->GetInstanceID()};
    // Holds no native pointer, only the same instance ID, so its match with the first wrapper has
    // to come from the ID.
    FakeWrapper other{nullptr, object->GetInstanceID()};
    object->SetCachedScriptingObject(&wrapper);
    EXPECT_EQ(g_Handles, 1);
    EXPECT_NE(object->GetScriptingGCHandle(), 0u);
    EXPECT_TRUE(CompareBaseObjects(&wrapper, &other));  // two wrappers of one live object
    EXPECT_FALSE(CompareBaseObjects(&wrapper, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    // Destruction has to free the strong handle and clear the wrapper's pointer. The wrapper
    // itself lives on, as a managed object would, and compares equal to null from here on.
    DestroySingleObject(object);
    EXPECT_EQ(g_Handles, 0);
    EXPECT_EQ(wrapper.cached, nullptr);  // the destructor unbinds the wrapper
    EXPECT_FALSE(IsNativeObjectAlive(&wrapper));
    EXPECT_TRUE(CompareBaseObjects(&wrapper, nullptr));  // destroyed equals null
    EXPECT_TRUE(CompareBaseObjects(&wrapper, &other));
    // Takes the fake functions out again, so that later tests run without a bridge.
    SetScriptingObjectHooks(ScriptingObjectHooks{});
}

}  // namespace

#include <thread>

namespace {

TEST_F(ObjectTest, ThreadsCreatingAndDestroyingObjectsGetUniqueIDs) {
    size_t before = GetLiveObjectCount();
    std::vector<std::thread> threads;
    // Sized before the threads start. Each thread appends to its own inner vector only, so no lock
    // is needed.
    std::vector<std::vector<int32_t>> seen(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < 2000; ++i) {
                Morva::Object* object = CreateObjectOfClass(18, 0, MemoryLabel::BaseObject, 0);
                seen[t].push_back(object->GetInstanceID());
                // Uses the lookup for threads, since the others change the table meanwhile. A miss
                // is noted as an extra 0, which pushes the total past 8000 and fails the size
                // check.
                if (FindObjectFromInstanceID(object->GetInstanceID()) != object) seen[t].push_back(0);
                if (i % 2 == 0) DestroySingleObject(object);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<int32_t> all;
    for (auto& ids : seen) all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal IDs side by side. IDs of objects already destroyed are in the list too,
    // so one handed out a second time would also show.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 8000u);
    // Each thread destroys its 1000 even-numbered objects and leaves 1000, so 4000 remain from the
    // four.
    EXPECT_EQ(GetLiveObjectCount(), before + 4000);
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(18, &objects, false);
    // The threads kept only IDs, so the leftovers are found by class. Matching them against the
    // recorded IDs spares objects this test did not make.
    for (Morva::Object* object : objects)
        if (object->GetInstanceID() < 0 && std::binary_search(all.begin(), all.end(), object->GetInstanceID()))
            DestroySingleObject(object);
    EXPECT_EQ(GetLiveObjectCount(), before);
}

}  // namespace
