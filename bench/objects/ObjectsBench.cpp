/*
 * Times the object runtime in three areas: creating and destroying objects, finding them by
 * instance ID, and reading and writing them in binary form. Baselines using malloc,
 * std::unordered_map and memcpy show what plain library code costs for similar work. Setup
 * registers the classes once and must run before any object is created; the helper structs call it
 * themselves. Objects made for a benchmark are destroyed when it ends, so they do not stay
 * registered during the next one.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

// A small asset: a name, a few values and a reference (about 40 bytes serialized).
class SmallAsset : public NamedObject {
  public:
    static constexpr int kClassID = 204;
    static constexpr const char* kClassName = "SmallAsset";
    typedef NamedObject Super;
    // Takes a label and a mode and passes both to the base, the signature a type needs to be made
    // through the generic object creation used below.
    SmallAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    // Gives the registry the base class, the size and the producing function. Setup hands this
    // function over as a callback, so it is not called directly.
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(SmallAsset), &ProduceObject<SmallAsset>,
                           false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    int32_t m_Count = 3;
    float m_Speed = 1.5f;
    float m_Scale[3] = {1, 2, 3};
    bool m_Enabled = true;
    PPtr<Morva::Object> m_Target;
};

// One template serves both writing and reading, so the order of the calls is the byte layout.
// Moving a field changes both sides together, but bytes written earlier no longer fit.
template <class TransferFunction>
void SmallAsset::Transfer(TransferFunction& transfer) {
    // The base fields, the name among them, come first, so the fields below start at a position
    // that depends on the name's length.
    Super::Transfer(transfer);
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Scale[0], "x");
    transfer.Transfer(m_Scale[1], "y");
    transfer.Transfer(m_Scale[2], "z");
    transfer.Transfer(m_Enabled, "m_Enabled");
    // Pads after the bool so the reference starts on an aligned position. Reading passes through
    // the same call and skips the same padding.
    transfer.Align();
    transfer.Transfer(m_Target, "m_Target");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(SmallAsset)

void Setup() {
    // The flag makes repeated calls harmless, which matters because every benchmark that creates
    // objects calls this.
    static bool done = false;
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    // Added before InitializeClassRegistry, so that SmallAsset is known when the registry is
    // initialized.
    AddClassLifecycleCallbacks(SmallAsset::kClassID, &SmallAsset::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
}

void BM_CreateDestroyThroughRegistry(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        Morva::Object* object = CreateObjectOfClass(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, 0);
        benchmark::DoNotOptimize(object);
        DestroySingleObject(object);
    }
}
BENCHMARK(BM_CreateDestroyThroughRegistry);

// Allocates as many bytes as the object has but runs no constructor and registers nothing, so it
// is a floor and not an equal.
void BM_CreateDestroyMallocBaseline(benchmark::State& state) {
    for (auto _ : state) {
        void* memory = std::malloc(sizeof(EditorExtension));
        benchmark::DoNotOptimize(memory);
        std::free(memory);
    }
}
BENCHMARK(BM_CreateDestroyMallocBaseline);

constexpr int kLiveObjects = 10000;

// Shuffles the IDs so lookups do not follow creation order, which would favour neighbouring
// memory. The fixed seed gives the same permutation for the same number of objects in both
// benchmarks.
std::vector<int32_t> LookupOrder(const std::vector<Morva::Object*>& objects) {
    std::vector<int32_t> ids;
    for (Morva::Object* object : objects) ids.push_back(object->GetInstanceID());
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    return ids;
}

void BM_InstanceIDLookup(benchmark::State& state) {
    Setup();
    std::vector<Morva::Object*> objects;
    for (int i = 0; i < kLiveObjects; ++i) objects.push_back(CreateObject<EditorExtension>());
    std::vector<int32_t> ids = LookupOrder(objects);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindObjectFromInstanceIDUnlocked(ids[i]));
        // Wraps to the first ID after the last, so any number of iterations stays in range.
        i = (i + 1) % ids.size();
    }
    // Runs after the timed loop, so destroying the 10,000 objects is not part of the figure.
    for (Morva::Object* object : objects) DestroySingleObject(object);
}
BENCHMARK(BM_InstanceIDLookup);

void BM_InstanceIDLookupUnorderedMapBaseline(benchmark::State& state) {
    Setup();
    std::vector<Morva::Object*> objects;
    std::unordered_map<int32_t, Morva::Object*> map;
    for (int i = 0; i < kLiveObjects; ++i) {
        objects.push_back(CreateObject<EditorExtension>());
        // Maps the ID each object really received, so the baseline searches for keys of the same
        // kind and spread as the registry.
        map[objects.back()->GetInstanceID()] = objects.back();
    }
    std::vector<int32_t> ids = LookupOrder(objects);
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(ids[i]);
        // No check for a missing key is needed here: the IDs come from the very objects put into
        // the map.
        benchmark::DoNotOptimize(it->second);
        i = (i + 1) % ids.size();
    }
    for (Morva::Object* object : objects) DestroySingleObject(object);
}
BENCHMARK(BM_InstanceIDLookupUnorderedMapBaseline);

// A table after a battle's churn: objects made in runs of consecutive IDs (a spawned enemy's hierarchy,
// an effect) and destroyed in scattered holes, about 7,000 live, then looked up as references resolve:
// mostly live IDs, some of objects destroyed since and some never given. The baseline map sees the same
// inserts and erases.
struct ChurnedIDs {
    std::vector<Morva::Object*> live;
    // Holds 20,000 IDs: 18,000 live, 1,000 of destroyed objects and 1,000 taken around the next
    // runtime ID, which is 90, 5 and 5 percent.
    std::vector<int32_t> lookups;
    // With a null mirror only the object registry goes through the churn; with a map, each
    // creation and destruction is repeated in it.
    explicit ChurnedIDs(std::unordered_map<int32_t, Morva::Object*>* mirror) {
        Setup();
        // The fixed seed makes both benchmarks go through the same run lengths, holes and lookup
        // order.
        std::mt19937 random(5);
        std::vector<int32_t> erased;
        auto refill = [&] {
            // The size is tested only between runs of 1 to 30 objects, so the list can pass the
            // target: from 6,999 it can reach 7,029.
            while (live.size() < 7000) {
                int run = 1 + int(random() % 30);
                for (int i = 0; i < run; ++i) {
                    live.push_back(CreateObject<EditorExtension>());
                    if (mirror != nullptr) (*mirror)[live.back()->GetInstanceID()] = live.back();
                }
            }
        };
        refill();
        for (int round = 0; round < 40; ++round) {
            // Shuffling before the cut spreads the destroyed half over old and new objects alike,
            // which leaves holes inside the runs of IDs.
            std::shuffle(live.begin(), live.end(), random);
            // Destroys the second half, rounded up: of 7,001 objects, 3,500 stay and 3,501 go. The
            // ID is recorded and erased from the map first, because the object cannot be asked for
            // it after its destruction.
            for (size_t i = live.size() / 2; i < live.size(); ++i) {
                erased.push_back(live[i]->GetInstanceID());
                if (mirror != nullptr) mirror->erase(live[i]->GetInstanceID());
                DestroySingleObject(live[i]);
            }
            // Drops the pointers to destroyed objects before refill appends new ones behind them;
            // otherwise later rounds and the destructor would destroy them twice.
            live.resize(live.size() / 2);
            refill();
        }
        for (int i = 0; i < 18000; ++i) lookups.push_back(live[random() % live.size()]->GetInstanceID());
        for (int i = 0; i < 1000; ++i) lookups.push_back(erased[random() % erased.size()]);
        // Starts from the next runtime ID and goes down in steps of two, at most 9,998 below it.
        for (int i = 0; i < 1000; ++i) lookups.push_back(PeekNextRuntimeInstanceID() - 2 * int32_t(random() % 5000));
        // Mixes the three kinds, so hits and misses arrive interleaved and not in long blocks.
        std::shuffle(lookups.begin(), lookups.end(), random);
    }
    ~ChurnedIDs() {
        for (Morva::Object* object : live) DestroySingleObject(object);
    }
};

void BM_InstanceIDLookupChurned(benchmark::State& state) {
    ChurnedIDs churned(nullptr);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindObjectFromInstanceIDUnlocked(churned.lookups[i]));
        i = (i + 1) % churned.lookups.size();
    }
}
BENCHMARK(BM_InstanceIDLookupChurned);

// Passing the map as mirror fills it during construction, so it has seen the same history as the
// registry when timing starts.
void BM_InstanceIDLookupChurnedUnorderedMapBaseline(benchmark::State& state) {
    std::unordered_map<int32_t, Morva::Object*> map;
    ChurnedIDs churned(&map);
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(churned.lookups[i]);
        // Here missing keys are expected, so the end test is part of the measured work, like the
        // failed lookups on the registry side.
        benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
        i = (i + 1) % churned.lookups.size();
    }
}
BENCHMARK(BM_InstanceIDLookupChurnedUnorderedMapBaseline);

constexpr int kSmallObjects = 50000;

// Creates 50,000 assets and keeps their serialized form with the offsets needed to find each one.
// It owns the objects and destroys them at the end.
struct SmallObjectSet {
    std::vector<SmallAsset*> objects;
    std::vector<uint8_t> bytes;
    std::vector<size_t> offsets;  // object i occupies [offsets[i], offsets[i + 1])
    SmallObjectSet() {
        Setup();
        for (int i = 0; i < kSmallObjects; ++i) {
            SmallAsset* asset = CreateObject<SmallAsset>();
            // Both names are five characters long, so the choice varies the content without
            // varying the size.
            asset->SetName(i % 2 == 0 ? "Asset" : "Other");
            asset->m_Count = i;
            objects.push_back(asset);
        }
        // Fills bytes and offsets once, which the read and memcpy benchmarks rely on.
        Write();
    }
    ~SmallObjectSet() {
        for (SmallAsset* asset : objects) DestroySingleObject(asset);
    }
    // Rebuilds the whole stream from the start. Clearing keeps the vectors' capacity, so repeated
    // calls need not grow them again.
    void Write() {
        bytes.clear();
        offsets.clear();
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(0);
        transfer.SetWriter(writer);
        for (SmallAsset* asset : objects) {
            // Taken before the object is written, so it marks the object's first byte. The
            // alignment after each object puts the next one on an aligned start and counts the
            // padding as part of the current range.
            offsets.push_back(writer.GetPosition());
            asset->TransferBinaryWrite(transfer);
            writer.Align();
        }
        // The extra entry closes the last range, giving 50,001 offsets for 50,000 objects; without
        // it offsets[i + 1] would run past the end for the last object.
        offsets.push_back(writer.GetPosition());
        // Finishes the cached output, so bytes is looked at only after this call.
        writer.CompleteWriting();
    }
};

void BM_BinaryWrite50kSmallObjects(benchmark::State& state) {
    SmallObjectSet set;
    for (auto _ : state) {
        set.Write();
        benchmark::DoNotOptimize(set.bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes.size()));
}
BENCHMARK(BM_BinaryWrite50kSmallObjects)->Unit(benchmark::kMillisecond);

void BM_BinaryRead50kSmallObjects(benchmark::State& state) {
    SmallObjectSet set;
    // Decoded serialized data sits in 102400-byte memory blocks.
    constexpr size_t kBlockSize = 102400;
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    // Cuts the stream into blocks and pads the last one to full size. A stream of 250,000 bytes
    // would give three blocks, the third with 45,200 bytes of data.
    for (size_t at = 0; at < set.bytes.size(); at += kBlockSize) {
        storage.emplace_back(set.bytes.begin() + at, set.bytes.begin() + std::min(set.bytes.size(), at + kBlockSize));
        storage.back().resize(kBlockSize);
    }
    // The pointers are collected after the padding, because resizing a block can move its storage.
    for (auto& block : storage) blocks.push_back(block.data());
    // Receives the real byte count, not the padded one, so the zeros at the end of the last block
    // do not count as data.
    MemoryCacherReadBlocks cache(blocks.data(), set.bytes.size(), kBlockSize);
    for (auto _ : state) {
        // One reader per object, over its own byte range, as a serialized file reads them.
        for (size_t i = 0; i < set.objects.size(); ++i) {
            CachedReader reader;
            // The length is the distance to the next offset, so it covers the object and its
            // padding. The ranges ignore block edges, so an object may lie across two blocks.
            reader.InitRead(cache, set.offsets[i], set.offsets[i + 1] - set.offsets[i]);
            BinaryReadTransfer transfer(0);
            transfer.SetReader(reader);
            // Reads over the existing object, which leaves creation out of the figure. The bytes
            // came from the same object, so the set holds the same values after each pass.
            set.objects[i]->TransferBinaryRead(transfer);
            reader.End();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes.size()));
}
BENCHMARK(BM_BinaryRead50kSmallObjects)->Unit(benchmark::kMillisecond);

// Copies the same serialized bytes in one go, which bounds how fast the read and write benchmarks
// could run if decoding cost nothing.
void BM_MemcpyBaseline(benchmark::State& state) {
    SmallObjectSet set;
    std::vector<uint8_t> target(set.bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), set.bytes.data(), set.bytes.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
