#pragma once
// The materials the camera image effects make from their shaders: never saved with the scene, and hidden
// where the effect asks for it.

#include "platform/managed/Ref.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {
class Material;
class Shader;
}  // namespace MorvaEngine

namespace Vantor {

// A new material of the shader with the hide flags; a null or destroyed shader raises
// NullReferenceException, as the material's constructor does.
MorvaEngine::Material* NewEffectMaterial(MorvaEngine::Shader* shader, MorvaEngine::HideFlags flags);

// An effect's own object (material, texture, helper object) destroyed at once when it is alive; the
// field is cleared either way.
template <class T>
void DestroyEffectObject(managed::Ref<T>& object) {
    if (object) MorvaEngine::Object::DestroyImmediate(object.Get());
    object = nullptr;
}

}  // namespace Vantor
