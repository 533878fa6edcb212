// A prefab of a loaded bundle by its short name: the asset-bundle loader (asset-map path from its cache, the
// manager's synchronous request, a pooled spawn given back afterwards) against AssetBundle.Load of the asset
// and Instantiate, destroyed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/Application.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
// The time manager's clock reads this value, and nothing here advances it, so engine time stands
// at 100 seconds throughout both benchmarks.
double g_loaderClock = 100.0;
// Kept for the process's life and never destroyed: a static handle's destructor would run after the
// managed heap is gone at exit.
managed::Handle<MorvaEngine::AssetBundle>& g_loaderBundle = *new managed::Handle<MorvaEngine::AssetBundle>();

// A bundle stream holding one prefab of a root and four children under "default/prefabs/hero".
std::vector<uint8_t> HeroBundle() {
    // Builds live objects, serializes them and destroys them again; only the bytes leave the
    // function. What the benchmarks load is therefore made from the stream, not left over from
    // here.
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    std::vector<Morva::Object*> objects;
    Morva::GameObject* root = Morva::CreateGameObjectWithTransform("Hero");
    objects.push_back(root);
    objects.push_back(root->GetTransform());
    for (int i = 0; i < 4; ++i) {
        Morva::GameObject* child = Morva::CreateGameObjectWithTransform("Part");
        // Parented so that the single call on the root at the end takes the children down too.
        child->GetTransform()->SetParent(root->GetTransform(), false);
        objects.push_back(child);
        objects.push_back(child->GetTransform());
    }
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(root);
    info.preloadIndex = 0;
    // The prefab needs the whole table: a root and four children, each with its transform, make 10
    // entries starting at index 0.
    info.preloadSize = int32_t(objects.size());
    for (Morva::Object* o : objects) bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(o));
    // This key is the path BM_BundleLoadAndInstantiate passes to Load, so the two strings must
    // match.
    bundle->m_Container.emplace("default/prefabs/hero", info);
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    SerializedFileWriter writer;
    writer.AddObject(*bundle, 1);
    for (Morva::Object* o : objects) writer.AddObject(*o);
    std::vector<uint8_t> file;
    writer.Write(file, SerializedFileWriteOptions());
    // Comes after Write, which needs the objects still alive to serialize them.
    DestroySingleObject(bundle);
    DestroyGameObjectHierarchy(*root);
    std::vector<uint8_t> stream;
    BundleStreamOptions options;
    options.compressed = false;
    WriteBundleStream({BundleStreamFile{"CAB-hero", file}}, options, &stream, nullptr);
    return stream;
}

