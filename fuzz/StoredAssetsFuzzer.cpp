// Stored forms a bundle or a level's files carry that no other target reads: the bundle's own
// AssetBundle object (container, preload table, main asset) and its preload data, the project settings
// (player, build, graphics and quality settings, the resource manager's table, tags and layers, time and
// input settings) and script references (MonoScript, resolved against the scripting runtime). Each is
// read from its binary form, checked, awoken as a load awakes it, used as its readers use it, written
// back and read again. Input: a selector byte (which class; bit 7: read as an object copy), then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/ScriptingSetup.h"

namespace {

void StartStoredAssetsWorld() {
    static bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.managerClassIDs = true;
        testsupport::StartScriptingWorld(setup);
        return true;
    }();
    (void)started;
}

// The classes in selector order.
const int kStoredAssetClasses[] = {
    Morva::AssetBundle::kClassID, PreloadData::kClassID,      PlayerSettings::kClassID,
    BuildSettings::kClassID,      GraphicsSettings::kClassID, Morva::QualitySettings::kClassID,
    ResourceManager::kClassID,    TagManager::kClassID,       TimeManager::kClassID,
    InputManager::kClassID,       MonoScript::kClassID};

// What a reader of each kind asks of it once loaded.
void UseStoredAsset(Morva::Object& object) {
    if (auto* bundle = dynamic_cast<Morva::AssetBundle*>(&object)) {
        bundle->GetMainAsset();
        AssetTypeQuery any;
        bundle->LoadAsset("hero", any);
        std::vector<Morva::Object*> found;
        const auto range = bundle->GetPathRange("");
        bundle->CollectAssets(range.first, range.second, any, found, false);
    }
}

Morva::Object* ReadStoredAsset(int classID, const std::vector<uint8_t>& bytes, uint32_t flags) {
    Morva::Object* object = CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (object == nullptr) return nullptr;
    object->Reset();
    ReadObjectFromVector(*object, bytes, flags);
    object->CheckConsistency();
    return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartStoredAssetsWorld();
    if (size < 1) return 0;
    constexpr size_t kCount = sizeof(kStoredAssetClasses) / sizeof(kStoredAssetClasses[0]);
    const int classID = kStoredAssetClasses[(data[0] & 0x7f) % kCount];
    const uint32_t flags = (data[0] & 0x80) ? uint32_t(kIsCloningObject) : 0u;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    Morva::Object* object = ReadStoredAsset(classID, bytes, flags);
    if (object == nullptr) return 0;
    object->AwakeAfterLoad(1);
    UseStoredAsset(*object);
    std::vector<uint8_t> written;
    WriteObjectToVector(*object, written, 0);
    if (Morva::Object* again = ReadStoredAsset(classID, written, 0)) DestroySingleObject(again);
    DestroySingleObject(object);
    return 0;
}
