// Loading a 50 MB serialized file of small objects: every object read on demand through the
// persistent manager (open, table lookup, creation, binary read, awake), and re-read into live
// objects; the baseline copies the file's bytes with memcpy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "testsupport/EngineSetup.h"

namespace {

// A minimal asset type that exists to fill the benchmark's file. It has a base name, two scalars,
// an array that sets the object's size, and a reference.
class SmallAsset : public NamedObject {
  public:
    static constexpr int kClassID = 210;
    static constexpr const char* kClassName = "SmallAsset";
    typedef NamedObject Super;
    SmallAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        // Ties the class ID to its base, its size and a factory, which is what lets the loader
        // create objects from the ID stored in the file.
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(SmallAsset), &ProduceObject<SmallAsset>,
                           false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    int32_t m_Value = 0;
    float m_Weight = 0;
    std::vector<int32_t> m_Values;
    PPtr<Morva::Object> m_Next;
};

template <class TransferFunction>
void SmallAsset::Transfer(TransferFunction& transfer) {
    // The base fields go first. One template serves both reading and writing, so the order of
    // these calls is the stored order, and changing it changes the format.
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Weight, "m_Weight");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Next, "m_Next");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(SmallAsset)

constexpr size_t kFileBytes = 50u << 20;

struct BenchFile {
    std::string path;
    size_t size = 0;
    int objectCount = 0;
};

// A file of objects of about the given size: a short name, a few values, ints and a reference.
const BenchFile& GetBenchFile(size_t objectBytes) {
    // One file per object size is built on first use and then shared. References into a std::map
    // stay valid when other sizes are added, so returning one is fine.
    static std::map<size_t, BenchFile> files;
    BenchFile& file = files[objectBytes];
    // A path is set just once the file's bytes are ready, so an empty one means this size has not
    // been built yet.
    if (!file.path.empty()) return file;
    testsupport::EngineSetup setup;
    setup.sceneGraph = false;
    setup.messageHandlers = false;
    // Hands over the class registration as a startup step, so SmallAsset is known before the first
    // one is created below.
    setup.registerClasses = [] {
        AddClassLifecycleCallbacks(SmallAsset::kClassID, &SmallAsset::RegisterClass, nullptr, nullptr, nullptr);
    };
    testsupport::StartEngine(setup);

    SmallAsset* prototype = CreateObject<SmallAsset>();
    prototype->SetName("asset");
    // Fills what is left after 48 bytes with 4-byte ints: 80 gives 8 values, 1024 gives 244 and
    // 16384 gives 4084. Sizes of 48 or less get one value, which also keeps the unsigned
    // subtraction from wrapping.
    prototype->m_Values.assign(objectBytes > 48 ? (objectBytes - 48) / 4 : 1, 7);
    std::vector<uint8_t> body;
    WriteObjectToVector(*prototype, body, kReadWriteFromSerializedFile);
    SerializedFileWriter writer;
    // Rounds the body up to a multiple of 16, so 84 bytes count as 96. The stride is used just to
    // work out how many objects make up about 50 MB: at 96 bytes that is 546133.
    size_t stride = (body.size() + 15) / 16 * 16;
    int count = int(kFileBytes / stride);
    // Stores the same serialized body under path IDs 1 to count. The benchmarks depend on this
    // numbering when they ask for i + 1.
    for (int i = 1; i <= count; ++i) writer.AddRawObject(SmallAsset::kClassID, body, i);
    DestroySingleObject(prototype);
    std::vector<uint8_t> bytes;
    writer.Write(bytes, SerializedFileWriteOptions());
    // The process ID and object size keep files of parallel runs and of different sizes apart.
    file.path = "/tmp/morva-serialization-bench-" + std::to_string(getpid()) + "-" + std::to_string(objectBytes);
    WriteBytesToFile(bytes.data(), bytes.size(), file.path);
    file.size = bytes.size();
    file.objectCount = count;
    return file;
}

void DestroyLoaded(PersistentManager& manager, const std::string& name) {
    std::set<int32_t> ids;
    // Collects the IDs before destroying anything, so the manager's records are not walked while
    // objects disappear. The lookup below skips IDs that no longer have an object.
    manager.CollectLoadedInstanceIDsOfPath(name, ids);
    for (int32_t id : ids)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroySingleObject(object);
}

void BM_LoadEveryObject(benchmark::State& state) {
    const BenchFile& file = GetBenchFile(size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A new manager for each iteration makes every pass start with nothing loaded. This and
        // the ID mapping are done with the clock stopped.
        CreatePathNamePersistentManager(2);
        PersistentManager& manager = *GetPersistentManager();
        std::vector<int32_t> ids(size_t(file.objectCount));
        for (int i = 0; i < file.objectCount; ++i)
            ids[size_t(i)] = manager.InstanceIDForPathAndPathID(file.path, i + 1);
        state.ResumeTiming();
        // The timed part: resolving an ID whose object is not in memory makes the manager load it
        // from the file.
        for (int32_t id : ids) benchmark::DoNotOptimize(ResolveObjectReference(id));
        state.PauseTiming();
        // Must come before the manager is destroyed, because the manager supplies the list of
        // loaded objects.
        DestroyLoaded(manager, file.path);
        DestroyPersistentManager();
        // Restarts the clock before the loop goes round, so each iteration begins and ends with
        // timing on.
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}
// The arguments are object sizes in bytes for files of similar total size, so they trade object
// count against object size. Real time is used so that waiting on the file counts as well.
BENCHMARK(BM_LoadEveryObject)->Arg(80)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReloadEveryObject(benchmark::State& state) {
    const BenchFile& file = GetBenchFile(size_t(state.range(0)));
    CreatePathNamePersistentManager(2);
    PersistentManager& manager = *GetPersistentManager();
    // Loaded once before timing and kept alive, so the loop below measures reading into existing
    // objects without creation or destruction.
    std::vector<Morva::Object*> objects;
    for (int i = 0; i < file.objectCount; ++i)
        objects.push_back(ResolveObjectReference(manager.InstanceIDForPathAndPathID(file.path, i + 1)));
    for (auto _ : state)
        for (Morva::Object* object : objects) manager.ReloadFromDisk(object);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    DestroyLoaded(manager, file.path);
    DestroyPersistentManager();
}
BENCHMARK(BM_ReloadEveryObject)->Arg(80)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyBaseline(benchmark::State& state) {
    const BenchFile& file = GetBenchFile(size_t(state.range(0)));
    std::vector<uint8_t> source(file.size, 1);
    // Sizing the vector writes zeros through it, so its memory has been touched before the timed
    // copies start.
    std::vector<uint8_t> destination(file.size);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), file.size);
        // Makes the copied bytes count as used, so the compiler can't remove the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
}
BENCHMARK(BM_MemcpyBaseline)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
