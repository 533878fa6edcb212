/*
 * Turns the managed wrapper of an engine object into a typed native pointer or reference. Each
 * function hands the wrapper and the class ID of its target to one of two shared lookups,
 * ScriptingWrapperToObject or ScriptingWrapperToObjectOrThrow, and casts the result. A macro
 * writes the pair of functions for most classes; the pairs for Material, ParticleSystem and
 * TextMesh are spelled out. The class headers are needed in full, because both kClassID and the
 * downcast require the complete type.
 */
#include "scripting-api/bindings/EngineObjectDereference.h"

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"

// Every class here lives in the engine namespace; the functions keep the plain class name.
#define MORVA_DEREFERENCE_PAIR(ClassName)                                                                             \
    Morva::ClassName* ClassName##FromScriptingWrapper(ScriptingObject* wrapper) {                                     \
        return static_cast<Morva::ClassName*>(ScriptingWrapperToObject(wrapper, Morva::ClassName::kClassID));         \
    }                                                                                                                 \
    Morva::ClassName& ScriptingObjectTo##ClassName##OrThrow(ScriptingObject* wrapper) {                               \
        return *static_cast<Morva::ClassName*>(ScriptingWrapperToObjectOrThrow(wrapper, Morva::ClassName::kClassID)); \
    }

// Texture2D, for example, expands to Texture2DFromScriptingWrapper and
// ScriptingObjectToTexture2DOrThrow. The lines take no semicolon, since each expands to two
// complete function definitions. A new class needs its header included above, a line here, and
// both declarations in the header.
MORVA_DEREFERENCE_PAIR(Behaviour)
MORVA_DEREFERENCE_PAIR(Texture)
MORVA_DEREFERENCE_PAIR(Texture2D)
MORVA_DEREFERENCE_PAIR(Texture3D)
MORVA_DEREFERENCE_PAIR(RenderTexture)
MORVA_DEREFERENCE_PAIR(Shader)
MORVA_DEREFERENCE_PAIR(Camera)
MORVA_DEREFERENCE_PAIR(Sprite)
MORVA_DEREFERENCE_PAIR(Renderer)
MORVA_DEREFERENCE_PAIR(MeshFilter)
MORVA_DEREFERENCE_PAIR(Mesh)
MORVA_DEREFERENCE_PAIR(SpriteRenderer)
MORVA_DEREFERENCE_PAIR(TextAsset)
MORVA_DEREFERENCE_PAIR(MonoBehaviour)
MORVA_DEREFERENCE_PAIR(AssetBundle)
MORVA_DEREFERENCE_PAIR(Light)
MORVA_DEREFERENCE_PAIR(LineRenderer)
MORVA_DEREFERENCE_PAIR(SkinnedMeshRenderer)
MORVA_DEREFERENCE_PAIR(ParticleEmitter)

#undef MORVA_DEREFERENCE_PAIR

Morva::Material* MaterialFromScriptingWrapper(ScriptingObject* wrapper) {
    // The class check happens in the lookup, by ID; static_cast checks nothing. The ID and the
    // cast must therefore name the same class. A null result stays null through the cast.
    return static_cast<Morva::Material*>(ScriptingWrapperToObject(wrapper, Morva::Material::kClassID));
}
Morva::Material& ScriptingObjectToMaterialOrThrow(ScriptingObject* wrapper) {
    // Dereferencing is allowed because this lookup raises instead of returning null; the plain
    // lookup must not be put in its place.
    return *static_cast<Morva::Material*>(ScriptingWrapperToObjectOrThrow(wrapper, Morva::Material::kClassID));
}
Morva::ParticleSystem* ParticleSystemFromScriptingWrapper(ScriptingObject* wrapper) {
    // Same shape as the macro's plain form, with the class ID and the cast both taken from
    // ParticleSystem.
    return static_cast<Morva::ParticleSystem*>(ScriptingWrapperToObject(wrapper, Morva::ParticleSystem::kClassID));
}
Morva::ParticleSystem& ScriptingObjectToParticleSystemOrThrow(ScriptingObject* wrapper) {
    return *static_cast<Morva::ParticleSystem*>(
        ScriptingWrapperToObjectOrThrow(wrapper, Morva::ParticleSystem::kClassID));
}
// TextMesh is outside the engine namespace.
TextMesh* TextMeshFromScriptingWrapper(ScriptingObject* wrapper) {
    // Written by hand because the macro puts Morva:: before the class name, which would name a
    // different type from this global one.
    return static_cast<TextMesh*>(ScriptingWrapperToObject(wrapper, TextMesh::kClassID));
}
TextMesh& ScriptingObjectToTextMeshOrThrow(ScriptingObject* wrapper) {
    return *static_cast<TextMesh*>(ScriptingWrapperToObjectOrThrow(wrapper, TextMesh::kClassID));
}
