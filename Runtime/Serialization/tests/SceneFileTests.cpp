/*
 * Builds small scenes in code, writes them with SerializedFileWriter, destroys the originals and
 * reads the file back through the persistent manager. The first test takes a sound hierarchy
 * through that path; the others damage links or component entries through the Internal accessors
 * before writing and expect the load to repair them. The original objects are gone before the live
 * object count is taken as a baseline, so leaked or doubly read objects show up as a difference.
 * Cases that share a file name also destroy the loaded objects and unload the stream before the
 * next file is written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

namespace {

// A level built in code, written, and read back: the fixture path later subsystems' tests take.
TEST(SceneFileTest, GameObjectHierarchyRoundTripsThroughALevelFile) {
    EnsureSerializationTestClasses();
    InstallSceneGraphClassesIntoRunningRegistry();
    TemporaryFolder folder("scene");
    CreatePathNamePersistentManager(2);
    SetBaseFolder(folder.Path());

    Morva::GameObject* root = Morva::CreateGameObjectWithTransform("Root");
    Morva::GameObject* child = Morva::CreateGameObjectWithTransform("Child");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    SerializedFileWriter writer;
    // The order of adding is the order in the file, and the check on objects[0] further down
    // relies on the root coming first.
    for (Morva::GameObject* gameObject : {root, child}) {
        writer.AddObject(*gameObject);
        writer.AddObject(*gameObject->GetTransform());
    }
    ASSERT_TRUE(writer.WriteToFile(folder.File("level0"), SerializedFileWriteOptions()));
    // Writing must leave the live hierarchy as it was.
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 1);
    DestroySingleObject(root);  // takes the child along

    PersistentManager& manager = *GetPersistentManager();
    std::vector<ManagerInFile> objects;
    // The lock covers just the listing of the file and is released before the reads below.
    manager.Lock();
    ASSERT_TRUE(manager.CollectObjectsInFile("level0", objects));
    manager.Unlock();
    ASSERT_EQ(objects.size(), 4u);
    // Taken after the originals were destroyed, so the file's four objects (two game objects, two
    // transforms) must raise it by exactly four.
    size_t liveBefore = GetLiveObjectCount();
    for (const ManagerInFile& entry : objects) {
        Morva::Object* object = manager.ReadObjectThreaded(entry.instanceID);
        ASSERT_NE(object, nullptr);
    }
    // Objects read on the loading thread's path have to be integrated before the lookups by
    // instance ID below.
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(GetLiveObjectCount(), liveBefore + 4);  // each object read once, repairs included

    Morva::GameObject* loadedRoot =
        dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(objects[0].instanceID));
    ASSERT_NE(loadedRoot, nullptr);
    EXPECT_STREQ(loadedRoot->GetName(), "Root");
    Morva::Transform* rootTransform = loadedRoot->GetTransform();
    ASSERT_NE(rootTransform, nullptr);
    ASSERT_EQ(rootTransform->GetChildCount(), 1);
    Morva::Transform* childTransform = rootTransform->GetChild(0);
    EXPECT_EQ(childTransform->GetParent(), rootTransform);
    EXPECT_EQ(childTransform->GetLocalPosition().y, 2.0f);
    EXPECT_STREQ(childTransform->GetGameObjectPtr()->GetName(), "Child");

    // The loaded objects go before the manager that read them, and the child again goes with its
    // root.
    DestroySingleObject(loadedRoot);
    DestroyPersistentManager();
    ClearBaseFolder();
}

// --- Hierarchies and component lists from damaged data ---------------------------------------------

// Game objects with one transform each, linked by the case's damage, written by our writer and
// read back through the persistent manager, on demand or on the loading thread's path.
struct HostileHierarchyCase {
    const char* name;
    // Number of game objects to build; link may index transforms from 0 to count - 1.
    int count;
    // Applied to the live transforms before writing, so that the damage ends up in the file.
    std::function<void(std::vector<Morva::Transform*>&)> link;
    // The one message the load must log, exactly once and with no other beside it.
    const char* error;
};

// Changes the parent's child list and leaves the child's father alone. Keeping the two sides
// separate lets a case make them disagree.
void LinkChild(Morva::Transform* parent, Morva::Transform* child) {
    TaggedReference<Morva::Transform> reference;
    reference.SetObject(child);
    parent->GetChildrenInternal().push_back(reference);
}

// Walks the allocators of the memory manager and stops at the first whose integrity check fails;
// empty slots are skipped. The tests call it last, to catch memory damage done while loading bad
// data.
bool HeapsIntact() {
    MemoryManager& memory = GetMemoryManager();
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
        if (BaseAllocator* heap = memory.GetAllocator(i); heap != nullptr && !heap->CheckIntegrity()) return false;
    return true;
}

class HostileSceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureSerializationTestClasses();
        InstallSceneGraphClassesIntoRunningRegistry();
        CreatePathNamePersistentManager(2);
        SetBaseFolder(m_Folder.Path());
        // Objects other suites left alive must not share IDs with this test's files.
        std::vector<int32_t> live;
        FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
        // The last ID in the list is taken as the highest. If it is 4000, IDs below 4002 are
        // reserved and the files get later ones. A list ending in a negative run-time ID needs no
        // reservation, because file objects get positive IDs.
        if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
    }
    void TearDown() override {
        DestroyPersistentManager();
        ClearBaseFolder();
    }

    // Reads every object of the file; returns their instance IDs (file order).
    std::vector<int32_t> LoadAll(const std::string& name, bool threaded) {
        PersistentManager& manager = *GetPersistentManager();
        std::vector<ManagerInFile> objects;
        manager.Lock();
        // EXPECT is used here, not ASSERT, because gtest's fatal assertions work only in functions
        // returning void.
        EXPECT_TRUE(manager.CollectObjectsInFile(name.c_str(), objects));
        manager.Unlock();
        std::vector<int32_t> ids;
        for (const ManagerInFile& entry : objects) {
            ids.push_back(entry.instanceID);
            Morva::Object* object =
                threaded ? manager.ReadObjectThreaded(entry.instanceID) : manager.ReadObject(entry.instanceID);
            EXPECT_NE(object, nullptr);
        }
        // Without this step the threaded objects would not be ready for callers, who look up the
        // returned IDs straight away.
        if (threaded) manager.IntegrateAllThreadedObjects();
        return ids;
    }

    // Destroys what the file's objects left alive, repairs' additions included.
    void DestroyLoaded(const std::string& name) {
        // The IDs are gathered into a local set first, so destroying objects does not disturb the
        // loop. Asking the manager, and not reusing the IDs from LoadAll, also catches objects
        // that a repair added during the load.
        std::set<int32_t> ids;
        GetPersistentManager()->CollectLoadedInstanceIDsOfPath(name, ids);
        for (int32_t id : ids) DestroySingleObject(FindObjectFromInstanceID(id));
        // Comes after the destruction, once the IDs are no longer needed, so that the next file of
        // this name starts without the old path IDs.
        GetPersistentManager()->ForgetPathIDsOfPath(name);
    }

    // As a member it is built before SetUp and removed after TearDown, so the folder exists for as
    // long as the manager may use it.
    TemporaryFolder m_Folder{"hostile-scene"};
};

// Every transform's father chain ends, and every listed child names the transform as its father.
void ExpectSoundHierarchy(const std::vector<int32_t>& ids, size_t objectCount) {
    for (int32_t id : ids) {
        Morva::Transform* transform = dynamic_object_cast<Morva::Transform>(FindObjectFromInstanceID(id));
        // The IDs cover the whole file, so game objects turn up here as well and are passed over.
        if (transform == nullptr) continue;
        size_t steps = 0;
        // The bound makes the walk end even on a cycle. With 6 objects a looping chain stops at 7
        // steps and fails the check below, while a sound chain can never need that many.
        for (Morva::Transform* up = transform->GetParent(); up != nullptr && steps <= objectCount; up = up->GetParent())
            ++steps;
        EXPECT_LE(steps, objectCount) << "the father chain of " << id << " does not end";
        for (int i = 0; i < transform->GetChildCount(); ++i) EXPECT_EQ(transform->GetChild(i)->GetParent(), transform);
        transform->GetLocalToWorldMatrix();  // walks the hierarchy upwards
    }
}

TEST_F(HostileSceneFileTest, ChildListsThatFormCyclesOrNameAnotherFatherAreCutWithOneError) {
    const char* cycle = "Transform hierarchy forms a cycle";
    const char* another = "Transform child has another parent";
    const HostileHierarchyCase cases[] = {
        {"a transform that is its own father and child", 1,
         [](auto& t) {
             t[0]->SetParentInternal(t[0]);
             LinkChild(t[0], t[0]);
         },
         cycle},
        {"a transform that lists itself under another father", 2,
         [](auto& t) {
             // The entry for t[0] in t[1] is correct. The entry for t[0] in its own list
             // contradicts its father t[1], so this counts as a wrong father and not as a cycle.
             t[0]->SetParentInternal(t[1]);
             LinkChild(t[1], t[0]);
             LinkChild(t[0], t[0]);
         },
         another},
        {"two transforms fathering each other", 2,
         [](auto& t) {
             t[0]->SetParentInternal(t[1]);
             t[1]->SetParentInternal(t[0]);
             LinkChild(t[0], t[1]);
             LinkChild(t[1], t[0]);
         },
         cycle},
        {"a cycle of three", 3,
         [](auto& t) {
             // Fathers run 0 to 1, 1 to 2 and 2 back to 0, and each father lists its child. Both
             // directions agree, so the closed ring is the only damage.
             for (int i = 0; i < 3; ++i) {
                 t[i]->SetParentInternal(t[(i + 1) % 3]);
                 LinkChild(t[(i + 1) % 3], t[i]);
             }
         },
         cycle},
        {"a chain hanging from a cycle", 3,
         [](auto& t) {
             // Going up from t[0] leads to 1, 2, 1, 2 and never back to t[0], so a check that
             // merely looks for its starting point would miss this cycle.
             t[0]->SetParentInternal(t[1]);
             t[1]->SetParentInternal(t[2]);
             t[2]->SetParentInternal(t[1]);
             LinkChild(t[1], t[0]);
             LinkChild(t[1], t[2]);
             LinkChild(t[2], t[1]);
         },
         cycle},
        {"a child listed by a transform that is not its father", 3,
         [](auto& t) {
             // t[1] is the true father and lists t[2] rightly; the extra entry in t[0] is the one
             // that has to go.
             t[2]->SetParentInternal(t[1]);
             LinkChild(t[1], t[2]);
             LinkChild(t[0], t[2]);
         },
         another},
    };
    // Each case runs on both loading paths, which must give the same message and an equally sound
    // result.
    for (bool threaded : {false, true}) {
        for (const HostileHierarchyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? " (loading thread)" : " (on demand)"));
            std::vector<Morva::GameObject*> gameObjects;
            std::vector<Morva::Transform*> transforms;
            for (int i = 0; i < c.count; ++i) {
                gameObjects.push_back(Morva::CreateGameObjectWithTransform(("T" + std::to_string(i)).c_str()));
                transforms.push_back(gameObjects.back()->GetTransform());
            }
            // Runs after the loop because cases link transforms in both directions and need them
            // all to exist.
            c.link(transforms);
            SerializedFileWriter writer;
            for (int i = 0; i < c.count; ++i) {
                writer.AddObject(*gameObjects[size_t(i)]);
                writer.AddObject(*transforms[size_t(i)]);
            }
            const std::string name = "hierarchy";
            ASSERT_TRUE(writer.WriteToFile(m_Folder.File(name), SerializedFileWriteOptions()));
            for (int i = 0; i < c.count; ++i) {
                // Destroying a transform takes its children along, so its own damaged links are
                // cut by hand first. The transform goes before the game object that lists it.
                transforms[size_t(i)]->GetChildrenInternal().clear();
                transforms[size_t(i)]->SetParentInternal(nullptr);
                DestroySingleObject(transforms[size_t(i)]);
                DestroySingleObject(gameObjects[size_t(i)]);
            }

            // Also the count to return to after DestroyLoaded, so a transform that was cut loose
            // by the repair and then lost would be noticed.
            size_t liveBefore = GetLiveObjectCount();
            CapturedLog log;
            std::vector<int32_t> ids = LoadAll(name, threaded);
            EXPECT_EQ(log.Count(c.error), 1u);
            // Together with the check above this allows the expected error and nothing else; on
            // failure the last message is printed.
            EXPECT_EQ(log.messages.size(), 1u) << (log.messages.empty() ? "" : log.messages.back());
            ExpectSoundHierarchy(ids, ids.size());
            DestroyLoaded(name);
            EXPECT_EQ(GetLiveObjectCount(), liveBefore);
            // The next case writes a file of the same name, so the stream opened for this one must
            // be dropped first.
            GetPersistentManager()->UnloadStream(name);
        }
    }
    EXPECT_TRUE(HeapsIntact());
}

// The class recorded for a component entry is checked against the object it names: no lookup
// hands out an object of another class, and a transform that the repair adds belongs to the file.
TEST_F(HostileSceneFileTest, ComponentEntriesAreCheckedAgainstTheObjectsOwnClass) {
    struct ClassCase {
        const char* name;
        bool entryHoldsTransform;  // else a plain component
        // Written over the class stored in the component entry, while the entry still refers to
        // the real object.
        int recordedClassID;
        // Compared as a whole, so number, order and wording of the messages all count.
        std::vector<std::string> errors;
        // True where correcting the entry leaves the game object without a transform, so that the
        // repair has to add one.
        bool transformAdded;
    };
    const ClassCase cases[] = {
        {"a component recorded as a transform",
         false,
         Morva::Transform::kClassID,
         {"Component entry recorded as Transform holds a Component. Fixing!",
          "Transform component could not be found on game object. Adding one!"},
         true},
        {"a transform recorded as a component",
         true,
         Morva::Component::kClassID,
         {"Component entry recorded as Component holds a Transform. Fixing!"},
         false},
    };
    for (bool threaded : {false, true}) {
        for (const ClassCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? " (loading thread)" : " (on demand)"));
            // Created by class ID and not through CreateGameObjectWithTransform, so the component
            // list starts empty and the entry under test is the only one.
            auto* gameObject = static_cast<Morva::GameObject*>(CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0));
            gameObject->Reset();
            gameObject->SetName("Entry");
            const int realClassID = c.entryHoldsTransform ? Morva::Transform::kClassID : Morva::Component::kClassID;
            auto* component =
                static_cast<Morva::Component*>(CreateObjectOfClass(realClassID, 0, MemoryLabel::BaseObject, 0));
            component->Reset();
            gameObject->AppendComponentEntry(component);
            // AppendComponentEntry has filled in the entry; only its recorded class is changed
            // here.
            gameObject->GetComponentContainerInternal()[0].first = c.recordedClassID;
            // Before any repair the getter already refuses the lie.
            if (!c.entryHoldsTransform) {
                EXPECT_EQ(gameObject->GetTransform(), nullptr);
                EXPECT_EQ(gameObject->FindComponentOfClass(Morva::Transform::kClassID), nullptr);
            }
            SerializedFileWriter writer;
            writer.AddObject(*gameObject);
            writer.AddObject(*component);
            const std::string name = "entries";
            ASSERT_TRUE(writer.WriteToFile(m_Folder.File(name), SerializedFileWriteOptions()));
            DestroySingleObject(component);
            DestroySingleObject(gameObject);

            size_t liveBefore = GetLiveObjectCount();
            CapturedLog log;
            std::vector<int32_t> ids = LoadAll(name, threaded);
            EXPECT_EQ(log.messages, c.errors);
            // The game object was added to the writer first, so it has the first ID.
            auto* loaded = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(ids[0]));
            ASSERT_NE(loaded, nullptr);
            Morva::Transform* transform = loaded->GetTransform();
            ASSERT_NE(transform, nullptr);
            EXPECT_TRUE(transform->IsDerivedFrom<Morva::Transform>());
            // Holds in both cases: a transform added by the repair must end up in front of the
            // plain component that was there before it.
            EXPECT_EQ(loaded->GetComponentAtIndex(0), transform);
            // After the repair each entry's recorded class must match the object it refers to, not
            // just the entry that was damaged.
            for (int i = 0; i < loaded->GetComponentCount(); ++i)
                EXPECT_EQ(loaded->GetComponentClassIDAtIndex(i), loaded->GetComponentAtIndex(i)->GetCachedClassID());
            std::set<int32_t> ofFile;
            GetPersistentManager()->CollectLoadedInstanceIDsOfPath(name, ofFile);
            // A transform added by the repair must be listed under the file as well, or
            // DestroyLoaded would not find it and the live count below would be off.
            EXPECT_EQ(ofFile.count(transform->GetInstanceID()), 1u);
            // Two objects were written; a transform added by the repair makes three.
            EXPECT_EQ(ofFile.size(), c.transformAdded ? 3u : 2u);
            DestroyLoaded(name);
            EXPECT_EQ(GetLiveObjectCount(), liveBefore);
            GetPersistentManager()->UnloadStream(name);
        }
    }
    EXPECT_TRUE(HeapsIntact());
}

// A transform's child names a game object whose list does not hold it: the child's repair adds it
// to that list while the game object is still resolving its own entries on demand. The list may
// move under the walk; nothing is read or written through a stale entry.
TEST_F(HostileSceneFileTest, AComponentAddedToAListWhileThatListIsResolvedIsHandledSafely) {
    Morva::GameObject* owner = Morva::CreateGameObjectWithTransform("Owner");
    Morva::GameObject* other = Morva::CreateGameObjectWithTransform("Other");
    Morva::Transform* ownerTransform = owner->GetTransform();
    Morva::Transform* stray = other->GetTransform();
    // Child list and father agree here, so the hierarchy itself is sound and the damage lies in
    // the game object links alone.
    LinkChild(ownerTransform, stray);
    stray->SetParentInternal(ownerTransform);
    stray->SetGameObjectInternal(owner);  // named owner, listed by other
    SerializedFileWriter writer;
    writer.AddObject(*owner);
    writer.AddObject(*ownerTransform);
    writer.AddObject(*other);
    writer.AddObject(*stray);
    const std::string name = "stray";
    ASSERT_TRUE(writer.WriteToFile(m_Folder.File(name), SerializedFileWriteOptions()));
    // Undoes the links before destruction, including the game object of stray, so that each object
    // is destroyed with its own owner. In the loop below each transform goes before its game
    // object.
    ownerTransform->GetChildrenInternal().clear();
    stray->SetParentInternal(nullptr);
    stray->SetGameObjectInternal(other);
    for (Morva::Object* object : std::vector<Morva::Object*>{stray, other, ownerTransform, owner})
        DestroySingleObject(object);

    size_t liveBefore = GetLiveObjectCount();
    {
        CapturedLog log;
        // On demand only, because there one object's read can trigger the read of another while it
        // is still being resolved.
        std::vector<int32_t> ids = LoadAll(name, false);
        for (int32_t id : ids) {
            auto* gameObject = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id));
            if (gameObject == nullptr) continue;
            // Has to hold for both game objects, including Other, whose only listed transform
            // named Owner as its game object.
            EXPECT_NE(gameObject->GetTransform(), nullptr);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                EXPECT_EQ(gameObject->GetComponentAtIndex(i)->GetGameObjectPtr(), gameObject);
        }
        ExpectSoundHierarchy(ids, ids.size());
        // Only a lower bound, so the test does not fix how many entries the repair reports.
        EXPECT_GE(log.Count("does not reference component"), 1u);
    }
    DestroyLoaded(name);
    EXPECT_EQ(GetLiveObjectCount(), liveBefore);
    EXPECT_TRUE(HeapsIntact());
}

}  // namespace
