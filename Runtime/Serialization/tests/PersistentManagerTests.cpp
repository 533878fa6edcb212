/*
 * Writes small serialized files into a temporary folder and loads them back through the
 * program-wide PersistentManager. The fixture creates a fresh manager for each test and makes the
 * folder its base, so relative paths lead there. WriteFile stores nodes and destroys them; Load
 * turns a path and path ID into an instance ID and resolves it, which reads the object on first
 * use. Calls that work on file indexes, paths or SerializedFile pointers are made between Lock and
 * Unlock. Instance IDs are handed out from 2 in steps of two, and several tests count on that.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

namespace {

class PersistentManagerTest : public ::testing::Test {
  protected:
    // The awake log outlives a single test, so it is emptied here for the tests that count its
    // records.
    void SetUp() override {
        EnsureSerializationTestClasses();
        AwakeLog().clear();
        CreatePathNamePersistentManager(2);
        SetBaseFolder(m_Folder.Path());
    }
    void TearDown() override {
        PersistentManager* manager = GetPersistentManager();
        // Loaded objects leave before the manager does.
        for (int i = 0;; ++i) {
            // File indexes run from 0 without gaps, and an empty path marks the end. The IDs are
            // copied under the lock and the objects destroyed after it, because destroying a
            // persistent object also changes the manager's entry for it.
            manager->Lock();
            std::string path = manager->PathOfFileIndex(i);
            std::vector<int32_t> ids;
            manager->GetRemapper().CollectInstanceIDs(i, ids);
            manager->Unlock();
            if (path.empty()) break;
            // An ID may have been assigned without its object ever being loaded, so the lookup can
            // come back null.
            for (int32_t id : ids)
                if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroySingleObject(object);
        }
        DestroyPersistentManager();
        ClearBaseFolder();
    }

    // Writes the nodes (path IDs 1, 2, ...) into the data folder; the nodes are destroyed.
    void WriteFile(const std::string& name, std::vector<TestNode*> nodes, SerializedFileWriter* prepared = nullptr) {
        SerializedFileWriter local;
        // A prepared writer lets the caller map external references before the nodes are added.
        SerializedFileWriter& writer = prepared != nullptr ? *prepared : local;
        for (TestNode* node : nodes) writer.AddObject(*node);
        ASSERT_TRUE(writer.WriteToFile(m_Folder.File(name), SerializedFileWriteOptions()));
        // With the originals gone, whatever a test loads later has to come from the file.
        for (TestNode* node : nodes) DestroySingleObject(node);
    }
    // Assigning the instance ID does not read anything; resolving it does. Returns null if the
    // object cannot be loaded or is not a TestNode.
    TestNode* Load(const std::string& path, int32_t pathID) {
        int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID(path, pathID);
        return dynamic_object_cast<TestNode>(ResolveObjectReference(id));
    }

    TemporaryFolder m_Folder{"persistent"};
};

TEST_F(PersistentManagerTest, LoadsOnDemandAndTranslatesReferencesWithinTheFile) {
    TestNode* a = MakeTestNode(1);
    TestNode* b = MakeTestNode(2);
    a->m_Strong = PPtr<Morva::Object>(b);
    b->m_Children = {PPtr<Morva::Object>(a), PPtr<Morva::Object>()};
    WriteFile("level0", {a, b});

    PersistentManager& manager = *GetPersistentManager();
    // Writing the file has not made the manager open it; the first load does.
    EXPECT_FALSE(manager.IsStreamOpen("level0"));
    TestNode* loaded = Load("level0", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(manager.IsStreamOpen("level0"));
    EXPECT_EQ(loaded->GetInstanceID(), 2);  // the first persistent ID
    EXPECT_EQ(loaded->m_Value, 1);
    EXPECT_TRUE(loaded->IsPersistent());
    // Loading the first node has not pulled in the second one, although it refers to it.
    ASSERT_EQ(AwakeLog().size(), 1u);
    EXPECT_EQ(AwakeLog()[0].mode, 1);

    TestNode* other = dynamic_object_cast<TestNode>(ResolveObjectReference(loaded->m_Strong.GetInstanceID()));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_Value, 2);
    // The file stores this reference by path ID 1, which the manager turns into the ID the first
    // node already has.
    EXPECT_EQ(other->m_Children[0].GetInstanceID(), loaded->GetInstanceID());
    EXPECT_EQ(other->m_Children[1].GetInstanceID(), 0);
    EXPECT_EQ(manager.ClassIDForPathAndPathID("level0", 2), TestNode::kClassID);
    // An unknown path ID and a file that does not exist both give -1.
    EXPECT_EQ(manager.ClassIDForPathAndPathID("level0", 9), -1);
    EXPECT_EQ(manager.ClassIDForPathAndPathID("missing", 1), -1);
}

TEST_F(PersistentManagerTest, CrossFileReferenceResolvesWithoutOpeningTheOtherFile) {
    TestNode* a = MakeTestNode(1);
    SerializedFileWriter writer;
    // No object has the ID -777. The mapping tells the writer to store a reference to it as path
    // ID 7 in the other file.
    writer.MapExternalObject(-777, "sharedassets0.assets", 7);
    a->m_Strong = PPtr<Morva::Object>(-777);
    WriteFile("level0", {a}, &writer);

    PersistentManager& manager = *GetPersistentManager();
    TestNode* loaded = Load("level0", 1);
    ASSERT_NE(loaded, nullptr);
    int32_t target = loaded->m_Strong.GetInstanceID();
    EXPECT_NE(target, 0);
    // That file does not exist yet. The reference needs only its path and path ID to get an
    // instance ID, and asking with other letter case finds the same one.
    EXPECT_FALSE(manager.IsStreamOpen("sharedassets0.assets"));
    ObjectFileIdentity identity;
    ASSERT_TRUE(manager.InstanceIDToFileIdentity(target, identity));
    EXPECT_EQ(identity.pathID, 7);
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("SharedAssets0.assets", 7), target);

    // Once the other file exists, the reference loads from it.
    TestNode* shared = MakeTestNode(70);
    SerializedFileWriter sharedWriter;
    // The explicit path ID must be 7 to match the reference stored earlier.
    sharedWriter.AddObject(*shared, 7);
    ASSERT_TRUE(sharedWriter.WriteToFile(m_Folder.File("sharedassets0.assets"), SerializedFileWriteOptions()));
    DestroySingleObject(shared);
    // The ID given out before the file existed now loads the object, so holders of the reference
    // need no update.
    TestNode* resolved = dynamic_object_cast<TestNode>(ResolveObjectReference(target));
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(resolved->m_Value, 70);
}

TEST_F(PersistentManagerTest, WritingThroughTheManagerAddsExternalReferences) {
    PersistentManager& manager = *GetPersistentManager();
    // Asking for an ID registers the path and path ID even without such a file. The writer can
    // therefore translate the reference below through the manager, with no explicit mapping.
    int32_t inShared = manager.InstanceIDForPathAndPathID("sharedassets1.assets", 12);
    TestNode* a = MakeTestNode(1);
    a->m_Weak = PPtr<Morva::Object>(inShared);
    SerializedFileWriter writer;
    writer.AddObject(*a);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Write(bytes, SerializedFileWriteOptions()));
    DestroySingleObject(a);

    // Stays in scope until after UnloadStream, so the memory behind the stream outlasts its use.
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks = MakeMemoryStreamBlocks(storage, bytes);
    ASSERT_TRUE(manager.LoadStreamFromMemory("BuildPlayer-level1", blocks.data(), 0, bytes.size()));
    EXPECT_TRUE(manager.IsLoadedStreamPath("BuildPlayer-level1"));
    TestNode* loaded = Load("BuildPlayer-level1", 1);
    ASSERT_NE(loaded, nullptr);
    // The reference went into the file as a path and path ID and comes back as the same instance
    // ID.
    EXPECT_EQ(loaded->m_Weak.GetInstanceID(), inShared);
    // The object goes before its stream is unloaded.
    DestroySingleObject(loaded);
    manager.UnloadStream("BuildPlayer-level1");
    EXPECT_FALSE(manager.IsLoadedStreamPath("BuildPlayer-level1"));
}

TEST_F(PersistentManagerTest, ExternalPathsOutsideTheDataFolderAreUnknownFiles) {
    const char* accepted[] = {"sharedassets0.assets",
                              "sub/dir/x.assets",
                              "library/morva default resources",
                              "Resources/morva_builtin_extra",
                              "a..b",
                              "CAB-1234"};
    // Refused are the empty path, a path from the root and any path with '..' as a whole
    // component, even 'a/..', which would stay inside. Backslashes separate components too. In
    // 'a..b' the dots are part of a name, so that one is accepted.
    const char* refused[] = {"", "../x.assets", "sub/../../x", "/etc/passwd", "..", "sub\\..\\x", "a/.."};
    for (const char* path : accepted) EXPECT_TRUE(IsAcceptableExternalPath(path)) << path;
    for (const char* path : refused) EXPECT_FALSE(IsAcceptableExternalPath(path)) << path;

    TestNode* a = MakeTestNode(1);
    SerializedFileWriter writer;
    // The writer stores all three paths as given; the check takes place on loading.
    writer.MapExternalObject(-901, "../outside.assets", 3);
    writer.MapExternalObject(-902, "/etc/passwd", 4);
    writer.MapExternalObject(-903, "inside.assets", 5);
    a->m_Children = {PPtr<Morva::Object>(-901), PPtr<Morva::Object>(-902), PPtr<Morva::Object>(-903)};
    WriteFile("level0", {a}, &writer);

    CapturedLog log;
    TestNode* loaded = Load("level0", 1);
    ASSERT_NE(loaded, nullptr);
    // A reference into a refused file becomes null, while the object holding it still loads. The
    // third reference resolves, so the refused entries do not shift the ones after them.
    EXPECT_EQ(loaded->m_Children[0].GetInstanceID(), 0);
    EXPECT_EQ(loaded->m_Children[1].GetInstanceID(), 0);
    EXPECT_NE(loaded->m_Children[2].GetInstanceID(), 0);
    EXPECT_EQ(log.Count("refers to the unknown file '../outside.assets'"), 1u);
    EXPECT_EQ(log.Count("refers to the unknown file '/etc/passwd'"), 1u);
}

TEST_F(PersistentManagerTest, CorruptedFileLeavesLoadedObjectsUnchanged) {
    TestNode* a = MakeTestNode(5);
    a->m_Numbers = {1, 2};
    WriteFile("sharedassets0.assets", {a});
    PersistentManager& manager = *GetPersistentManager();
    TestNode* loaded = Load("sharedassets0.assets", 1);
    ASSERT_NE(loaded, nullptr);
    // Closes the file so that the next read opens the path again and sees the new contents.
    manager.UnloadUnusedStreams();
    EXPECT_FALSE(manager.IsStreamOpen("sharedassets0.assets"));

    // The same path now holds a file whose object body is damaged.
    TestNode* b = MakeTestNode(9);
    b->m_Numbers = {7};
    SerializedFileWriter writer;
    writer.AddObject(*b);
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Write(bytes, SerializedFileWriteOptions(), &layout));
    DestroySingleObject(b);
    uint32_t huge = 0x10000000;
    // Puts a number far larger than the whole file 8 bytes into the object's body. The layout
    // filled in by Write tells where that body starts.
    std::memcpy(&bytes[layout.objectOffsets[0] + 8], &huge, 4);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), m_Folder.File("sharedassets0.assets")));

    CapturedLog log;
    // The result is true because the object was found in the file. Its damaged body is not
    // applied: the values stay 5 and {1, 2} instead of turning into 9 and {7}.
    EXPECT_TRUE(manager.ReloadFromDisk(loaded));
    EXPECT_EQ(loaded->m_Value, 5);
    EXPECT_EQ(loaded->m_Numbers, (std::vector<int32_t>{1, 2}));

    // A file that no longer opens: the object stays as it is.
    manager.UnloadUnusedStreams();
    bytes.resize(10);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), m_Folder.File("sharedassets0.assets")));
    // Ten bytes are too few to open as a file, so the object is not found and the result is false
    // this time.
    EXPECT_FALSE(manager.ReloadFromDisk(loaded));
    EXPECT_EQ(log.Count("Trying to reload asset but can't find object on disk"), 1u);
    EXPECT_EQ(loaded->m_Value, 5);
    EXPECT_EQ(FindObjectFromInstanceID(loaded->GetInstanceID()), loaded);
}

TEST_F(PersistentManagerTest, ReloadingReadsIntoTheExistingObject) {
    WriteFile("level0", {MakeTestNode(5)});
    PersistentManager& manager = *GetPersistentManager();
    TestNode* loaded = Load("level0", 1);
    ASSERT_NE(loaded, nullptr);
    // A change made only in memory; reloading replaces it with the stored 5 in the same object.
    loaded->m_Value = 99;
    EXPECT_TRUE(manager.ReloadFromDisk(loaded));
    EXPECT_EQ(loaded->m_Value, 5);

    CapturedLog log;
    TestNode* runtime = MakeTestNode(1);
    // An object made at run time has no place in a file, so there is nothing to read and its
    // reload is refused with a message.
    EXPECT_FALSE(manager.ReloadFromDisk(runtime));
    EXPECT_EQ(log.Count("Trying to reload asset from disk that is not stored on disk"), 1u);
    DestroySingleObject(runtime);
}

TEST_F(PersistentManagerTest, LoadingAStreamTwiceFailsAndKeepsTheOpenFile) {
    WriteFile("bundle.assets", {MakeTestNode(5)});
    PersistentManager& manager = *GetPersistentManager();
    std::string disk = m_Folder.File("bundle.assets");
    // The name of the stream is independent of where its file lies on disk; later calls use the
    // name.
    ASSERT_TRUE(manager.LoadStreamFromDiskPath("archive/bundle", disk));
    manager.Lock();
    SerializedFile* first = manager.SerializedFileOfPath("archive/bundle");
    manager.Unlock();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsExternalStream());

    CapturedLog log;
    EXPECT_FALSE(manager.LoadStreamFromDiskPath("archive/bundle", disk));
    EXPECT_EQ(log.Count("Tryng to load a stream which is already loaded."), 1u);
    manager.Lock();
    // The same pointer shows that the refused call neither replaced nor reopened the file.
    EXPECT_EQ(manager.SerializedFileOfPath("archive/bundle"), first);
    manager.Unlock();
    std::vector<uint8_t> bytes(64, 0);
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks = MakeMemoryStreamBlocks(storage, bytes);
    // The name differs only in letter case and counts as loaded. The second message shows that it
    // is the name, not the 64 zero bytes, that gets the stream refused.
    EXPECT_FALSE(manager.LoadStreamFromMemory("ARCHIVE/bundle", blocks.data(), 0, bytes.size()));
    EXPECT_EQ(log.Count("Tryng to load a stream which is already loaded."), 2u);
    manager.Lock();
    EXPECT_EQ(manager.SerializedFileOfPath("archive/bundle"), first);
    manager.Unlock();
    // A missing file also gives false.
    EXPECT_FALSE(manager.LoadStreamFromDiskPath("other", m_Folder.File("nothing-here")));

    // Disk-path and memory files survive the unused-stream sweep.
    Load("archive/bundle", 1);
    manager.UnloadUnusedStreams();
    EXPECT_TRUE(manager.IsStreamOpen("archive/bundle"));
}

TEST_F(PersistentManagerTest, UnpersistentObjectsAreForgottenAndDestroyedEntriesStayUnreadable) {
    WriteFile("level0", {MakeTestNode(1), MakeTestNode(2)});
    PersistentManager& manager = *GetPersistentManager();
    TestNode* first = Load("level0", 1);
    ASSERT_NE(first, nullptr);
    int32_t firstID = first->GetInstanceID();
    // The object itself lives on; only its link to the file is dropped, so the test still has to
    // destroy it.
    manager.MakeObjectUnpersistent(firstID, 0);
    EXPECT_FALSE(first->IsPersistent());
    ObjectFileIdentity identity;
    EXPECT_FALSE(manager.InstanceIDToFileIdentity(firstID, identity));
    DestroySingleObject(first);

    TestNode* second = Load("level0", 2);
    ASSERT_NE(second, nullptr);
    int32_t secondID = second->GetInstanceID();
    DestroySingleObject(second);  // persistent: mode 1 marks its entry destroyed
    EXPECT_TRUE(manager.IsStreamOpen("level0"));
    // The file is still open and still contains the object's bytes, but the entry marked destroyed
    // no longer reports a class and cannot be loaded again.
    EXPECT_EQ(manager.ClassIDForPathAndPathID("level0", 2), -1);
    EXPECT_EQ(Load("level0", 2), nullptr);
    EXPECT_FALSE(manager.IsObjectAvailable(secondID));
}

TEST_F(PersistentManagerTest, PathsRedirectsAndInstanceIDBases) {
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    // With true an unknown path is added, with false it is only looked up and gives -1. Letter
    // case is ignored in the search, and the spelling used first is the one returned.
    int index = manager.FindOrAddPath("Mixed/Case.assets", true);
    EXPECT_EQ(manager.FindOrAddPath("mixed/case.assets", false), index);
    EXPECT_EQ(manager.PathOfFileIndex(index), "Mixed/Case.assets");
    EXPECT_EQ(manager.FindOrAddPath("unknown", false), -1);
    manager.Unlock();

    manager.SetPathRedirect("library/morva default resources", "/first");
    // The first redirect of a path wins, again regardless of letter case. An empty target removes
    // it, after which the path resolves to the base folder.
    manager.SetPathRedirect("Library/Morva Default Resources", "/second");
    EXPECT_EQ(manager.ResolveDiskPath("library/morva default resources"), "/first");
    manager.SetPathRedirect("library/morva default resources", "");
    EXPECT_EQ(manager.ResolveDiskPath("library/morva default resources"),
              m_Folder.Path() + "/library/morva default resources");
    // An absolute path is returned as it is, without the base folder.
    EXPECT_EQ(manager.ResolveDiskPath("/abs/file"), "/abs/file");

    // Registering a path above used up no ID, so the first one is still 2.
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("a", 1), 2);
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("a", 2), 4);
    // Moves both kinds of ID outward: after 2 and 4 the next persistent ID is 10002, and run-time
    // IDs go on from -10002 or below.
    manager.RaiseInstanceIDBases();
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("a", 3), 10002);
    EXPECT_LE(PeekNextRuntimeInstanceID(), -10002);
    EXPECT_TRUE(manager.ForgetPathIDsOfPath("a"));
    EXPECT_FALSE(manager.ForgetPathIDsOfPath("never registered"));
    // The forgotten object had ID 2 and now gets a new one, since the counter does not go back.
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("a", 1), 10004);
}

TEST_F(PersistentManagerTest, BuiltinResourceFilesSkipTheVersionCheckAndHideTheirObjects) {
    TestNode* a = MakeTestNode(3);
    SerializedFileWriter writer;
    writer.AddObject(*a);
    SerializedFileWriteOptions options;
    // This text does not match the one a file is expected to carry; it is accepted here because
    // the file is loaded under the built-in path.
    options.versionText = "other";
    ASSERT_TRUE(writer.WriteToFile(m_Folder.File("builtin"), options));
    DestroySingleObject(a);
    // The redirect joins the built-in path to the file written above, whose own name is different.
    GetPersistentManager()->SetPathRedirect("library/morva default resources", m_Folder.File("builtin"));
    TestNode* loaded = Load("Library/Morva Default Resources", 1);
    ASSERT_NE(loaded, nullptr);
    // The four lowest flag bits are set by the load; the node was not given them before writing.
    EXPECT_EQ(loaded->GetHideFlags(), 0xF);
}

TEST_F(PersistentManagerTest, CollectsTheObjectsOfAFileForTheManagers) {
    WriteFile("mainData", {MakeTestNode(1)});
    PersistentManager& manager = *GetPersistentManager();
    std::vector<ManagerInFile> objects;
    manager.Lock();
    // Lists the objects of a file and assigns their instance IDs without loading them, which is
    // why the set of loaded IDs below stays empty until one is resolved.
    EXPECT_TRUE(manager.CollectObjectsInFile("mainData", objects));
    EXPECT_FALSE(manager.CollectObjectsInFile("missing", objects));
    manager.Unlock();
    // The failed call for the missing file added nothing to the list.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].classID, TestNode::kClassID);
    EXPECT_TRUE(manager.IsObjectAvailable(objects[0].instanceID));
    std::set<int32_t> loaded;
    manager.CollectLoadedInstanceIDsOfPath("mainData", loaded);
    EXPECT_TRUE(loaded.empty());
    // Called only for its effect: it loads the object, which then counts as loaded.
    ResolveObjectReference(objects[0].instanceID);
    manager.CollectLoadedInstanceIDsOfPath("mainData", loaded);
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(PersistentManagerTest, ObjectsReadOnAnotherThreadWaitForIntegration) {
    WriteFile("level0", {MakeTestNode(1), MakeTestNode(2)});
    PersistentManager& manager = *GetPersistentManager();
    int32_t first = manager.InstanceIDForPathAndPathID("level0", 1);
    int32_t second = manager.InstanceIDForPathAndPathID("level0", 2);
    Morva::Object* threaded = manager.ReadObjectThreaded(first);
    ASSERT_NE(threaded, nullptr);
    // A second read returns the waiting object and does not create another one for the same ID.
    EXPECT_EQ(manager.ReadObjectThreaded(first), threaded);
    EXPECT_EQ(FindObjectFromInstanceID(first), nullptr);  // not published yet
    EXPECT_TRUE(manager.IsObjectAvailable(first));
    ASSERT_NE(manager.ReadObjectThreaded(second), nullptr);
    EXPECT_EQ(ResolveObjectReference(first), threaded);  // the main thread takes it over
    // Publishes what is still waiting, here only the second object, since resolving has already
    // taken the first.
    manager.IntegrateAllThreadedObjects();
    EXPECT_NE(FindObjectFromInstanceID(second), nullptr);
    // Each object awakens exactly once, whichever way it was taken over.
    EXPECT_EQ(AwakeLog().size(), 2u);
}

TEST_F(PersistentManagerTest, ResourceImageRangesAreCheckedAgainstTheImage) {
    // The image beside the file holds four ints.
    std::vector<int32_t> image = {10, 20, 30, 40};
    ASSERT_TRUE(WriteBytesToFile(image.data(), 16, m_Folder.File("sharedassets0.assets.resG")));
    // The image has 16 bytes and a range needs offset + 4 * count of them: 8 + 8 fits, 8 + 12 does
    // not. The last three cases test large numbers. In 32 bits 0xFFFFFFFF + 4 would wrap to 3 and
    // 4 * 0x40000001 to 4, and both would then seem to fit.
    struct Case {
        uint32_t count;
        uint32_t offset;
        std::vector<int32_t> expected;
    } cases[] = {{4, 0, {10, 20, 30, 40}}, {2, 8, {30, 40}},     {3, 8, {}},          {1, 16, {}},
                 {1, 0xFFFFFFFFu, {}},     {0xFFFFFFFFu, 0, {}}, {0x40000001u, 0, {}}};
    SerializedFileWriter writer;
    int32_t pathID = 1;
    for (const Case& c : cases) {
        std::vector<uint8_t> body(12, 0);  // empty name, then count and offset into the image
        std::memcpy(&body[4], &c.count, 4);
        std::memcpy(&body[8], &c.offset, 4);
        // The body is added as raw bytes because count and offset must reach the file exactly as
        // listed.
        writer.AddRawObject(TestImageUser::kClassID, body, pathID++);
    }
    ASSERT_TRUE(writer.WriteToFile(m_Folder.File("sharedassets0.assets"), SerializedFileWriteOptions()));

    CapturedLog log;
    pathID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(pathID);
        int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID("sharedassets0.assets", pathID++);
        TestImageUser* user = dynamic_object_cast<TestImageUser>(ResolveObjectReference(id));
        ASSERT_NE(user, nullptr);
        // With a refused range the object still loads, but its data stays empty.
        EXPECT_EQ(user->m_Data, c.expected);
    }
    // One message for each case expected to be empty; the first two cases fit and log nothing.
    EXPECT_EQ(log.Count("Resource image data out of bounds"), 5u);
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    SerializedFile* file = manager.SerializedFileOfPath("sharedassets0.assets");
    manager.Unlock();
    // Only the .resG file was written beside the serialized file. It fills the first slot, and the
    // third stays null.
    EXPECT_NE(file->GetResourceImages().images[0], nullptr);
    EXPECT_EQ(file->GetResourceImages().images[2], nullptr);
}

}  // namespace