// The engine with the game assembly, master records mapping "Prefabs/Hero" to the bundle "hero", the manager
// with the bridge's hooks and the bundle loaded into it, and the loader's path cache on.
void EnsureLoaderWorld() {
    static bool done = false;
    // Registering classes and installing managers is process-wide work, so later calls return here
    // and both benchmarks share one world.
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    // A writable array, not a string literal, because mkdtemp replaces the X characters in place.
    // The calls below then use the finished name.
    char home[] = "/tmp/morva-bench-loader-XXXXXX";
    if (::mkdtemp(home) != nullptr) ios::SetHomeDirectory(home);
    InstallLoadingSeams();
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
    SetBaseFolder(home);
    CreatePathNamePersistentManager(2);
    SetGlobalManagerAt(kResourceManager, CreateObject<::ResourceManager>());
    // Installed before the time manager is created and reset, so it never starts from the real
    // clock. The lambda captures nothing, which lets it convert to a plain function pointer.
    SetTimeManagerClock([](void*) { return g_loaderClock; }, nullptr);
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time->Reset();
    time->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, time);
    SetGlobalManagerAt(kDelayedCallManager, CreateObjectOfClass(DelayedCallManager::kClassID, 0,
                                                                MemoryLabel::BaseObject, kCreateObjectDefault));
    time->Update();

    // Asked for after the home directory is set, since the persistent path is expected to lie
    // under it. The directory is then created, because an ofstream does not make missing folders.
    const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    ::system(("mkdir -p '" + files + "'").c_str());
    SampleData::MasterTable bundles = SampleData::AssetBundleTableColumns();
    // Cells are given by position, so they must follow the column order of
    // AssetBundleTableColumns. The name "hero" recurs in the asset map row and as the path of the
    // cache entry below, and ties the three together.
    bundles.rows.push_back({"1", "hero", "1", "", "", "100", "128", "100", "128", ""});
    SampleData::MasterTable map = SampleData::AssetMapTableColumns();
    // Maps the asset path to its bundle. The benchmark asks for "Hero" alone, the last part of
    // this path.
    map.rows.push_back({"1", "hero", "Prefabs/Hero", std::nullopt});
    SampleData::MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    constants.rows.push_back({"db.common_cache_number", "100", ""});
    std::vector<uint8_t> db;
    std::string error;
    SampleData::BuildMasterDatabase({bundles, map, constants}, db, error);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the bridge is activated.
    std::ofstream(files + "/_master.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.size()));

    Vantor::Common::ResourceManagerBridge::Activate();
    const std::vector<uint8_t> stream = HeroBundle();
    auto* bytes = managed::Array<uint8_t>::New(int32_t(stream.size()));
    std::copy(stream.begin(), stream.end(), bytes->begin());
    MorvaEngine::AssetBundleCreateRequest* request = MorvaEngine::AssetBundle::CreateFromMemory(bytes);
    // The bundle is created by a queued request; waiting here makes sure that it has finished
    // before its result is read.
    PreloadQueueInstance().WaitForAllOperations();
    // The handle is what BM_BundleLoadAndInstantiate loads from, so both benchmarks use the same
    // loaded bundle.
    g_loaderBundle.Reset(request->get_assetBundle());
    auto* entry = managed::New<Pellings::PluginAssetBundle::AssetBundleCache>();
    // Entered under the bundle's name from the master rows, so a request for "hero" can be met by
    // the bundle already in memory.
    entry->set_Path(System::String::New("hero"));
    entry->set_Data(g_loaderBundle.Get());
    entry->set_LifeTime(Pellings::LifeTimeEnum::Never);
    Pellings::ResourceManagerImpl::get_Instance()->DB->Add(static_cast<Pellings::IItem*>(entry));
    // Comes last, once the database file, the bridge and the cached bundle are all in place.
    Vantor::Common::AssetBundleLoader::CacheStart();
}

void BM_LoaderLoadGameObjectByShortName(benchmark::State& state) {
    EnsureLoaderWorld();
    // Made once, so creating the managed string is not part of the measured time.
    System::String* name = System::String::New("Hero");
    for (auto _ : state) {
        MorvaEngine::GameObject* go = Vantor::Common::AssetBundleLoader::LoadGameObject(
            name, nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Medium);
        if (go == nullptr) {
            // The library wants the loop left explicitly after an error is reported, hence the
            // break. It also keeps a null instance from reaching Unspawn.
            state.SkipWithError("no instance");
            break;
        }
        // Giving the instance back in the same pass lets the next one take it from the pool.
        // Without it, instances would pile up and each pass would measure a fresh creation.
        Pellings::ResourceManager::Unspawn(go);
    }
}
BENCHMARK(BM_LoaderLoadGameObjectByShortName)->Unit(benchmark::kMicrosecond);

void BM_BundleLoadAndInstantiate(benchmark::State& state) {
    EnsureLoaderWorld();
    System::String* path = System::String::New("default/prefabs/hero");
    for (auto _ : state) {
        // Inside the timed loop on purpose: the lookup by path counts here just as the name lookup
        // counts for the loader.
        MorvaEngine::Object* prefab = g_loaderBundle->Load(path);
        auto* go = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(prefab));
        if (go == nullptr) {
            state.SkipWithError("no instance");
            break;
        }
        // Destroys the clone within the pass, so its removal is timed and none are left over. No
        // frame runs in this loop that could carry out a deferred destroy.
        MorvaEngine::Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_BundleLoadAndInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
