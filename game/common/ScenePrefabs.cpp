/*
 * Makes or preloads scene prefabs by path, choosing between two sources. A live object registered
 * for tests under the path wins; otherwise the localized resource load does the work. Spawning and
 * preloading apply the same test, so both agree on the source of a given path.
 */
#include "game/common/ScenePrefabs.h"

#include "game/common/I18n.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Common {

namespace {
using PrefabMap = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::GameObject*>;
// Stays null until the first registration, so without test prefabs the lookups below stop at the
// null check.
managed::StaticRoot<PrefabMap> s_testPrefabs{managed::StaticImage::Game};
}  // namespace

// A null path drops the whole map and ignores the prefab argument; registering a path again
// replaces its object.
void SetScenePrefabForTests(System::String* path, MorvaEngine::GameObject* prefab) {
    if (path == nullptr) {
        s_testPrefabs = nullptr;
        return;
    }
    if (s_testPrefabs.Get() == nullptr) s_testPrefabs = managed::New<PrefabMap>();
    s_testPrefabs->set_Item(path, prefab);
}

MorvaEngine::GameObject* SpawnScenePrefab(System::String* path, MorvaEngine::Transform* parent,
                                          Pellings::LifeTimeEnum lifeTime) {
    MorvaEngine::GameObject* prefab = nullptr;
    // A registered object that has since been destroyed fails IsAlive, and the path falls through
    // to the resource load.
    if (s_testPrefabs.Get() != nullptr && s_testPrefabs->TryGetValue(path, &prefab) && managed::IsAlive(prefab)) {
        auto* copy = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(prefab));
        if (copy == nullptr) return nullptr;
        // Parented before activation, so the copy of an inactive prefab becomes active already in
        // its place; without a live parent it keeps the one Instantiate gave it.
        if (managed::IsAlive(parent)) copy->get_transform()->set_parent(parent);
        copy->SetActive(true);
        return copy;
    }
    return I18n::ResourcesLoad<MorvaEngine::GameObject>(path, parent, Pellings::CategoryEnum::Default, lifeTime);
}

void LoadScenePrefab(System::String* path, Pellings::LifeTimeEnum lifeTime) {
    MorvaEngine::GameObject* prefab = nullptr;
    // An overridden path has nothing to preload, because spawning would copy the registered
    // object. The lifetime is unused in that case.
    if (s_testPrefabs.Get() != nullptr && s_testPrefabs->TryGetValue(path, &prefab) && managed::IsAlive(prefab)) return;
    I18n::ResourcesLoadPrefab(path, lifeTime);
}

}  // namespace Vantor::Common
