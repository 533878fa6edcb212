/*
 * Puts an in-memory fake behind IPersistentManager and checks the engine code that calls through
 * that interface: reference transfer, loading on demand, and the lookup of global managers.
 * PersistentSeamTest installs the fake before a test and removes it afterwards; ManagerLoadingTest
 * adds a registered manager class on top. Tests fill the fake's maps by hand, call the engine,
 * then read the fake's counters and records to see which requests arrived. Objects made by a test
 * are destroyed in that test, since the fake holds bare pointers and frees nothing.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

// A persistent manager with one file: path IDs map to instance IDs 2 * pathID + 1000.
class FakePersistentManager : public IPersistentManager {
  public:
    std::map<int32_t, Morva::Object*> onDisk;  // instance ID -> object handed out on first read
    // One (instance ID, mode) pair for each MakeObjectUnpersistent call, in call order, so a test
    // can check both the count and the arguments.
    std::vector<std::pair<int32_t, int>> unpersisted;
    std::vector<ManagerInFile> fileObjects;
    int reads = 0;

    Morva::Object* ReadObject(int32_t id) override {
        // Counted before the lookup, so a request for an unknown ID also shows up in reads.
        ++reads;
        auto it = onDisk.find(id);
        if (it == onDisk.end()) return nullptr;
        Morva::Object* object = it->second;
        // An object is handed out once. After the erase IsInstanceIDLoadable answers false for the
        // ID and a second read returns null, so later lookups have to find the object in memory.
        onDisk.erase(it);
        RegisterObjectInIDMapLocked(object);
        return object;
    }
    Morva::Object* ReadObjectThreaded(int32_t id) override { return ReadObject(id); }
    bool IsInstanceIDLoadable(int32_t id) override { return onDisk.count(id) != 0; }
    void MakeObjectUnpersistent(int32_t id, int mode) override { unpersisted.emplace_back(id, mode); }
    // Path 7 of file 0 gives 2 * 7 + 1000 = 1014. Path 0 or a nonzero file ID gives 0, the null
    // reference.
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override {
        return fileID == 0 && pathID != 0 ? 2 * pathID + 1000 : 0;
    }
    // Inverse of the mapping above: 1014 gives (1014 - 1000) / 2 = 7. IDs up to 1000, negative
    // run-time IDs among them, give the null pair {0, 0}.
    FileIdentifierPair InstanceIDToFileIDAndPathID(int32_t id) override {
        if (id > 1000) return FileIdentifierPair{0, (id - 1000) / 2};
        return FileIdentifierPair{0, 0};
    }
    void Lock() override {}
    void Unlock() override {}
    bool CollectObjectsInFile(const char*, std::vector<ManagerInFile>& out) override {
        // The path is ignored and earlier contents of the output are replaced, not appended to.
        out = fileObjects;
        return true;
    }
    void ReserveInstanceIDsBelow(int32_t) override {}
};

struct Holder {
    PPtr<Morva::Object> a;
    PPtr<Morva::Object> b;
    MORVA_DECLARE_SERIALIZE(Holder)
};
template <class TransferFunction>
void Holder::Transfer(TransferFunction& transfer) {
    transfer.Transfer(a, "a");
    transfer.Transfer(b, "b");
}

class PersistentSeamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureObjectModelForTests();
        SetPersistentManagerInterface(&fake);
    }
    // The fake is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first or it would dangle.
    void TearDown() override { SetPersistentManagerInterface(nullptr); }
    FakePersistentManager fake;
};

TEST_F(PersistentSeamTest, ReferencesTravelAsFileAndPathIDsInSerializedFiles) {
    Holder holder;
    holder.a.SetInstanceID(1000 + 2 * 7);
    holder.b.SetInstanceID(-12);  // a run-time object has no file identity
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(kReadWriteFromSerializedFile);
        transfer.SetWriter(writer);
        holder.Transfer(transfer);
        writer.CompleteWriting();
    }
    int32_t words[4];
    // Each reference takes two 32-bit words, file ID then path ID, so two references make 16
    // bytes: {0, 7} for a and {0, 0} for b.
    ASSERT_EQ(bytes.size(), sizeof(words));
    std::memcpy(words, bytes.data(), sizeof(words));
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 7);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[3], 0);

    Holder back;
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
    transfer.SetReader(reader);
    back.Transfer(transfer);
    reader.End();
    EXPECT_EQ(back.a.GetInstanceID(), 1014);
    // The run-time ID -12 was written as the null pair, so it comes back as 0 and not as -12.
    EXPECT_EQ(back.b.GetInstanceID(), 0);
}

TEST_F(PersistentSeamTest, ReferencesLoadOnDemandAndPersistentObjectsAreDropped) {
    Morva::Object* onDisk = CreateObjectOfClass(18, 2000, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    fake.onDisk[2000] = onDisk;
    EXPECT_TRUE(IsObjectAvailable(2000));
    PPtr<EditorExtension> reference(2000);
    EXPECT_EQ(reference.Get(), onDisk);
    EXPECT_EQ(fake.reads, 1);
    EXPECT_EQ(reference.Get(), onDisk);  // now in memory: no second read
    EXPECT_EQ(fake.reads, 1);
    EXPECT_EQ(ResolveObjectReference(-4), nullptr);  // run-time IDs never ask the files
    EXPECT_EQ(fake.reads, 1);
    // Set by hand because the fake's ReadObject does not mark what it returns. Destroying a
    // persistent object must then report its ID to the manager once, with mode 1.
    onDisk->SetIsPersistent(true);
    DestroySingleObject(onDisk);
    ASSERT_EQ(fake.unpersisted.size(), 1u);
    EXPECT_EQ(fake.unpersisted[0], std::make_pair(2000, 1));
}

TEST_F(PersistentSeamTest, ManagersOfADataFileAreFoundByClass) {
    // Just this object exists; the other IDs below are bare numbers. It is of class 18 although
    // the list records ID 3000 as class 129, which shows that FindManagerInFile goes by the
    // recorded class.
    Morva::Object* first = CreateObjectOfClass(18, 3000, MemoryLabel::BaseObject, 0);
    fake.fileObjects = {{129, 3000}, {18, 3002}, {13, 3004}, {5, 3006}};
    ManagersInFile managers;
    CollectGlobalManagersInFile("mainData", managers);
    ASSERT_EQ(managers.size(), 3u);  // only classes derived from GlobalGameManager, sorted by class
    EXPECT_EQ(managers[0].classID, 5);
    EXPECT_EQ(managers[1].classID, 13);
    EXPECT_EQ(managers[2].classID, 129);
    EXPECT_EQ(FindManagerInFile(managers, 129), first);
    EXPECT_EQ(FindManagerInFile(managers, 78), nullptr);
    DestroySingleObject(first);
}

}  // namespace

namespace {

// Stands in for a global manager on the slot whose class the engine leaves unregistered.
class TestNetworkManager : public GlobalGameManager {
  public:
    static constexpr int kClassID = 205;
    static constexpr const char* kClassName = "NetworkManager";
    TestNetworkManager(MemoryLabel label, int mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override { steps += "R"; }
    void AwakeAfterLoad(int mode) override { steps += "A" + std::to_string(mode); }
    void SetName(const char* name) override { steps += std::string("N") + name; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, GlobalGameManager::kClassID, kClassName, sizeof(TestNetworkManager),
                           &ProduceObject<TestNetworkManager>, false);
    }
    // Log of the calls made on the manager, in order. "RA0NNetworkManager" reads as Reset,
    // AwakeAfterLoad(0), then SetName("NetworkManager").
    std::string steps;
};

int g_Awakened = 0;
// Adds the number behind the queue pointer, so with 3 a total of 3 proves both that the pointer
// was passed through and that the callback ran exactly once.
void AwakenManagers(void* queue) { g_Awakened += *static_cast<int*>(queue); }

class ManagerLoadingTest : public PersistentSeamTest {
  protected:
    void SetUp() override {
        PersistentSeamTest::SetUp();
        RegisterTestClass(TestNetworkManager::kClassID, &TestNetworkManager::RegisterClass);
        InitializeManagerClassIDs();
    }
};

TEST_F(ManagerLoadingTest, AManagerMissingFromTheDataFileIsCreatedFromCode) {
    CapturedLog log;
    // The fake's fileObjects is empty here, so no manager can come from the file.
    std::string result = PlayerLoadGlobalManagers("mainData");
    auto* created = dynamic_object_cast<TestNetworkManager>(GlobalManagerAt(kNetworkManager));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->steps, "RA0NNetworkManager");
    // The engine's own manager classes are not built here: validation names them, in slot order.
    EXPECT_EQ(result.rfind("PlayerLoadGlobalManagers:  Missing PlayerSettings Missing InputManager", 0), 0u);
    // The slot was filled from code before validation, so it must not be listed among the missing
    // ones.
    EXPECT_EQ(result.find("NetworkManager"), std::string::npos);
    DestroySingleObject(created);
    EXPECT_EQ(GlobalManagerAt(kNetworkManager), nullptr);
}

TEST_F(ManagerLoadingTest, AManagerInTheDataFileIsTakenFromIt) {
    Morva::Object* stored = CreateObjectOfClass(TestNetworkManager::kClassID, 4000, MemoryLabel::BaseObject,
                                                kCreateObjectFromNonMainThread);
    fake.onDisk[4000] = stored;
    fake.fileObjects = {{TestNetworkManager::kClassID, 4000}};
    PlayerLoadGlobalManagers("mainData");
    EXPECT_EQ(GlobalManagerAt(kNetworkManager), stored);
    // An empty log means that the path creating managers from code, with its Reset, awake and
    // naming calls, did not touch the stored object.
    EXPECT_EQ(static_cast<TestNetworkManager*>(stored)->steps, "");
    DestroySingleObject(stored);
}

TEST_F(ManagerLoadingTest, RebuildingKeepsTheLowestAddressOfDuplicatesAndReports) {
    Morva::Object* a = CreateObjectOfClass(TestNetworkManager::kClassID, 0, MemoryLabel::BaseObject, 0);
    Morva::Object* b = CreateObjectOfClass(TestNetworkManager::kClassID, 0, MemoryLabel::BaseObject, 0);
    CapturedLog log;
    int queue = 3;
    // The counter is a global and would otherwise carry over a total from an earlier run in the
    // same process.
    g_Awakened = 0;
    RebuildGlobalManagerTable(AwakenManagers, &queue);
    EXPECT_EQ(g_Awakened, 3);
    // The winner is decided by address and not by creation order, so the test has to compute it
    // with std::min.
    EXPECT_EQ(GlobalManagerAt(kNetworkManager), std::min(a, b));
    EXPECT_EQ(log.Count("Multiple managers are loaded of type: NetworkManager"), 1u);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

}  // namespace
