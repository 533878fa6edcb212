#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "platform/managed/Registration.h"

namespace MorvaEngine {

void RegisterSceneObjectApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    ClassBuilder<Component, Object>(engine, "MorvaEngine", "Component");
    ClassBuilder<GameObject, Object>(engine, "MorvaEngine", "GameObject");
    ClassBuilder<Transform, Component>(engine, "MorvaEngine", "Transform");
}

}  // namespace MorvaEngine
