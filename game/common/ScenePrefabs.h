#pragma once
// The scene layer's built-in prefabs (the curtain, the loading indicator, the popup container and the
// popup screens) are instantiated through one function, so they share the resource manager's load and
// its lifetimes.

#include "game/resources/core/ResourceTypes.h"

namespace System {
class String;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Common {

// A new instance of the prefab at `path` (as the localized resource load resolves it) under `parent`,
// default category; null, with the load's own report, when it cannot be made.
MorvaEngine::GameObject* SpawnScenePrefab(System::String* path, MorvaEngine::Transform* parent,
                                          Pellings::LifeTimeEnum lifeTime);

// The prefab at `path` loaded as SpawnScenePrefab loads it and kept for `lifeTime`, no copy made: a screen loads
// the popups it opens with its level, so the level's warm-up draws their widgets and meshes once.
void LoadScenePrefab(System::String* path, Pellings::LifeTimeEnum lifeTime);

// Tests: the path instantiates this object instead (a copy, made active); null forgets every such object.
void SetScenePrefabForTests(System::String* path, MorvaEngine::GameObject* prefab);

}  // namespace Vantor::Common
