#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "testsupport/ManagedLeaks.h"

using namespace bridgetest;

namespace Unload {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Holds an asset only in a local of its running coroutine.
class Holder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Unload", Holder, MorvaEngine::MonoBehaviour)

  public:
    static inline int32_t assetID = 0;
    managed::Enumerator Hold() {
        managed::Ref<MorvaEngine::Object> asset(
            static_cast<MorvaEngine::Object*>(GetScriptingWrapper(FindObjectFromInstanceID(assetID))));
        for (;;) {
            co_yield static_cast<System::Object*>(nullptr);
            Log().push_back(asset ? "held" : "lost");
        }
    }
};

class Settings : public MorvaEngine::ScriptableObject {
    MORVA_CLASS("Unload", Settings, MorvaEngine::ScriptableObject)

  public:
    static inline bool throwInDisable = false;
    void OnDisable() {
        Log().push_back("OnDisable");
        if (throwInDisable) managed::ThrowNew<System::InvalidOperationException>("disable failed");
    }
};

// A level's script whose field is the only holder of what it keeps.
class Keeper : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Unload", Keeper, MorvaEngine::MonoBehaviour)

  public:
    managed::Ptr<managed::Array<System::Object*>> kept;
};

MORVA_BIND(Holder) { MORVA_METHOD(Hold); }
MORVA_BIND(Settings) { MORVA_METHOD(OnDisable); }
MORVA_BIND(Keeper) { MORVA_FIELD(kept); }

ScriptingClass* Class(const char* name) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        managed::ClassList<Holder, Settings, Keeper>::Register(managed::GetGameImage());
    }
    ScriptingClass* klass = FindScriptingClass("", "Unload", name);
    if (Manager().FindScriptForClass(klass) == nullptr) CreateMonoScriptForClass(klass);
    return klass;
}

}  // namespace Unload

namespace {

// Out of line, so no stack slot of the test keeps the objects the keeper is given.
[[gnu::noinline]] void GiveKeeperObjects(Morva::MonoBehaviour* behaviour, int32_t n, std::vector<uint32_t>& weak) {
    auto* keeper = static_cast<Unload::Keeper*>(behaviour->GetInstance());
    keeper->kept = managed::Array<System::Object*>::New(n);
    for (int32_t i = 0; i < n; ++i) {
        (*keeper->kept)[i] = managed::Array<int32_t>::New(4);
        weak.push_back(managed::NewWeakGCHandle((*keeper->kept)[i]));
    }
}

int LiveTargets(const std::vector<uint32_t>& weak) {
    int live = 0;
    for (uint32_t handle : weak) live += managed::GetGCHandleTarget(handle) != nullptr ? 1 : 0;
    return live;
}

// A level load destroys the old level's scripts and collects the managed heap at once: what only they
// held is gone when the new level starts, not at some later collection.
TEST(UnusedAssetsManagedTest, ALevelLoadCollectsWhatOnlyTheOldLevelsScriptsHeld) {
    EnsureBridge();
    ScriptingClass* keeperClass = Unload::Class("Keeper");
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("level script");
    std::string error;
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, keeperClass, nullptr, &error));
    ASSERT_NE(behaviour, nullptr) << error;
    std::vector<uint32_t> weak;
    GiveKeeperObjects(behaviour, 16, weak);
    behaviour = nullptr;
    go = nullptr;
    managed::Collect();
    ASSERT_EQ(LiveTargets(weak), 16) << "held by a live script";

    // The two halves of a replacing load around the new level's objects (the manager table stays this world's).
    UnloadLevel();
    AfterLevelLoaded();
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
}

managed::StaticRoot<Unload::Keeper> s_WokenKeeper;
managed::StaticRoot<Unload::Keeper> s_NewLevelsKeeper;
managed::StaticRoot<managed::Array<int32_t>> s_PlainValue;

// A script of the level that stores itself in a static as it wakes (a screen's manager), given objects only it holds;
// out of line, so no stack slot of the test holds them.
[[gnu::noinline]] Morva::GameObject* AddSelfStoringKeeper(const char* name, managed::StaticRoot<Unload::Keeper>& slot,
                                                          std::vector<uint32_t>& weak) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
    std::string error;
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, Unload::Class("Keeper"), nullptr, &error));
    EXPECT_NE(behaviour, nullptr) << error;
    if (behaviour == nullptr) return go;
    slot = static_cast<Unload::Keeper*>(behaviour->GetInstance());
    GiveKeeperObjects(behaviour, 16, weak);
    return go;
}

// The load that replaces a level lets go of the old level's scripts that statics still held: the static reads null
// (as a destroyed object's reference already compared) and what the script held is collected with the level, while
// a static holding the new level's script or a plain object keeps it.
TEST(UnusedAssetsManagedTest, ALevelLoadReleasesTheStaticsOfTheOldLevelsScriptsAndWhatTheyHeld) {
    EnsureBridge();
    std::vector<uint32_t> oldWeak, newWeak;
    AddSelfStoringKeeper("old level's manager", s_WokenKeeper, oldWeak);
    s_PlainValue = managed::Array<int32_t>::New(4);
    managed::Collect();
    ASSERT_EQ(LiveTargets(oldWeak), 16);

    UnloadLevel();
    AddSelfStoringKeeper("new level's manager", s_NewLevelsKeeper, newWeak);
    AfterLevelLoaded();

    EXPECT_EQ(s_WokenKeeper.Get(), nullptr);
    for (uint32_t handle : oldWeak) ExpectGoneOrLeftOnlyByStaleWords(handle);  // not through the old static
    EXPECT_NE(s_NewLevelsKeeper.Get(), nullptr);
    EXPECT_EQ(LiveTargets(newWeak), 16);
    EXPECT_NE(s_PlainValue.Get(), nullptr);

    s_NewLevelsKeeper = nullptr;
    s_PlainValue = nullptr;
    UnloadLevel();  // the new level's objects go too
    for (uint32_t handle : oldWeak) managed::FreeGCHandle(handle);
    for (uint32_t handle : newWeak) managed::FreeGCHandle(handle);
}

