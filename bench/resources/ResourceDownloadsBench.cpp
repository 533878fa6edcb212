// Downloaded content reaching the engine from the resource cache folder: eight 1 MiB enciphered
// bundles loaded through the manager's bundle web gatherer (local read, decryption on the thread pool,
// bundle built from memory) against reading the plain bytes and building the bundles from memory; and
// 32 enciphered 256 x 256 images through the raw-image gatherer against loading the plain PNGs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/Config.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/Application.h"
#include "platform/ios/WWW.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Symmetric.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using Pellings::ByteArray;
using RM = Pellings::ResourceManager;

constexpr int kBundles = 8;
constexpr int kImages = 32;
// Game time in seconds. The lambda installed by EnsureDownloadsWorld reads it and Frame moves it
// on by 1/60, so game time depends on frames run and not on how long they took.
double g_benchClock = 100.0;
TimeManager* g_benchTime = nullptr;
DelayedCallManager* g_benchCalls = nullptr;
// Set by EnsureDownloadsWorld; the two plain baselines read their files from here, so they call
// that function first.
std::string g_plainFolder;

// One name serves as the master row's name, the file in the cache folder, the plain copy and the
// index entry, so all four have to come from this function.
std::string BundleName(int i) { return "bench" + std::to_string(i) + ".byte"; }
// The slash puts the images in a subfolder, which has to exist under both the cache and the plain
// folder before WriteFile runs, since an ofstream creates no folders.
std::string ImageName(int i) { return "benchimg/" + std::to_string(i) + ".pb"; }

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read back at once.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the plain bytes by value because it pads them; the caller's copy stays unpadded for the
// plain folder and the size columns.
std::vector<uint8_t> Encipher(std::vector<uint8_t> plain, const std::string& key) {
    // PaddingMode::None accepts whole blocks only, so the data is filled with zeros up to a
    // multiple of 32. For example 1000001 bytes become 31251 blocks, or 1000032 bytes, while a
    // length that is already a multiple stays as it is.
    plain.resize((plain.size() + 31) / 32 * 32, 0);
    auto cipher = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::Rijndael);
    // 256 bits is the 32-byte block that the rounding above assumes; the two have to change
    // together.
    cipher->SetBlockSize(256);
    cipher->SetKey(managed::crypto::AsBytes(key));
    cipher->SetMode(managed::crypto::CipherMode::ECB);
    cipher->SetPadding(managed::crypto::PaddingMode::None);
    managed::crypto::Bytes out;
    cipher->CreateEncryptor()->TransformFinalBlock(managed::crypto::ByteView(plain.data(), plain.size()), out);
    return out;
}

// An uncompressed bundle stream of about 1 MiB: one text asset.
std::vector<uint8_t> MegabyteBundle(int seed) {
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    Morva::TextAsset* text = CreateObject<Morva::TextAsset>();
    text->SetName("payload");
    std::string contents(1000 * 1024, 'a');
    // Steps seven letters at a time and shifts the start by the seed: seed 0 gives a, h, o, v, c
    // and seed 1 gives b, i, p, w, d. The eight bundles therefore differ in content.
    for (size_t i = 0; i < contents.size(); ++i) contents[i] = char('a' + (i * 7 + size_t(seed)) % 26);
    text->SetScriptText(contents);
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(text);
    // Index 0 and size 1 select the single slot of m_PreloadTable filled below, which points at
    // the text asset.
    info.preloadIndex = 0;
    info.preloadSize = 1;
    bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(text));
    bundle->m_Container.emplace("payload", info);
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    SerializedFileWriter writer;
    // The bundle is written under 1 and the text under 2; the two numbers have to differ within
    // one file.
    writer.AddObject(*bundle, 1);
    writer.AddObject(*text, 2);
    std::vector<uint8_t> file;
    writer.Write(file, SerializedFileWriteOptions());
    // The writer was handed references to both objects, so they are destroyed only after Write has
    // filled the file.
    DestroySingleObject(bundle);
    DestroySingleObject(text);
    std::vector<uint8_t> stream;
    BundleStreamOptions options;
    // Without compression the stream keeps roughly the size of its text, 1024000 bytes plus
    // headers, so the loads really move that much data.
    options.compressed = false;
    // The seed in the inner file name keeps the bundles apart when several are loaded at the same
    // time.
    WriteBundleStream({BundleStreamFile{"CAB-bench" + std::to_string(seed), file}}, options, &stream, nullptr);
    return stream;
}

std::vector<uint8_t> Png256(int seed) {
    std::vector<uint8_t> rgba(256 * 256 * 4);
    // i >> 2 is the pixel and i & 3 the channel, and the sum wraps at 256. With seed 0, pixel 1
    // gets red 3, green 67, blue 131 and alpha 195; another seed shifts all values by 17 per step.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t((i >> 2) * 3 + size_t(seed) * 17 + (i & 3) * 64);
    std::vector<uint8_t> png;
    EncodeImageToPNG(ImageReference(256, 256, 256 * 4, kTexFormatRGBA32, rgba.data()), png);
    return png;
}

