/*
 * Stores a parameter bag for the level to be entered, then asks the engine or an installed
 * replacement to load that level. Both ways of changing go through StoreSceneParameterCore first,
 * since it records the level still loaded as the previous one. After the change, the getters find
 * the bag under the current level's name. The installed operations are shared static state, and
 * each empty entry falls back to the engine.
 */
#include "framework/core/scenes/SceneTransitionSupport.h"

#include <mutex>

#include "framework/core/caching/Caches.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"

namespace Pinwale {
namespace {
SceneLevelOperations s_operations;

int32_t LoadedLevel() {
    return s_operations.loadedLevel ? s_operations.loadedLevel() : MorvaEngine::Application::get_loadedLevel();
}
System::String* CurrentSceneName() {
    if (s_operations.loadedLevelName) return System::String::New(s_operations.loadedLevelName().c_str());
    System::String* name = MorvaEngine::Application::get_loadedLevelName();
    return name ? name : System::String::New("");
}

// White space alone is not missing: it gets no default and is refused by SceneParameterKey.
bool IsMissing(System::String* name) { return !name || name->ToUTF8().empty(); }

System::String* SceneParameterKey(System::String* sceneName) {
    std::string name = sceneName ? sceneName->ToUTF8() : std::string();
    // The name is checked but not trimmed, so "Battle" and " Battle" have separate bags. An
    // unnamed current level fails here too.
    if (name.find_first_not_of(" \t\n\v\f\r") == std::string::npos)
        managed::ThrowNew<System::ArgumentException>("%s", SceneTransitionSupport::InvalidNameMessage);
    return System::String::New((std::string(SceneTransitionSupport::SceneKeyPrefix) + name).c_str());
}

IMemory* GetSceneParameterCore(System::String* sceneName) {
    if (IsMissing(sceneName)) sceneName = CurrentSceneName();
    System::String* key = SceneParameterKey(sceneName);
    IMemory* bag = ApplicationCache::get_Instance()->Get<IMemory*>(key);
    // The new bag is not put in the cache, so values set on it are lost unless it is passed to
    // StoreSceneParameter.
    return bag ? bag : managed::New<Memory>();
}

void StoreSceneParameterCore(System::String* sceneName, IMemory* parameter) {
    // Without a parameter, the bag already stored for the target is used again with its values.
    if (!parameter) parameter = GetSceneParameterCore(sceneName);
    // Writes into the caller's own bag, not a copy. Going from "Menu" (level 1) to "Battle" stores
    // 1 and "Menu" in the bag under "SceneTransitionSupport.Scene.Battle".
    parameter->Set<int32_t>(System::String::New(SceneTransitionSupport::PrevSceneKey), LoadedLevel());
    parameter->Set<System::String*>(System::String::New(SceneTransitionSupport::PrevSceneNameKey), CurrentSceneName());
    ApplicationCache::get_Instance()->Set<IMemory*>(SceneParameterKey(sceneName), parameter);
}
}  // namespace

SceneLevelOperations& GetSceneLevelOperations() { return s_operations; }

void SceneTransitionSupport::ChangeScene(ISceneTransitionSupport*, System::String* sceneName, IMemory* parameter) {
    // Must precede the load, which may change what counts as the current level. It also throws for
    // a null or blank name, so sceneName can be dereferenced below.
    StoreSceneParameterCore(sceneName, parameter);
    if (s_operations.loadLevel) {
        s_operations.loadLevel(sceneName->ToUTF8());
        return;
    }
    // The engine reports an unknown name; the bag is stored by then.
    MorvaEngine::Application::LoadLevel(sceneName);
}

MorvaEngine::AsyncOperation* SceneTransitionSupport::ChangeSceneAsync(ISceneTransitionSupport*,
                                                                      System::String* sceneName, IMemory* parameter) {
    StoreSceneParameterCore(sceneName, parameter);
    if (s_operations.loadLevelAsync) return s_operations.loadLevelAsync(sceneName->ToUTF8());
    return MorvaEngine::Application::LoadLevelAsync(sceneName);
}

void SceneTransitionSupport::StoreSceneParameter(ISceneTransitionSupport*, System::String* sceneName,
                                                 IMemory* parameter) {
    StoreSceneParameterCore(sceneName, parameter);
}

IMemory* SceneTransitionSupport::GetSceneParameter(ISceneTransitionSupport*, System::String* sceneName) {
    return GetSceneParameterCore(sceneName);
}

IMemory* SceneTransitionSupport::CastBag(IMemory* bag, managed::Class* type) {
    System::Object* object = bag ? bag->AsObject() : nullptr;
    // The typed GetSceneParameter does an unchecked static_cast and relies on this test. When no
    // bag is stored, the new Memory is what gets tested.
    if (!IsReadableAs(object, type)) managed::ThrowInvalidCast(managed::GetObjectClass(object), type);
    return bag;
}

void SceneTransitionSupport::DeleteSceneParameter(ISceneTransitionSupport*, System::String* sceneName) {
    // Uses the same default as the getter, so a missing name deletes the bag that
    // GetSceneParameter would return for it.
    if (IsMissing(sceneName)) sceneName = CurrentSceneName();
    ApplicationCache::get_Instance()->Remove(SceneParameterKey(sceneName));
}

System::String* SceneTransitionSupport::GetPrevSceneName(ISceneTransitionSupport*) {
    // If no transition led here, the bag has no such entry and the current level is reported as
    // its own predecessor; GetPrevScene does the same with the number.
    return GetSceneParameterCore(nullptr)->Get<System::String*>(System::String::New(PrevSceneNameKey),
                                                                CurrentSceneName());
}

int32_t SceneTransitionSupport::GetPrevScene(ISceneTransitionSupport*) {
    return GetSceneParameterCore(nullptr)->Get<int32_t>(System::String::New(PrevSceneKey), LoadedLevel());
}

MORVA_BIND(ISceneTransitionSupport) {}

}  // namespace Pinwale