managed::StaticRoot<MorvaEngine::Object> s_HeldAsset;

TEST(UnusedAssetsManagedTest, AnAssetHeldByAManagedStaticIsKept) {
    EnsureBridge();
    Morva::TextAsset* held = CreateObject<Morva::TextAsset>();
    Morva::TextAsset* wrappedOnly = CreateObject<Morva::TextAsset>();  // has a wrapper, but no script holds it
    Morva::TextAsset* orphan = CreateObject<Morva::TextAsset>();
    int32_t heldID = held->GetInstanceID(), wrappedID = wrappedOnly->GetInstanceID();
    int32_t orphanID = orphan->GetInstanceID();
    s_HeldAsset = static_cast<MorvaEngine::Object*>(GetScriptingWrapper(held));
    ASSERT_NE(GetScriptingWrapper(wrappedOnly), nullptr);

    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(heldID), held);
    EXPECT_EQ(FindObjectFromInstanceID(wrappedID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(orphanID), nullptr);
    EXPECT_EQ(UnloadUnusedAssets(true).unloadedCount, 0);

    s_HeldAsset = nullptr;
    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(heldID), nullptr);
}

managed::StaticRoot<MorvaEngine::Object> s_HeldPrefab;

// A loaded prefab that only script code still holds keeps what hangs under it: the objects the
// walk reports are traced like any other root, not merely kept themselves.
TEST(UnusedAssetsManagedTest, APrefabHeldByAManagedStaticKeepsItsComponentsAndChildren) {
    EnsureBridge();
    Morva::GameObject* prefab = Morva::CreateGameObjectWithTransform("Prefab");
    Morva::GameObject* child = Morva::CreateGameObjectWithTransform("Child");
    ASSERT_TRUE(child->GetTransform()->SetParent(prefab->GetTransform(), false));
    std::vector<Morva::Object*> parts{prefab, prefab->GetTransform(), child, child->GetTransform()};
    std::vector<int32_t> ids;
    for (Morva::Object* part : parts) {
        part->SetIsPersistent(true);
        ids.push_back(part->GetInstanceID());
    }
    s_HeldPrefab = static_cast<MorvaEngine::Object*>(GetScriptingWrapper(prefab));

    UnloadUnusedAssets(true);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(FindObjectFromInstanceID(ids[i]), parts[i]) << i;
    EXPECT_EQ(prefab->GetTransform(), parts[1]);

    s_HeldPrefab = nullptr;
    UnloadUnusedAssets(true);
    for (int32_t id : ids) EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
}

TEST(UnusedAssetsManagedTest, AnAssetHeldOnlyByARunningCoroutineIsKept) {
    EnsureBridge();
    ScriptingClass* holderClass = Unload::Class("Holder");
    // A yielding coroutine waits for its next step through the delayed calls.
    auto* calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls);
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("holder");
    std::string error;
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, holderClass, nullptr, &error));
    ASSERT_NE(behaviour, nullptr) << error;
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    const int32_t assetID = asset->GetInstanceID();
    Unload::Holder::assetID = assetID;
    ASSERT_NE(behaviour->StartCoroutineByName("Hold", nullptr), nullptr);
    Unload::Holder::assetID = 0;

    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(assetID), asset);

    behaviour->StopAllCoroutines();
    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(assetID), nullptr);
    DestroyObjectImmediate(go, true);
    calls->ClearAll();
    SetGlobalManagerAt(kDelayedCallManager, nullptr);
    DestroySingleObject(calls);
}

// OnDisable runs before the deletion; one that throws is reported and the deletion goes on.
TEST(UnusedAssetsManagedTest, AnUnreferencedScriptableObjectIsDisabledThenDeleted) {
    EnsureBridge();
    ScriptingClass* settingsClass = Unload::Class("Settings");
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throwing OnDisable" : "plain OnDisable");
        Unload::Settings::throwInDisable = throws;
        LoggedExceptions().clear();
        ScriptingObject* instance = CreateScriptableObjectFromClass(settingsClass);
        ASSERT_NE(instance, nullptr);
        const int32_t id = GetInstanceIDFromScriptingWrapper(instance);
        ASSERT_NE(FindObjectFromInstanceID(id), nullptr);
        Unload::Log().clear();

        UnloadUnusedAssets(true);
        EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
        EXPECT_EQ(Unload::Log(), std::vector<std::string>{"OnDisable"});
        EXPECT_EQ(LoggedExceptions().size(), throws ? 1u : 0u);
    }
    Unload::Settings::throwInDisable = false;
}

}  // namespace
