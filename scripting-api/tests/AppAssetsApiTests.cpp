/*
 * Drives the managed application, resource, asset bundle, layer, screen and device calls and
 * checks the results against the native managers and records behind them. AssetsApiTest gives a
 * test a temporary data folder, a persistent manager and the loading seams; the level and resource
 * fixtures add the manager table and a filled resource manager. Loads go into the preload queue,
 * so a test runs the queue to its end before it reads the outcome, unless the operation is
 * expected to finish at once. Much of the state is process-wide, and tests that change it put it
 * back or reset it before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/bindings/UserAuthorization.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace AppAssetsApiSuite {
using namespace MorvaEngine;

using managedtest::S;
using managedtest::U;

using scriptingtest::ScriptingLog;

// The contents carry their own length, so zero bytes inside them survive into the asset.
Morva::TextAsset* MakeText(const char* name, const std::string& contents) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    asset->SetName(name);
    asset->SetScriptText(contents);
    return asset;
}

MorvaEngine::Object* Wrapper(Morva::Object* object) {
    return static_cast<MorvaEngine::Object*>(GetScriptingWrapper(object));
}

// A data folder with a persistent manager and the loading queue.
class AssetsApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        InstallLoadingSeams();
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // picked.
        char pattern[] = "/tmp/morva-assets-api-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        SetBaseFolder(m_Folder);
        CreatePathNamePersistentManager(2);
        std::vector<int32_t> live;
        // Objects that are still alive keep their instance IDs while a new persistent manager
        // starts. The last ID in the list is taken as the highest: if it is 100, everything below
        // 102 is reserved and won't be given to objects loaded from files.
        FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
        if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
    }
    // The order matters: the loading queue goes first so that no load is running while objects
    // vanish, then the objects and managers, then the persistent manager, and last the folder its
    // files live in.
    void TearDown() override {
        DestroyPreloadManager();
        // Objects are remembered by instance ID rather than by pointer, so one that the test
        // already destroyed is simply not found and is skipped.
        for (int32_t id : m_Owned)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object);
        for (int slot : {int(kBuildSettings), int(kResourceManager)}) {
            if (Morva::Object* manager = GlobalManagerAt(slot)) DestroySingleObject(manager);
            // A cleared slot keeps the next test from finding a pointer to a destroyed manager.
            SetGlobalManagerAt(slot, nullptr);
        }
        GetLevelState().Reset(-1);
        DestroyPersistentManager();
        DeleteFileOrDirectory(m_Folder);
    }
    // Hands an object to TearDown for destruction and returns it unchanged, so it can wrap the
    // expression that creates it.
    template <class T>
    T* Own(T* object) {
        m_Owned.push_back(object->GetInstanceID());
        return object;
    }
    // Writes the objects to a file in the data folder and then destroys them, so a later load has
    // to read them back from disk. The caller must not use the pointers afterwards.
    void WriteFile(const std::string& name, const std::vector<Morva::Object*>& objects) {
        SerializedFileWriter writer;
        for (Morva::Object* object : objects) writer.AddObject(*object);
        ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + name, SerializedFileWriteOptions()));
        for (Morva::Object* object : objects) DestroySingleObject(object);
    }
    std::string m_Folder;
    std::vector<int32_t> m_Owned;
};

// --- Levels -----------------------------------------------------------------------------------

// A replacing level load rebuilds the manager table by class and collects unused assets from its
// roots: for the test the table knows its classes (as in the player), and afterwards the world's
// table comes back as it was; managers the loads made from code are destroyed.
class LevelApiTest : public AssetsApiTest {
  protected:
    void SetUp() override {
        AssetsApiTest::SetUp();
        // A copy of the whole table by value, taken before the class IDs are filled in, so that it
        // holds the table exactly as the world left it.
        m_Saved = GetGlobalManagerTable();
        InitializeManagerClassIDs();
    }
    void TearDown() override {
        // A load still under way could put further managers into the table while it is being
        // restored.
        PreloadQueueInstance().WaitForAllOperations();
        GlobalManagerTable& table = GetGlobalManagerTable();
        for (int slot = 0; slot < kManagerCount; ++slot) {
            // A manager that differs from the saved one was put there by the test or its loads and
            // would be lost when the table is overwritten, so it is destroyed here. The build
            // settings are left for the base class, which destroys them itself.
            Morva::Object* manager = table.m_Managers[slot];
            if (manager != nullptr && manager != m_Saved.m_Managers[slot] && slot != kBuildSettings)
                DestroySingleObject(manager);
        }
        // The build settings are carried over the restore; otherwise the base TearDown would find
        // the saved entry in the slot and the test's object would never be destroyed.
        Morva::Object* build = table.m_Managers[kBuildSettings];
        table = m_Saved;
        table.m_Managers[kBuildSettings] = build;
        AssetsApiTest::TearDown();
    }
    void FinishLoads() { PreloadQueueInstance().WaitForAllOperations(); }
    GlobalManagerTable m_Saved{};
};

TEST_F(LevelApiTest, LevelsLoadByIndexAndByNameInAnyCase) {
    BuildSettings* build = CreateObject<BuildSettings>();
    // The position in this list is the level index: Boot is 0, Title is 1 and Town is 2.
    build->levels = {"Assets/Scenes/Boot.scene", "Assets/Scenes/Title.scene", "Assets/Town/Town.scene"};
    build->AwakeAfterLoad(0);
    SetGlobalManagerAt(kBuildSettings, build);
    // The file number is one less than the level index: Title, level 1, loads from "level0", and
    // Town, level 2, from "level1". No file is written for Boot, which the last part of the test
    // uses.
    WriteFile("level0", {MakeText("title text", "t")});
    WriteFile("level1", {MakeText("town text", "w")});
    EXPECT_EQ(Application::get_levelCount(), 3);

    Application::LoadLevel(S("title"));  // completes with the next frame's loading step
    EXPECT_TRUE(Application::get_isLoadingLevel());
    FinishLoads();
    EXPECT_EQ(Application::get_loadedLevel(), 1);
    EXPECT_EQ(U(Application::get_loadedLevelName()), "Title");

    MorvaEngine::AsyncOperation* operation = Application::LoadLevelAsync(S("TOWN"));
    ASSERT_NE(operation, nullptr);
    // With activation held back the load stops at 0.9 and is not done, which gives the test a
    // stable point to look at.
    operation->set_allowSceneActivation(false);
    // Pumps the queue with a 1 ms pause per round. The limit of 5000 rounds turns a load that
    // never gets there into a failed check instead of a hang.
    for (int i = 0; i < 5000 && operation->get_progress() < 0.9f; ++i) {
        PreloadQueueInstance().UpdatePreloading();
        usleep(1000);
    }
    EXPECT_FLOAT_EQ(operation->get_progress(), 0.9f);
    EXPECT_FALSE(operation->get_isDone());
    // Until activation is allowed, the old level remains the current one.
    EXPECT_EQ(Application::get_loadedLevel(), 1);
    operation->set_priority(3);
    EXPECT_EQ(operation->get_priority(), 3);
    operation->set_allowSceneActivation(true);
    FinishLoads();
    EXPECT_TRUE(operation->get_isDone());
    EXPECT_FLOAT_EQ(operation->get_progress(), 1.0f);
    EXPECT_EQ(Application::get_loadedLevel(), 2);
    EXPECT_EQ(U(Application::get_loadedLevelName()), "Town");

    ScriptingLog reports;
    Application::LoadLevel(99);
    EXPECT_EQ(Application::LoadLevelAsync(S("Town.scene")), nullptr);  // names compare without extension
    EXPECT_EQ(Application::LoadLevelAsync(S("Boot")), nullptr);        // listed, but its file is missing
    EXPECT_FALSE(Application::get_isLoadingLevel());
    // A load by index reports an empty name with that index. A load by name reports the name with
    // the index found for it: -1 for one that is not listed, 0 for Boot.
    EXPECT_EQ(reports.Count("Level '' (99) couldn't be loaded because it has not been added to the build settings."),
              1u);
    EXPECT_EQ(reports.Count("Level 'Town.scene' (-1) couldn't be loaded"), 1u);
    EXPECT_EQ(reports.Count("Level 'Boot' (0) couldn't be loaded"), 1u);
    // Three failed loads leave Town in place.
    EXPECT_EQ(Application::get_loadedLevel(), 2);
}

// --- Resources ----------------------------------------------------------------------------------

class ResourcesApiTest : public AssetsApiTest {
  protected:
    void SetUp() override {
        AssetsApiTest::SetUp();
        m_Resources = CreateObject<ResourceManager>();
        SetGlobalManagerAt(kResourceManager, m_Resources);
        m_Ui = Own(MakeText("ui", "folder file"));
        m_Button = Own(MakeText("button", "b"));
        m_Parts = Own(MakeText("parts", "p"));
        m_Player = Own(Morva::CreateGameObjectWithTransform("Player"));
        // The paths are chosen for the folder tests: "ui" is both a resource and a folder, while
        // "uiparts/x" begins with the same letters without lying below "ui". Its asset is named
        // "parts", so the lists compared later show asset names and not paths.
        m_Resources->AddResource("ui", m_Ui->GetInstanceID());
        m_Resources->AddResource("ui/button", m_Button->GetInstanceID());
        m_Resources->AddResource("uiparts/x", m_Parts->GetInstanceID());
        m_Resources->AddResource("prefabs/player", m_Player->GetInstanceID());
    }
    ResourceManager* m_Resources = nullptr;
    Morva::TextAsset* m_Ui = nullptr;
    Morva::TextAsset* m_Button = nullptr;
    Morva::TextAsset* m_Parts = nullptr;
    Morva::GameObject* m_Player = nullptr;
};

TEST_F(ResourcesApiTest, LoadIgnoresCaseAndAnswersAComponentOfAPrefabForAComponentType) {
    EXPECT_EQ(Resources::Load(S("Prefabs/Player")), Wrapper(m_Player));
    EXPECT_EQ(Resources::Load(S("prefabs/PLAYER")), Wrapper(m_Player));
    // The path leads to a game object. Asked for a component type, the load answers with that
    // component of the prefab.
    EXPECT_EQ(Resources::Load(S("prefabs/player"), managed::TypeOf<MorvaEngine::Transform>()),
              Wrapper(m_Player->GetTransform()));
    EXPECT_EQ(Resources::Load<MorvaEngine::Transform>(S("PREFABS/player")), Wrapper(m_Player->GetTransform()));
    EXPECT_EQ(Resources::Load(S("ui"), managed::TypeOf<MorvaEngine::Transform>()), nullptr);  // a text asset only
    EXPECT_EQ(Resources::Load(S("UI"), managed::TypeOf<MorvaEngine::TextAsset>()), Wrapper(m_Ui));
    // The extension counts as part of the path, so "ui/button.txt" does not find "ui/button".
    EXPECT_EQ(Resources::Load(S("ui/button.txt")), nullptr);
    EXPECT_EQ(Resources::Load(nullptr), nullptr);
    // Gives null even for a path and type that Load answers.
    EXPECT_EQ(Resources::LoadAssetAtPath(S("ui"), managed::TypeOf<MorvaEngine::TextAsset>()), nullptr);

    // A null type raises, while a null path merely gives null.
    System::Exception* noType = managed::CatchManaged([] { Resources::Load(S("ui"), nullptr); });
    ASSERT_NE(dynamic_cast<System::NullReferenceException*>(noType), nullptr);
    EXPECT_EQ(U(noType->get_Message()), "(null)");
    System::Exception* wrongCast = managed::CatchManaged([] { Resources::Load<MorvaEngine::Transform>(S("ui")); });
    EXPECT_EQ(wrongCast, nullptr);  // nothing matched: null casts fine
    System::Exception* emptyPath =
        managed::CatchManaged([] { Resources::GetBuiltinResource(managed::TypeOf<MorvaEngine::TextAsset>(), S("")); });
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(emptyPath), nullptr);
    EXPECT_EQ(U(emptyPath->get_Message()), "Invalid path");
}

// The graphics facts come from the device's capability record; render-texture questions are false
// without render-to-texture, but a format outside 0-20 is refused whatever the device.
TEST_F(AssetsApiTest, GraphicsFactsReadTheCapabilityRecord) {
    // This is the process-wide record itself, not a copy: the changes are seen by the calls under
    // test, and the saved value is written back at the end.
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.fixedVersionString = "OpenGL ES 3.0 Mesa";
    caps.shaderCaps = 30;
    caps.has3DTexture = false;
    caps.hasComputeShaders = true;
    caps.hasRenderToTexture = true;
    caps.npotRenderTextureLevel = 0;
    // The flags are indexed by the format's number; index 2 is the one that ARGBHalf reads below.
    caps.supportsRenderTextureFormat[2] = true;
    EXPECT_EQ(U(SystemInfo::get_graphicsDeviceVersion()), "OpenGL ES 3.0 Mesa");
    EXPECT_EQ(SystemInfo::get_graphicsShaderLevel(), 30);
    EXPECT_FALSE(SystemInfo::get_supports3DTextures());
    EXPECT_TRUE(SystemInfo::get_supportsComputeShaders());
    EXPECT_TRUE(SystemInfo::get_supportsRenderTextures());
    EXPECT_FALSE(SystemInfo::get_supportsImageEffects());  // no non-power-of-two render textures
    // Image effects need render-to-texture and a non-zero level here: the answer was false at 0
    // and turns true at 1 with nothing else changed.
    caps.npotRenderTextureLevel = 1;
    EXPECT_TRUE(SystemInfo::get_supportsImageEffects());
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB32));
    // Overrides the format flags: ARGBHalf is still marked as supported but now answers false.
    caps.hasRenderToTexture = false;
    EXPECT_FALSE(SystemInfo::get_supportsRenderTextures());
    EXPECT_FALSE(SystemInfo::get_supportsImageEffects());
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
    // The two values just outside the accepted range of 0 to 20.
    for (int32_t format : {21, -1}) {
        System::Exception* refused = managed::CatchManaged(
            [format] { SystemInfo::SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(format)); });
        ASSERT_NE(dynamic_cast<System::ArgumentException*>(refused), nullptr) << format;
        EXPECT_EQ(U(refused->get_Message()),
                  "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    }
    caps = saved;
}

TEST_F(ResourcesApiTest, LoadAllCoversTheFolderAndWhatIsBelowItOnly) {
    struct Case {
        const char* folder;
        std::vector<std::string> names;
    };
    // "ui" takes the resource of that exact name and what lies below it, while a trailing slash
    // leaves out the resource itself. "uip" is only part of a name and matches nothing, and the
    // empty folder covers all. The player prefab is absent from the last list because the type
    // asked for is TextAsset. The comparison also depends on the order.
    const Case cases[] = {
        {"ui", {"ui", "button"}},  {"UI/", {"button"}},  // below the folder only
        {"ui/button", {"button"}}, {"uip", {}},         {"", {"ui", "button", "parts"}},
    };
    for (const Case& c : cases) {
        // Names the folder in any failure message, since all cases share the same checks.
        SCOPED_TRACE(c.folder);
        managed::Array<MorvaEngine::TextAsset*>* found = Resources::LoadAll<MorvaEngine::TextAsset>(S(c.folder));
        ASSERT_NE(found, nullptr);
        std::vector<std::string> names;
        for (int32_t i = 0; i < found->Length(); ++i) names.push_back(U((*found)[i]->get_name()));
        EXPECT_EQ(names, c.names);
    }
    // Every resource matches Object; the prefab also answers for its transform.
    EXPECT_EQ(Resources::LoadAll(S(""), managed::TypeOf<MorvaEngine::Object>())->Length(), 4);
    EXPECT_EQ(Resources::LoadAll(S("prefabs"), managed::TypeOf<MorvaEngine::Transform>())->Length(), 1);
    // Null in gives null out, not an empty array.
    EXPECT_EQ(Resources::ConvertObjects<MorvaEngine::TextAsset>(nullptr), nullptr);
}

TEST_F(ResourcesApiTest, LoadAsyncOfAMissingPathIsDoneAtOnceAndOfAPathFindsItsAsset) {
    MorvaEngine::ResourceRequest* missing = Resources::LoadAsync(S("nothing/here"));
    ASSERT_NE(missing, nullptr);
    // Read without running the queue: a missing path gives a finished request, so a script that
    // waits on it goes straight on and finds a null asset.
    EXPECT_TRUE(missing->get_isDone());
    EXPECT_FLOAT_EQ(missing->get_progress(), 1.0f);
    EXPECT_EQ(missing->get_asset(), nullptr);

    MorvaEngine::ResourceRequest* request =
        Resources::LoadAsync(S("UI/Button"), managed::TypeOf<MorvaEngine::TextAsset>());
    // A path that exists goes through the queue, which has to be run before the result is read.
    PreloadQueueInstance().WaitForAllOperations();
    EXPECT_TRUE(request->get_isDone());
    EXPECT_EQ(request->get_asset(), Wrapper(m_Button));
}

// --- Asset bundles from memory -------------------------------------------------------------------

std::vector<uint8_t> BundleStream(const std::string& fileName) {
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    // The explicit length of 9 keeps the zero byte: 4 characters, the zero and 4 more. Without it
    // the text would end after "line".
    Morva::TextAsset* hero = MakeText("hero text", std::string("line\0more", 9));
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(hero);
    // The asset's preload range starts at 0 and covers one entry, which is the hero pushed into
    // the preload table just below.
    info.preloadIndex = 0;
    info.preloadSize = 1;
    bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(hero));
    // The container key is in lower case; the test looks it up as "HERO" as well.
    bundle->m_Container.emplace("hero", info);
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    SerializedFileWriter writer;
    writer.AddObject(*bundle, 1);
    writer.AddObject(*hero, 2);
    std::vector<uint8_t> file;
    EXPECT_TRUE(writer.Write(file, SerializedFileWriteOptions()));
    // The originals go away once they are written, so whatever the test gets from the bundle was
    // read from the stream.
    DestroySingleObject(bundle);
    DestroySingleObject(hero);
    std::vector<BundleStreamFile> files(1);
    files[0].name = fileName;
    files[0].data = file;
    std::vector<uint8_t> stream;
    std::string error;
    BundleStreamOptions options;
    options.compressed = false;  // stored: the test is about the API, not the decoder
    EXPECT_TRUE(WriteBundleStream(files, options, &stream, &error)) << error;
    return stream;
}

// Copies the bytes into a managed array, whose length is a 32-bit integer, so the data must stay
// below 2 GB.
managed::Array<uint8_t>* Bytes(const std::vector<uint8_t>& data) {
    auto* bytes = managed::Array<uint8_t>::New(int32_t(data.size()));
    for (size_t i = 0; i < data.size(); ++i) (*bytes)[int32_t(i)] = data[i];
    return bytes;
}

TEST_F(AssetsApiTest, BundleFromMemoryLoadsAssetsThatOutliveUnloadWithoutObjects) {
    EXPECT_EQ(MorvaEngine::AssetBundle::CreateFromMemory(nullptr), nullptr);
    MorvaEngine::AssetBundleCreateRequest* request =
        MorvaEngine::AssetBundle::CreateFromMemory(Bytes(BundleStream("CAB-api-hero")));
    ASSERT_NE(request, nullptr);
    // The request exists at once, but its bundle is there only after the queue has run.
    PreloadQueueInstance().WaitForAllOperations();
    ASSERT_TRUE(request->get_isDone());
    MorvaEngine::AssetBundle* bundle = request->get_assetBundle();
    ASSERT_NE(bundle, nullptr);

    MorvaEngine::TextAsset* hero =
        static_cast<MorvaEngine::TextAsset*>(bundle->Load(S("HERO"), managed::TypeOf<MorvaEngine::TextAsset>()));
    ASSERT_NE(hero, nullptr);
    // Looking it up by name and asking for the main asset give the same managed object.
    EXPECT_EQ(bundle->get_mainAsset(), hero);
    // The name exists but the type doesn't fit, which gives null rather than an error.
    EXPECT_EQ(bundle->Load(S("hero"), managed::TypeOf<MorvaEngine::Transform>()), nullptr);
    // The text ends at the zero byte, while the byte array keeps all 9 bytes.
    EXPECT_EQ(U(hero->get_text()), "line");
    EXPECT_EQ(hero->get_bytes()->Length(), 9);

    MorvaEngine::AssetBundleRequest* again = bundle->LoadAsync(S("hero"), managed::TypeOf<MorvaEngine::TextAsset>());
    EXPECT_TRUE(again->get_isDone());  // already in memory
    EXPECT_EQ(again->get_asset(), hero);

    bundle->Unload(false);
    // The managed object is still there but converts to false, because its native bundle is gone.
    EXPECT_FALSE(MorvaEngine::Object::op_Implicit(bundle));
    ASSERT_TRUE(MorvaEngine::Object::op_Implicit(hero));  // kept, no longer tied to the bundle
    EXPECT_EQ(U(hero->get_text()), "line");
    System::Exception* gone = managed::CatchManaged([&] { bundle->get_mainAsset(); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(gone), nullptr);
    // The finished request raises too: it looks its asset up through the bundle, although the
    // asset itself is still alive.
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged([&] { again->get_asset(); })),
              nullptr);
    // After Unload(false) nothing else destroys the asset, so the test has to do it.
    DestroyObjectImmediate(ScriptingObjectToObject(hero));
}

TEST_F(AssetsApiTest, BadBundleBytesCompleteAtOnceWithoutABundle) {
    ScriptingLog reports;
    const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0};
    MorvaEngine::AssetBundleCreateRequest* request =
        MorvaEngine::AssetBundle::CreateFromMemory(Bytes(std::vector<uint8_t>(std::begin(junk), std::end(junk))));
    ASSERT_NE(request, nullptr);
    // Checked without running the queue: bytes that can't be parsed give a request that is already
    // finished, with a report in the log and a null bundle.
    EXPECT_TRUE(request->get_isDone());
    EXPECT_FLOAT_EQ(request->get_progress(), 1.0f);
    EXPECT_EQ(request->get_assetBundle(), nullptr);
    EXPECT_EQ(reports.Count("Error parsing asset bundle"), 1u);
}

TEST_F(AssetsApiTest, AnOperationHandleWithoutANativeOperationRaisesGetRef) {
    // A handle made straight from script has no native operation behind it.
    auto* handle = managed::New<MorvaEngine::AsyncOperation>();
    // The unary plus turns each captureless lambda into a plain function pointer, so that all
    // three share one type and can stand in one list.
    for (auto call : {+[](MorvaEngine::AsyncOperation* h) { h->get_isDone(); },
                      +[](MorvaEngine::AsyncOperation* h) { h->get_progress(); },
                      +[](MorvaEngine::AsyncOperation* h) { h->set_allowSceneActivation(false); }}) {
        System::Exception* raised = managed::CatchManaged([&] { call(handle); });
        ASSERT_NE(dynamic_cast<System::NullReferenceException*>(raised), nullptr);
        EXPECT_EQ(U(raised->get_Message()), "GetRef");
    }
    // The handle's reference goes with its finalizer.
    PreloadLevelOperation* operation = CreateCompletedLevelOperation();
    // Adds a reference for the test, so that the operation can still be examined once the handle
    // has dropped its own.
    operation->Retain();
    {
        auto* owner = managed::New<MorvaEngine::AsyncOperation>();
        // The handle takes over the reference from creation and adds none. The cast to the base
        // class comes first because the handle reads the address back as a Morva::AsyncOperation.
        owner->m_Ptr = reinterpret_cast<intptr_t>(static_cast<Morva::AsyncOperation*>(operation));
        EXPECT_TRUE(owner->get_isDone());
        owner->Finalize();
        // Finalizing releases the operation and clears the pointer. Of the two references one is
        // left, the test's own, and Release gives it up last.
        EXPECT_EQ(owner->m_Ptr, 0);
    }
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
}

// --- Text assets and layers ------------------------------------------------------------------------

TEST_F(AssetsApiTest, TextStopsAtAZeroByteAndBytesKeepEverything) {
    Morva::TextAsset* native = Own(MakeText("table", std::string("ab\0cd", 5)));
    auto* asset = static_cast<MorvaEngine::TextAsset*>(Wrapper(native));
    EXPECT_EQ(U(asset->get_text()), "ab");
    EXPECT_EQ(U(asset->ToString()), "ab");
    managed::Array<uint8_t>* bytes = asset->get_bytes();
    ASSERT_EQ(bytes->Length(), 5);
    EXPECT_EQ((*bytes)[2], 0);
    EXPECT_EQ((*bytes)[4], 'd');
    // Hidden objects and assets are found too.
    native->SetHideFlags(kHideAndDontSave);
    managed::ArrayBase* all = Resources::FindObjectsOfTypeAll(managed::TypeOf<MorvaEngine::TextAsset>());
    ASSERT_NE(all, nullptr);
    bool found = false;
    // The result comes back as the untyped array base, so its elements are read as object pointers
    // and compared by identity.
    for (int32_t i = 0; i < all->Length(); ++i) found |= static_cast<System::Object**>(all->Data())[i] == asset;
    EXPECT_TRUE(found);
    Morva::TextAsset* empty = Own(MakeText("empty", ""));
    // An empty asset gives an array of length 0, not null.
    ASSERT_NE(static_cast<MorvaEngine::TextAsset*>(Wrapper(empty))->get_bytes(), nullptr);
    EXPECT_EQ(static_cast<MorvaEngine::TextAsset*>(Wrapper(empty))->get_bytes()->Length(), 0);
}

TEST_F(AssetsApiTest, LayerNamesAndMasks) {
    RegisterDefaultTagsAndLayers();
    RegisterLayerName(8, "Enemies");
    ScriptingLog reports;
    auto* names = managed::Array<System::String*>::New(3);
    (*names)[0] = S("Default");
    (*names)[1] = S("Enemies");
    (*names)[2] = S("No Such Layer");
    // A mask has one bit per layer: Default is bit 0 and Enemies is bit 8, so 0x001 + 0x100 gives
    // 0x101. The unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask(names), 0x101);
    EXPECT_EQ(LayerMask::NameToLayer(S("Enemies")), 8);
    // Unlike resource paths and level names, layer names are compared with their case, and a miss
    // gives -1.
    EXPECT_EQ(LayerMask::NameToLayer(S("enemies")), -1);
    EXPECT_EQ(U(LayerMask::LayerToName(8)), "Enemies");
    // Layer 31 is the last valid index. It has no name and gives empty text without a report; 32
    // gives the same text but is reported.
    EXPECT_EQ(U(LayerMask::LayerToName(31)), "");
    EXPECT_EQ(reports.Count("Layer index out of bounds"), 0u);
    EXPECT_EQ(U(LayerMask::LayerToName(32)), "");
    EXPECT_EQ(reports.Count("Layer index out of bounds"), 1u);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged([] { LayerMask::GetMask(nullptr); })),
              nullptr);
}

// --- Application services and the device ----------------------------------------------------------

TEST_F(AssetsApiTest, OpenURLHandsOnlyWebAddressesToTheSystem) {
    ScriptingLog reports;
    // Empties the list first, so that addresses left by earlier calls are not counted.
    ios::TakeOpenedURLs();
    Application::OpenURL(S("https://example.com/support?id=1"));
    Application::OpenURL(S("file:///etc/passwd"));
    Application::OpenURL(S("itms-apps://x; open /Applications/Calculator.app"));
    Application::OpenURL(nullptr);
    const std::vector<std::string> opened = ios::TakeOpenedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/support?id=1");
    // The file address, the other scheme and the null address each leave a report.
    EXPECT_EQ(reports.Count("OpenURL refused"), 3u);
}

TEST_F(AssetsApiTest, ScreenshotsAndPersistentDataStayInTheDocumentsFolder) {
    ScriptingLog reports;
    // Neither "home" nor "Documents" exists yet, so asking for the path has to create both levels.
    const std::string documents = m_Folder + "/home/Documents";
    ios::SetDocumentsFolder(documents);
    EXPECT_EQ(U(Application::get_persistentDataPath()), documents);  // made when missing
    struct stat info {};
    EXPECT_EQ(::stat(documents.c_str(), &info), 0);

    Application::CaptureScreenshot(S("shot.png"), 40);
    std::string path;
    int32_t superSize = -1;
    // Taking the capture also clears it, so the later check for a pending one concerns the refused
    // call alone.
    ASSERT_TRUE(ios::TakePendingScreenCapture(path, superSize));
    EXPECT_EQ(path, documents + "/shot.png");
    // The requested factor of 40 is limited to 16.
    EXPECT_EQ(superSize, 16);
    Application::CaptureScreenshot(S("../../escape.png"));
    // The name climbs out of the documents folder, so no capture is queued at all.
    EXPECT_FALSE(ios::IsScreenCapturePending());
    EXPECT_EQ(reports.Count("CaptureScreenshot refused"), 1u);

    // A folder that can't be created gives an empty path instead of one that doesn't work.
    ios::SetDocumentsFolder("/proc/no-such-folder/Documents");
    EXPECT_EQ(U(Application::get_persistentDataPath()), "");
    ios::SetDocumentsFolder("");
}

TEST_F(AssetsApiTest, PlayerFactsAndDeviceValues) {
    EXPECT_TRUE(Application::get_isPlaying());
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_EQ(Application::get_platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(U(Application::get_morvaVersion()), "4.6.5p4");
    ios::SetBundleFolder("/var/app/Game.app");
    // Both paths are built from the bundle folder: "/Data" is added for the data path, and "/Raw"
    // after that for the streaming assets.
    EXPECT_EQ(U(Application::get_dataPath()), "/var/app/Game.app/Data");
    EXPECT_EQ(U(Application::get_streamingAssetsPath()), "/var/app/Game.app/Data/Raw");
    ios::SetBundleFolder("");

    ios::SetHardwareModel("iPhone7,2");
    ios::SetSystemNameAndVersion("iPhone OS", "8.1");
    // The generation is looked up from the hardware model set above, not from the system version.
    EXPECT_EQ(iPhone::get_generation(), 21);
    EXPECT_EQ(U(SystemInfo::get_deviceModel()), "iPhone7,2");
    EXPECT_EQ(U(SystemInfo::get_operatingSystem()), "iPhone OS 8.1");
    EXPECT_GE(SystemInfo::get_processorCount(), 1);
    EXPECT_GT(SystemInfo::get_systemMemorySize(), 0);
    EXPECT_LE(Profiler::GetTotalAllocatedMemory(), Profiler::GetTotalReservedMemory());

    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    screen.Reset();
    screen.UpdateSurfaceSize(750, 1334, 1);
    EXPECT_EQ(Screen::get_width(), 750);
    EXPECT_EQ(Screen::get_height(), 1334);
    EXPECT_EQ(Screen::get_dpi(), 326.0f);
    EXPECT_EQ(Screen::get_orientation(), ScreenOrientation::Portrait);
    // -1 switches the idle timer off so that the screen stays on; -2 hands control back to the
    // system and the timer runs again.
    Screen::set_sleepTimeout(-1);
    EXPECT_TRUE(screen.IsIdleTimerDisabled());
    Screen::set_sleepTimeout(-2);
    EXPECT_FALSE(screen.IsIdleTimerDisabled());
    Screen::set_showCursor(false);
    screen.Reset();

    ios::SetNetworkReachState(1);
    EXPECT_EQ(Application::get_internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    ios::SetNetworkReachState(-1);

    // The shell hears target frame-rate changes through the player's seam and gives them to the link.
    GetPlayerSeams().targetFrameRateChanged = [](int fps) { ios::DisplayLinkFramerateChange(fps); };
    Application::set_targetFrameRate(20);
    // The interval counts refreshes of a 60 Hz display per frame: 60 / 20 gives 3. A rate of -1
    // asks for no particular rate and gives 1, a frame at each refresh.
    EXPECT_EQ(ios::DisplayLinkFrameInterval(), 3);
    Application::set_targetFrameRate(-1);
    EXPECT_EQ(ios::DisplayLinkFrameInterval(), 1);
    // The seam belongs to the whole process, so it is emptied before other tests change the frame
    // rate.
    GetPlayerSeams().targetFrameRateChanged = nullptr;
}

TEST_F(AssetsApiTest, RunInBackgroundResumesThePlayerOnlyWhenItChangesToTrue) {
    BuildSettings* build = CreateObject<BuildSettings>();
    build->AwakeAfterLoad(0);
    SetGlobalManagerAt(kBuildSettings, build);
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->runInBackground = false;
    // The base fixture doesn't clear this slot, so the test keeps the earlier settings, puts them
    // back and destroys its own.
    Morva::Object* previous = GlobalManagerAt(kPlayerSettings);
    SetGlobalManagerAt(kPlayerSettings, settings);
    // Starts paused, so a resume can be seen: changing the setting from false to true brings the
    // pause state to 0.
    SetPlayerPause(1);
    ASSERT_EQ(GetPlayerPause(), 1);
    Application::set_runInBackground(true);
    EXPECT_TRUE(settings->runInBackground);
    EXPECT_EQ(GetPlayerPause(), 0);
    SetPlayerPause(1);
    Application::set_runInBackground(true);  // no change: stays paused
    EXPECT_EQ(GetPlayerPause(), 1);
    SetPlayerPause(0);
    SetGlobalManagerAt(kPlayerSettings, previous);
    DestroySingleObject(settings);
}

// Counted in globals because the callbacks are passed as plain function pointers and can't capture
// anything.
int g_AuthorizationResumes = 0;
int g_AuthorizationCleanups = 0;

TEST_F(AssetsApiTest, AuthorizationRoundTripThroughTheManagedCallsUsesTheCoreRecord) {
    ResetUserAuthorizationStateForTests();
    // Both modes count as granted from the start; nothing is requested.
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, 3);
    EXPECT_EQ(Application::GetUserAuthorizationRequestMode(), 0);
    // With no request pending, a refusal changes nothing; the modes already granted stay at 3.
    Application::ReplyToUserAuthorizationRequest(false);
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, 3);

    // A refused request grants nothing and clears the request.
    GetUserAuthorizationState().authorizedModes = 0;
    // The modes are bits: 1 | 2 gives 3, a request for both at once.
    SetPendingUserAuthorizationRequest(1 | 2, nullptr);
    EXPECT_EQ(Application::GetUserAuthorizationRequestMode(), 3);
    Application::ReplyToUserAuthorizationRequest(false);
    EXPECT_EQ(Application::GetUserAuthorizationRequestMode(), 0);
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, 0);

    // A granted request adds only what was asked and resumes the coroutine that waits for it.
    Morva::GameObject* waiter = Own(Morva::CreateGameObjectWithTransform("waiter"));
    g_AuthorizationResumes = g_AuthorizationCleanups = 0;
    PreloadLevelOperation* operation = CreateCompletedLevelOperation();
    operation->Retain();  // the test's own look after the request lets go
    // The first callback counts resumes of the waiter and the second counts clean-ups. A request
    // that is dropped must still run the second.
    operation->SetCoroutineCallback([](Morva::Object*, void*) { ++g_AuthorizationResumes; }, waiter, nullptr,
                                    [](void*) { ++g_AuthorizationCleanups; });
    SetPendingUserAuthorizationRequest(2, operation);
    // One reference from creation, which the request now holds, and one from the test's Retain;
    // setting the request adds none.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    Application::ReplyToUserAuthorizationRequest(true, true);
    // The modes started at 0 and 2 was requested, so bit 1 must remain unset.
    EXPECT_EQ(GetUserAuthorizationState().authorizedModes, 2);
    EXPECT_EQ(Application::GetUserAuthorizationRequestMode(), 0);
    EXPECT_EQ(g_AuthorizationResumes, 1);
    EXPECT_EQ(g_AuthorizationCleanups, 1);
    EXPECT_EQ(GetUserAuthorizationState().pendingRequest, nullptr);
    // The request let go of its reference with the reply, leaving the test's own.
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();

    // A request replaced before the reply is dropped without resuming its waiter.
    PreloadLevelOperation* first = CreateCompletedLevelOperation();
    first->Retain();
    first->SetCoroutineCallback([](Morva::Object*, void*) { ++g_AuthorizationResumes; }, waiter, nullptr,
                                [](void*) { ++g_AuthorizationCleanups; });
    SetPendingUserAuthorizationRequest(1, first);
    // The second request pushes out the first. The resume count stays at 1 from the granted
    // request, while the clean-up count rises to 2 and the first operation loses the request's
    // reference.
    SetPendingUserAuthorizationRequest(2, nullptr);
    EXPECT_EQ(g_AuthorizationResumes, 1);
    EXPECT_EQ(g_AuthorizationCleanups, 2);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    first->Release();
    // The record outlives the test and the second request is still pending, so everything goes
    // back to its starting state.
    ResetUserAuthorizationStateForTests();
}

}  // namespace AppAssetsApiSuite
