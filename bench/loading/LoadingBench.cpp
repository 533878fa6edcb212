// Level load of 10k objects (5000 game objects with their transforms): the preload queue's
// additive load (read on the loading thread, integrated and awakened on the main thread) against
// reading every object on demand on the main thread, and a memcpy of the file's bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "testsupport/PlayerSetup.h"

namespace {

constexpr int kGameObjects = 5000;

// The level on disk plus a copy of its bytes. The folder doubles as the mark that GetLevelFile has
// already run.
struct LevelFile {
    std::string folder;
    std::string name = "level1";
    std::vector<uint8_t> bytes;
};

// Builds the level on the first call and returns the same one afterwards. It also starts the
// object model and creates the persistent manager, so each benchmark calls it before touching the
// queue or the manager.
const LevelFile& GetLevelFile() {
    static LevelFile file;
    if (!file.folder.empty()) return file;
    testsupport::StartPlayerObjectModel();
    // A writable array, because mkdtemp replaces the X characters in place and returns a pointer
    // to the same buffer.
    char pattern[] = "/tmp/morva-loading-bench-XXXXXX";
    file.folder = mkdtemp(pattern);
    SetBaseFolder(file.folder);
    CreatePathNamePersistentManager(2);
    SerializedFileWriter writer;
    std::vector<Morva::GameObject*> objects;
    for (int i = 0; i < kGameObjects; ++i) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Node");
        // Each game object is followed by its transform, which gives 10,000 objects for 5,000
        // nodes. The on-demand benchmark walks path IDs 1 to 10,000 to reach them.
        writer.AddObject(*go);
        writer.AddObject(*go->GetTransform());
        objects.push_back(go);
    }
    writer.WriteToFile(file.folder + "/" + file.name, SerializedFileWriteOptions());
    // The originals have to live until the file is written. They are then destroyed, so that the
    // benchmarks start without them in memory.
    for (Morva::GameObject* go : objects) DestroyObjectImmediate(go);
    std::string text;
    ReadStringFromFile(&text, file.folder + "/" + file.name);
    file.bytes.assign(text.begin(), text.end());
    return file;
}

// Puts the process back to its state before a load. The IDs are collected first and each is looked
// up again just before use, so an object that went away with an earlier one is skipped.
void DestroyLoadedLevel() {
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(Morva::GameObject::kClassID, &ids, false);
    for (int32_t id : ids)
        if (Morva::Object* go = FindObjectFromInstanceID(id)) DestroyObjectImmediate(go);
}

void BM_PreloadQueueAdditiveLevelLoad(benchmark::State& state) {
    const LevelFile& file = GetLevelFile();
    PreloadManager& queue = PreloadQueueInstance();
    for (auto _ : state) {
        PreloadLevelOperation* operation =
            PreloadLevelOperation::LoadLevel(file.name, "", 1, PreloadLevelOperation::kLoadLevelAdditive, false);
        // Blocks until the queued load has finished, so the iteration covers the whole load and
        // not just the request. Cleaning up afterwards is kept out of the timing.
        queue.WaitForAllOperations();
        operation->Release();
        state.PauseTiming();
        DestroyLoadedLevel();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kGameObjects);
}
// Real time is needed because part of the work runs on the loading thread, which the main thread's
// CPU time would not include.
BENCHMARK(BM_PreloadQueueAdditiveLevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every object read on demand on the main thread (open, read, awake one by one).
void BM_MainThreadLoadEveryObject(benchmark::State& state) {
    const LevelFile& file = GetLevelFile();
    PersistentManager& manager = *GetPersistentManager();
    for (auto _ : state) {
        for (int pathID = 1; pathID <= 2 * kGameObjects; ++pathID)
            benchmark::DoNotOptimize(ResolveObjectReference(manager.InstanceIDForPathAndPathID(file.name, pathID)));
        state.PauseTiming();
        DestroyLoadedLevel();
        // Forgetting the path IDs and unloading the stream make the next iteration open and read
        // the file again, instead of profiting from what this one left behind.
        manager.ForgetPathIDsOfPath(file.name);
        manager.UnloadStream(file.name);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kGameObjects);
}
BENCHMARK(BM_MainThreadLoadEveryObject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyLevelBytes(benchmark::State& state) {
    const LevelFile& file = GetLevelFile();
    // Allocated once outside the loop, so that only the copy is timed.
    std::vector<uint8_t> copy(file.bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.bytes.data(), file.bytes.size());
        benchmark::ClobberMemory();
    }
    // Counts the level's 10,000 objects although only bytes are moved, so the rate can be set
    // beside those of the two loads.
    state.SetItemsProcessed(state.iterations() * 2 * kGameObjects);
    state.SetBytesProcessed(state.iterations() * int64_t(file.bytes.size()));
}
BENCHMARK(BM_MemcpyLevelBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