// Plays one player frame by hand. The clock moves first so that the time manager's update sees a
// new time, and the delayed calls run in separate passes around the behaviour updates, with the
// end-of-frame pass last.
void Frame() {
    g_benchClock += 1.0 / 60.0;
    // Blocks until the preload operations queued so far are finished, so bundle loads started in
    // an earlier frame are complete before the behaviours run.
    PreloadQueueInstance().WaitForAllOperations();
    UpdateWebRequests();
    g_benchTime->Update();
    g_benchCalls->Update(kRunStartupFrame);
    GetBehaviourManager().Update();
    g_benchCalls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    g_benchCalls->Update(kRunDynamicFrameRate);
    g_benchCalls->Update(kEndOfFrame);
}

// The engine with a clock, the game assembly, master records of the bundles and images, the manager with
// the bridge's hooks, and the enciphered files indexed in the cache folder (plain copies beside it).
void EnsureDownloadsWorld() {
    // The four benchmarks share one world in one process; whichever runs first builds it and the
    // others return here.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    // A device that already exists is kept. Otherwise the null device stands in, so texture
    // uploads cost no GPU work in either image benchmark.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    char home[] = "/tmp/morva-bench-downloads-XXXXXX";
    // mkdtemp replaces the X characters inside the array, so from here on home holds the real
    // folder name that the later lines use.
    if (::mkdtemp(home) != nullptr) ios::SetHomeDirectory(home);
    InstallLoadingSeams();
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
    SetBaseFolder(home);
    CreatePathNamePersistentManager(2);
    SetGlobalManagerAt(kResourceManager, CreateObject<::ResourceManager>());
    // Installed before the time manager is created, so that its first readings already come from
    // g_benchClock.
    SetTimeManagerClock([](void*) { return g_benchClock; }, nullptr);
    g_benchTime = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    g_benchTime->Reset();
    g_benchTime->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, g_benchTime);
    g_benchCalls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, g_benchCalls);
    g_benchTime->Update();

    const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    ::system(("mkdir -p '" + files + "'").c_str());
    g_plainFolder = std::string(home) + "/plain";
    ::system(("mkdir -p '" + g_plainFolder + "/benchimg'").c_str());
    // The key comes from the game's own configuration, so the files written below can be
    // deciphered by the loading code under test.
    const std::string key = Vantor::Common::Config::get_AssetBundleKey()->ToUTF8();
    SampleData::MasterTable bundles = SampleData::AssetBundleTableColumns();
    SampleData::MasterTable images = SampleData::RawImageTableColumns();
    std::vector<std::vector<uint8_t>> plainBundles, plainImages;
    for (int i = 0; i < kBundles; ++i) {
        plainBundles.push_back(MegabyteBundle(i));
        const std::string size = std::to_string(plainBundles.back().size());
        // Repeats the rounding of Encipher, so the size in the row equals the length of the
        // enciphered file.
        const std::string encrypted = std::to_string((plainBundles.back().size() + 31) / 32 * 32);
        bundles.rows.push_back(
            {std::to_string(i + 1), BundleName(i), "1", "", "", size, encrypted, size, encrypted, ""});
    }
    for (int i = 0; i < kImages; ++i) {
        plainImages.push_back(Png256(i));
        images.rows.push_back({std::to_string(i + 1), "", ImageName(i), "1",
                               std::to_string((plainImages.back().size() + 31) / 32 * 32), ""});
    }
    SampleData::MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    constants.rows.push_back({"db.common_cache_number", "100", ""});
    std::vector<uint8_t> db;
    std::string error;
    SampleData::BuildMasterDatabase({bundles, images, constants}, db, error);
    // The database has to be on disk before the bridge is activated and the manager begins to use
    // its records.
    WriteFile(files + "/_master.db", db);

    Vantor::Common::ResourceManagerBridge::Activate();
    Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
    // Asking the manager's file system for its folder puts the enciphered files where it looks for
    // them.
    const std::string cache = Pellings::FileSystem::get_FSPath()->ToUTF8();
    ::system(("mkdir -p '" + cache + "/benchimg'").c_str());
    for (int i = 0; i < kBundles; ++i) {
        WriteFile(cache + "/" + BundleName(i), Encipher(plainBundles[size_t(i)], key));
        WriteFile(g_plainFolder + "/" + BundleName(i), plainBundles[size_t(i)]);
        // Writing the file is not enough: the index entry tells the manager it is already there.
        // The 1 is the same number as in the master row.
        rmi->Filesystem->AddEntry(System::String::New(BundleName(i)), 1);
    }
    for (int i = 0; i < kImages; ++i) {
        WriteFile(cache + "/" + ImageName(i), Encipher(plainImages[size_t(i)], key));
        WriteFile(g_plainFolder + "/" + ImageName(i), plainImages[size_t(i)]);
        rmi->Filesystem->AddEntry(System::String::New(ImageName(i)), 1);
    }
}

// Requests the paths and runs frames until the manager's queue is empty, then frees what it delivered.
void LoadThroughManager(Pellings::PathList* paths, System::Type* type, benchmark::State& state, int expected) {
    Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
    // The request only queues the work in asyncQueue; the frames run below are what carry it out.
    RM::AddTypedLoadRequest(paths, Pellings::PriorityEnum::Asynchronous, Pellings::LifeTimeEnum::Never, type, nullptr);
    while (rmi->scheduler->asyncQueue->Count() != 0) Frame();
    int delivered = 0;
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* key = (*paths)[i];
        // Bundles are requested with the prefix but stored in the database without it, so
        // "[AB]bench0.byte" is looked up as "bench0.byte".
        if (key->View().starts_with(u"[AB]")) key = Pellings::PluginAssetBundle::WithoutBundlePrefix(key);
        if (Pellings::IItem* item = rmi->DB->Get(key)) {
            ++delivered;
            // A texture entry only lets go of its texture: destroyed here as the baseline destroys its own.
            auto* texture = managed::As<MorvaEngine::Texture2D*>(
                managed::InterfaceCast<Pellings::IData>(Pellings::ItemObject(item))->get_Data());
            // The texture pointer was taken out beforehand because the entry is gone after this.
            // Removal also makes the next iteration load the file again instead of finding it in
            // the database. For bundles the cast gives null and nothing more is destroyed.
            rmi->DB->Remove(item);
            if (texture != nullptr) MorvaEngine::Object::DestroyImmediate(texture);
        }
    }
    // An item that failed to load would shorten the run and flatter the result, so a short count
    // marks the benchmark as failed.
    if (delivered != expected) state.SkipWithError("not every item was delivered");
}

void BM_EncipheredBundlesThroughTheWebGatherer(benchmark::State& state) {
    EnsureDownloadsWorld();
    // Built once outside the timed loop, so the path strings are not part of the measured work.
    auto* paths = managed::New<Pellings::PathList>();
    for (int i = 0; i < kBundles; ++i) paths->Add(System::String::New("[AB]" + BundleName(i)));
    for (auto _ : state)
        LoadThroughManager(paths, managed::TypeOf<Pellings::PluginAssetBundle::AssetBundleCache>(), state, kBundles);
    // Counts 1 MiB per bundle, 8388608 bytes per iteration, in both bundle benchmarks, so their
    // throughput figures compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(kBundles) * (1 << 20));
}
// Decryption runs on pool threads, whose work the main thread's CPU time would miss; wall-clock
// time includes the wait for it.
BENCHMARK(BM_EncipheredBundlesThroughTheWebGatherer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainBundlesFromMemory(benchmark::State& state) {
    EnsureDownloadsWorld();
    for (auto _ : state) {
        for (int i = 0; i < kBundles; ++i) {
            const std::vector<uint8_t> bytes = ReadFile(g_plainFolder + "/" + BundleName(i));
            auto* array = ByteArray::New(int32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), array->begin());
            MorvaEngine::AssetBundleCreateRequest* request = MorvaEngine::AssetBundle::CreateFromMemory(array);
            // The request is asynchronous, so the bundle is asked for only after the preload queue
            // has finished it.
            PreloadQueueInstance().WaitForAllOperations();
            MorvaEngine::AssetBundle* bundle = request->get_assetBundle();
            if (bundle == nullptr)
                state.SkipWithError("no bundle");
            else
                bundle->Unload(false);
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBundles) * (1 << 20));
}
BENCHMARK(BM_PlainBundlesFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncipheredImagesThroughTheRawImageGatherer(benchmark::State& state) {
    EnsureDownloadsWorld();
    auto* paths = managed::New<Pellings::PathList>();
    for (int i = 0; i < kImages; ++i) paths->Add(System::String::New(ImageName(i)));
    for (auto _ : state) LoadThroughManager(paths, managed::TypeOf<MorvaEngine::Texture2D>(), state, kImages);
}
BENCHMARK(BM_EncipheredImagesThroughTheRawImageGatherer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainImagesLoaded(benchmark::State& state) {
    EnsureDownloadsWorld();
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i) {
            const std::vector<uint8_t> bytes = ReadFile(g_plainFolder + "/" + ImageName(i));
            auto* array = ByteArray::New(int32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), array->begin());
            // The 1 x 1 size is only a start: LoadImage gives the texture the decoded image's
            // size.
            auto* texture =
                managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
            if (!texture->LoadImage(array)) state.SkipWithError("no image");
            // Destroyed at once, so that textures do not pile up over the iterations.
            MorvaEngine::Object::DestroyImmediate(texture);
        }
    }
}
BENCHMARK(BM_PlainImagesLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
